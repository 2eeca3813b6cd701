/*
 * Paths travel as UTF-8 in std::string and become wide again before each call into the C runtime.
 */
#include "platform/FileSystemPath.h"

#include <fcntl.h>
#include <io.h>

namespace velto {

std::string ToFileSystemPath(const wxString& path) { return path.utf8_string(); }

wxString FromFileSystemPath(const std::string& path) { return wxString::FromUTF8(path); }

int OpenFileDescriptorForReading(const wxString& path) {
    // _O_BINARY keeps line ends and Ctrl+Z as they stand in the file.
    return ::_wopen(path.wc_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT);
}

bool MayWriteFile(const wxString& path) { return ::_waccess(path.wc_str(), 2) == 0; }

std::FILE* OpenStreamForReading(const std::string& path) {
    return ::_wfopen(FromFileSystemPath(path).wc_str(), L"rbN");
}

} // namespace velto
