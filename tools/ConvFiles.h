#pragma once
// Whole-file input and all-or-nothing output for velto-conv.
#include <cstddef>
#include <string>

namespace velto::conv {

// A byte buffer in memory mapped for the purpose, with huge pages where the system
// offers them: touching a fresh page costs a fault, and one fault per 4 KiB is a
// large part of converting a big file. Used for the file read and for the
// converters' output, sized exactly as the editor sizes its buffers.
class MappedBytes {
public:
    MappedBytes() = default;
    MappedBytes(const MappedBytes&) = delete;
    MappedBytes& operator=(const MappedBytes&) = delete;
    MappedBytes(MappedBytes&& other) noexcept { *this = std::move(other); }
    MappedBytes& operator=(MappedBytes&& other) noexcept;
    ~MappedBytes();

    const unsigned char* data() const { return data_; }
    std::ptrdiff_t size() const { return size_; }

    // Room for at least `capacity` bytes; the old contents are kept. False when out of memory.
    bool Reserve(std::ptrdiff_t capacity);
    unsigned char* buffer() { return data_; }
    std::ptrdiff_t capacity() const { return capacity_; }
    void SetSize(std::ptrdiff_t size) { size_ = size; }

private:
    unsigned char* data_ = nullptr;
    std::ptrdiff_t size_ = 0;
    std::ptrdiff_t capacity_ = 0;
};

// Reads a file ("-" for standard input) whole, with a NUL after the data. On failure
// returns false and sets error to a readable reason.
bool ReadAll(const std::string& path, MappedBytes& out, std::string& error);

// Writes the bytes to path through a temporary file beside it, then renames it over
// path, so an existing file is replaced only by a complete one and keeps its
// permissions. "-" writes to standard output.
bool WriteAll(const std::string& path, const unsigned char* data, std::ptrdiff_t size, std::string& error);

} // namespace velto::conv
