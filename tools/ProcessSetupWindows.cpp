#include "ProcessSetup.h"

#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "fileio/ReplaceFile.h"

// The C run-time's own parse of the command line, which expands wildcards when asked
// as the run-time of every Windows program linked for it does (a quoted argument is
// left as it stands, and so is a pattern that matches nothing).
struct VeltoStartupInfo {
    int newMode;
};
extern "C" int __wgetmainargs(int* argc, wchar_t*** argv, wchar_t*** environment, int expandWildcards,
                              VeltoStartupInfo* startup);

namespace velto::conv {
namespace {

// Ctrl+C, Ctrl+Break and the console's closing end the program after the handler.
BOOL WINAPI RemoveOutputAndEnd(DWORD) {
    velto::fileio::RemovePendingTemporaryFile();
    return FALSE;
}

std::string utf8(const wchar_t* text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), n, nullptr, nullptr);
    return out;
}

} // namespace

void PrepareProcess(int& argc, char**& argv) {
    SetConsoleCtrlHandler(RemoveOutputAndEnd, TRUE);
    // Text mode would turn CR LF into LF on the way in and LF into CR LF on the way out.
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);

    // The narrow argv holds the ANSI code page's approximation of each name: the
    // wide one, with its wildcards expanded, is taken in UTF-8 instead.
    int count = 0;
    wchar_t** wide = nullptr;
    wchar_t** environment = nullptr;
    VeltoStartupInfo startup{0};
    if (__wgetmainargs(&count, &wide, &environment, 1, &startup) < 0 || !wide)
        return;
    static std::vector<std::string> arguments;
    static std::vector<char*> pointers;
    for (int k = 0; k < count; ++k)
        arguments.push_back(utf8(wide[k]));
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    argc = count;
    argv = pointers.data();
}

const char* SystemHelp() {
    return "OUT is written through a temporary file named .velto-XXXXXX beside it, which\n"
           "Ctrl+C, Ctrl+Break or closing the console window removes before the program\n"
           "ends; a program ended from Task Manager or by taskkill /F cannot remove it.\n"
           "A device such as NUL named as OUT is written into, never replaced.\n"
           "A FILE with the wildcards * and ? stands for the files it matches, as for\n"
           "other Windows programs; in quotes it is taken as it stands. Messages go to the\n"
           "console in its own characters; converted text is written as its bytes, so\n"
           "Shift_JIS shows as such where the console's code page is 932.\n";
}

} // namespace velto::conv
