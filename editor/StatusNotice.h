#pragma once
// A notice in the message pane of the status bar of the window that holds `from`:
// for what the user should know but need not answer (how many matches a replace
// all replaced, characters that became the geta mark).
#include <wx/string.h>

class wxWindow;

namespace velto {

void ShowStatusNotice(wxWindow& from, const wxString& text);

} // namespace velto
