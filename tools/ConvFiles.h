#pragma once
// Whole-file input and all-or-nothing output for velto-conv.
#include "codec/Conversion.h"

#include <cstddef>
#include <string>

namespace velto::conv {

// Reads a file ("-" for standard input) whole, with a NUL after the data. On failure
// returns false and sets error to a readable reason.
// The buffer comes from AllocateBuffer, as the editor's load reads into.
bool ReadAll(const std::string& path, ByteBuffer& out, std::string& error);

// Writes the bytes to path through a temporary file beside it, then renames it over
// path, so an existing file is replaced only by a complete one and keeps its
// permissions. "-" writes to standard output.
bool WriteAll(const std::string& path, const unsigned char* data, std::ptrdiff_t size, std::string& error);

} // namespace velto::conv
