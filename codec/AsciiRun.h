#pragma once
// ASCII is the same bytes in Shift_JIS and in UTF-8: the conversions between the two
// copy a run of it as it is, a vector at a time, and convert only what follows it.
#include <cstddef>

namespace velto {

// Copies the ASCII bytes at the start of src[0, n) to dst and returns how many (the
// byte there, if n was not reached, is 0x80 or above). dst must have room for n
// bytes: past the run, up to the end of the block it ends in, dst holds whatever the
// copy stored there.
std::ptrdiff_t CopyAsciiRun(const unsigned char* src, unsigned char* dst, std::ptrdiff_t n);

} // namespace velto
