#pragma once
// Reading a whole file and replacing a file only once its new contents are safely
// on disk, so that a failed save never leaves a shortened or missing file.
#include <cstddef>
#include <string>

#include <wx/string.h>

#include "codec/Conversion.h"

namespace velto {

struct FileError {
    wxString message; // for the user, in Japanese, with the file name
};

// The file's size, or -1 with error set when it cannot be read.
std::ptrdiff_t GetFileSize(const wxString& path, FileError& error);

// Whether the file can be opened for reading; false with error set when not.
bool CheckReadable(const wxString& path, FileError& error);

// Reads exactly n bytes of the file into a buffer of n + 1 bytes whose last byte is
// NUL. Returns false with error set on any failure, also when fewer bytes arrive.
bool ReadWholeFile(const wxString& path, std::ptrdiff_t n, ByteBuffer& out, FileError& error);

// Replaces the file's contents through fileio::ReplaceFile, which keeps its links,
// owner, mode, ACL and attributes; a FIFO, device or socket is refused. On failure
// the old file is untouched and error says why, with the file's name.
bool ReplaceFileContents(const wxString& path, const unsigned char* data, std::ptrdiff_t size, FileError& error);

} // namespace velto
