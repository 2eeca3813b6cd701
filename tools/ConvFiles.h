#pragma once
// Whole-file input and all-or-nothing output for velto-conv.
#include "MappedFile.h"
#include "codec/Conversion.h"
#include "fileio/ReplaceFile.h"

#include <cstddef>
#include <string>

namespace velto::conv {

// A file's bytes, whole and followed by a NUL: a large regular file is mapped, anything
// else (standard input, pipes, small files) read into a buffer from AllocateBuffer.
struct InputBytes {
    ByteBuffer buffer;
    MappedFile mapping;

    const unsigned char* data() const { return mapping.data() ? mapping.data() : buffer.data.get(); }
    std::ptrdiff_t size() const { return mapping.data() ? mapping.size() : buffer.size; }
};

// Reads a file ("-" for standard input) whole. On failure returns false and sets error
// to a readable reason.
bool ReadAll(const std::string& path, InputBytes& out, std::string& error);
// The same from an open descriptor, which stays open.
bool ReadAllFrom(int fd, InputBytes& out, std::string& error);

// Replaces path's contents by what the writer writes, through fileio::ReplaceFile (an
// existing file is replaced only by a complete one and keeps its links, owner, mode and
// attributes; a FIFO or a device is written into). "-" writes to standard output as the
// bytes come. On failure returns false and sets error to a readable reason, or leaves it
// empty when the writer gave up.
bool WriteOutput(const std::string& path, const fileio::ContentWriter& write, std::string& error);

} // namespace velto::conv
