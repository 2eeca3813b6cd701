/*
 * Opens input by its name converted from UTF-8 to UTF-16.
 */
#include "InputFile.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>

namespace velto::conv {

int OpenInputFile(const std::string& path) {
    // The count includes the terminating NUL; if it is 0, the name stays empty.
    const int n = MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, nullptr, 0);
    std::wstring name(static_cast<std::size_t>(n > 0 ? n : 1), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, path.c_str(), -1, name.data(), n);
    return _wopen(name.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

void AdviseSequentialRead(int) {} // FILE_FLAG_SEQUENTIAL_SCAN would need the handle at its opening

} // namespace velto::conv
