#pragma once
// File names between wx and the system's calls. fileio/ and the C library take a
// name as bytes: on POSIX the bytes of the name in the system's file-name encoding,
// on Windows UTF-8, which the Windows twins turn into the wide names the system uses.
#include <cstdio>
#include <string>

#include <wx/string.h>

namespace velto {

std::string ToFileSystemPath(const wxString& path);
wxString FromFileSystemPath(const std::string& path);

#ifndef __WINDOWS__
// A command-line argument as the toolkit can take it. The toolkit drops an argument
// that the locale cannot read (a Shift_JIS file name under a UTF-8 locale); such an
// argument is given in the form the toolkit's own file-name conversion gives its
// bytes, so that it still names the same file. Windows passes wide arguments.
std::string ArgumentTheToolkitCanRead(const char* argument);
#endif

// Opened for reading in binary mode, not inherited by child processes: a descriptor
// (-1 with errno set) or a stream (null with errno set).
int OpenFileDescriptorForReading(const wxString& path);
std::FILE* OpenStreamForReading(const std::string& path);

} // namespace velto
