#pragma once
// The desktop's language for what the program does not word itself.

namespace velto {

// Takes the C library's locale from the environment (LANG, LC_*), so that GTK's own
// dialogs, their buttons and the system's reasons (strerror) speak the desktop's
// language. The program's own texts do not depend on it.
void UseDesktopLocale();

} // namespace velto
