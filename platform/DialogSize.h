#pragma once
// The toolkit's file dialog measures itself from its font and its lists, whatever
// the screen: on a small screen it would stand taller than the screen. This fits it
// to the work area of the screen it opens on, as it opens.
class wxDialog;

namespace velto {

// Call before the dialog is shown; it takes effect each time the dialog opens.
void FitToScreenWhenShown(wxDialog& dialog);

} // namespace velto
