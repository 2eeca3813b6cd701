#pragma once
// File bytes to working text (Shift_JIS, CR LF, no NUL, NUL-terminated).
// Each reads length bytes of src plus the NUL after them, writes at most capacity
// bytes into dst including the terminating NUL, and returns the bytes written before it.
#include <cstddef>
#include <cstdint>

#include "codec/TextFormat.h"

namespace velto {

std::ptrdiff_t DecodeSjis(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t capacity);
std::ptrdiff_t DecodeEuc(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t capacity);
std::ptrdiff_t DecodeJis(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t capacity);

// The decoder for a TextFormat value.
std::ptrdiff_t DecodeToWorkingText(TextFormat format, const unsigned char* src, unsigned char* dst,
                                   std::ptrdiff_t length, std::ptrdiff_t capacity);

// The geta marks a decoder wrote for characters the working text cannot hold (JIS X
// 0212 and the like), not those the file held itself: how many, and the output offset
// of the first (-1 when none).
struct WrittenGeta {
    std::ptrdiff_t count = 0;
    std::ptrdiff_t firstAt = -1;
};

// The same conversion, also saying which geta marks it wrote.
std::ptrdiff_t DecodeToWorkingText(TextFormat format, const unsigned char* src, unsigned char* dst,
                                   std::ptrdiff_t length, std::ptrdiff_t capacity, WrittenGeta& written);

// What one block of a file leaves for the next: the Network format's character set
// (ASCII at the start of a file).
struct BlockDecodeState {
    std::uint8_t jisMode = 0;
};

// One block of a file read in blocks: the same conversion, with steps beginning while
// the source offset is below `stopAt`. The source holds `length` (at least stopAt + 3
// unless stopAt == length) real bytes followed by a NUL, which a step begun below stopAt
// may read on into, so a character, escape sequence or CR LF that stopAt cuts is taken
// whole, as in the whole file. Sets `consumed` to where the steps ended: a character
// boundary, stopAt or a few bytes past it (less only when the capacity ran out).
std::ptrdiff_t DecodeBlockToWorkingText(TextFormat format, const unsigned char* src, unsigned char* dst,
                                        std::ptrdiff_t stopAt, std::ptrdiff_t length, std::ptrdiff_t capacity,
                                        WrittenGeta& written, BlockDecodeState& state, std::ptrdiff_t& consumed);

} // namespace velto
