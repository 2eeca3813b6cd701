/*
 * Opens and tests files by wxString name: each call first turns the name into the file system's
 * bytes, so all agree on its encoding.
 */
#include "platform/FileSystemPath.h"

#include <fcntl.h>
#include <unistd.h>

namespace velto {

std::string ToFileSystemPath(const wxString& path) { return std::string(path.fn_str()); }

wxString FromFileSystemPath(const std::string& path) { return wxString(path.c_str(), wxConvFile); }

int OpenFileDescriptorForReading(const wxString& path) {
    return ::open(ToFileSystemPath(path).c_str(), O_RDONLY | O_CLOEXEC);
}

std::FILE* OpenStreamForReading(const std::string& path) { return std::fopen(path.c_str(), "rbe"); }

bool MayWriteFile(const wxString& path) {
    // AT_EACCESS asks for the effective user, whose rights an open would use.
    return ::faccessat(AT_FDCWD, ToFileSystemPath(path).c_str(), W_OK, AT_EACCESS) == 0;
}

} // namespace velto
