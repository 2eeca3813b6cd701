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

// Opened for reading in binary mode, not inherited by child processes: a descriptor
// (-1 with errno set) or a stream (null with errno set).
int OpenFileDescriptorForReading(const wxString& path);
std::FILE* OpenStreamForReading(const std::string& path);

// Whether the running user may write the file that exists at path (by the user's
// effective rights on POSIX, the read-only attribute and the rights on Windows).
bool MayWriteFile(const wxString& path);

} // namespace velto
