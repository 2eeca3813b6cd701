#pragma once
// The program's icon: a page with a blue V, in the sizes the window manager asks for.
#include <wx/iconbndl.h>

namespace velto {

// 16, 32 and 48 pixels.
wxIconBundle ProgramIcons();

} // namespace velto
