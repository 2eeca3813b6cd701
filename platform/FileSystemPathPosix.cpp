#include "platform/FileSystemPath.h"

#include <fcntl.h>

#include <wx/intl.h>
#include <wx/strconv.h>

namespace velto {

std::string ToFileSystemPath(const wxString& path) { return std::string(path.fn_str()); }

wxString FromFileSystemPath(const std::string& path) { return wxString(path.c_str(), wxConvFile); }

std::string ArgumentTheToolkitCanRead(const char* argument) {
    if (argument[0] == '\0' || wxConvLocal.cMB2WC(argument).length() > 0)
        return argument;
    // Only a UTF-8 locale names files in UTF-8; the toolkit then keeps a byte that is
    // no UTF-8 as a private character, and writes the byte back for the system.
    if (wxLocale::GetSystemEncoding() != wxFONTENCODING_UTF8)
        return argument;
    return wxString(argument, wxMBConvUTF8(wxMBConvUTF8::MAP_INVALID_UTF8_TO_PUA)).utf8_string();
}

int OpenFileDescriptorForReading(const wxString& path) {
    return ::open(ToFileSystemPath(path).c_str(), O_RDONLY | O_CLOEXEC);
}

std::FILE* OpenStreamForReading(const std::string& path) { return std::fopen(path.c_str(), "rbe"); }

} // namespace velto
