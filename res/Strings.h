#pragma once
// The string table: every user-visible text of the program, by id.
#include <wx/string.h>
#ifdef __WINDOWS__
// windows.h names its own LoadString (LoadStringW) by a macro: included first here,
// it cannot bring the macro back after this.
#include <wx/msw/wrapwin.h>
#undef LoadString
#endif

#include "res/CommandIds.h"

namespace velto {

// The text of string `id`, or an empty string when the table has none.
wxString LoadString(int id);

// The status-bar prompt of a command: the part of its string before "\n".
wxString LoadPrompt(int id);

} // namespace velto
