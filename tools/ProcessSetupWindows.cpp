#include "ProcessSetup.h"

#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "fileio/ReplaceFile.h"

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
    // The messages are UTF-8.
    SetConsoleOutputCP(CP_UTF8);

    // The narrow argv holds the ANSI code page's approximation of each name.
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!wide)
        return;
    static std::vector<std::string> arguments;
    static std::vector<char*> pointers;
    for (int k = 0; k < count; ++k)
        arguments.push_back(utf8(wide[k]));
    LocalFree(wide);
    for (std::string& argument : arguments)
        pointers.push_back(argument.data());
    pointers.push_back(nullptr);
    argc = count;
    argv = pointers.data();
}

} // namespace velto::conv
