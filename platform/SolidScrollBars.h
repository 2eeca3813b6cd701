#pragma once
// GTK 3 draws a window's scroll bars over its content and fades them in and out
// after every scroll; each step of that fade repaints the whole window beneath.
// For a text control that measures every visible line in its paint, one scrolling
// key then costs dozens of full repaints. Solid scroll bars, beside the content,
// are drawn once per scroll.
class wxWindow;

namespace velto {

// Gives the window scroll bars of their own beside its content (no fading overlay).
// Toolkits without overlay scroll bars have nothing to change.
void UseSolidScrollBars(wxWindow& window);

} // namespace velto
