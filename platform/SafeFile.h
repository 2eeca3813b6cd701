#pragma once
// Reading a file and replacing a file only once its new contents are safely
// on disk, so that a failed save never leaves a shortened or missing file.
#include <cstddef>
#include <string>

#include <wx/string.h>

#include "codec/Conversion.h"
#include "fileio/ReplaceFile.h"

namespace velto {

struct FileError {
    wxString message; // for the user, in Japanese, with the file name
};

// The file's size, or -1 with error set when it cannot be read.
std::ptrdiff_t GetFileSize(const wxString& path, FileError& error);

// Whether the file can be opened for reading; false with error set when not.
bool CheckReadable(const wxString& path, FileError& error);

// A file read from its start in blocks, into buffers the reader reuses.
class FileBlockReader {
public:
    // Opens the file; false with error set when it cannot be read.
    bool Open(const wxString& path, FileError& error);
    ~FileBlockReader();
    // Reads n bytes, fewer only at the end of the file; -1 with error set on failure.
    std::ptrdiff_t Read(unsigned char* into, std::ptrdiff_t n, FileError& error);
    // Back to the file's start for another pass; false with error set on failure.
    bool Rewind(FileError& error);

private:
    wxString m_path;
    int m_fd = -1;
};

// Replaces the file's contents through fileio::ReplaceFile, which keeps its links,
// owner, mode, ACL and attributes; a FIFO, device or socket is refused. The contents
// are made while they are written, by a writer that does not read the file it
// replaces. On failure the old file is untouched and error says why, with the file's
// name.
bool ReplaceFileContents(const wxString& path, const fileio::ContentWriter& write, FileError& error);

} // namespace velto
