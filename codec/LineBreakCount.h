#pragma once
// How many line breaks of each kind a file holds: the facts behind the warning that
// line breaks will be converted.
#include <cstddef>

namespace velto {

struct LineBreakCounts {
    std::ptrdiff_t crlf = 0;
    std::ptrdiff_t lf = 0; // an LF not after a CR
    std::ptrdiff_t cr = 0; // a CR not before an LF
};

// Over n bytes followed by a NUL, judged a byte at a time as the format scan does.
LineBreakCounts CountLineBreaks(const unsigned char* data, std::ptrdiff_t n);

// Whether the same n bytes hold a line break of another kind than CR LF (`crLf`) or LF:
// what the counts say, found without counting, and at once for a text of LF.
bool HasOtherLineBreaks(const unsigned char* data, std::ptrdiff_t n, bool crLf);

} // namespace velto
