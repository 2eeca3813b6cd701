#include "codec/LineBreakCount.h"

#include <cstring>

#include "codec/portable/Blocks16.h"

namespace velto {

using namespace detail;

LineBreakCounts CountLineBreaks(const unsigned char* data, std::ptrdiff_t n) {
    std::ptrdiff_t cr = 0, lf = 0, crlf = 0, i = 0;
    // data[i + 16] is at most the terminating NUL.
    for (; i + kBlock <= n; i += kBlock) {
        const unsigned crs = MaskRange(data + i, 0x0D, 0x0D);
        const unsigned lfs = MaskRange(data + i, 0x0A, 0x0A);
        if ((crs | lfs) == 0)
            continue;
        cr += BitCount16(crs);
        lf += BitCount16(lfs);
        crlf += BitCount16(crs & MaskRange(data + i + 1, 0x0A, 0x0A));
    }
    for (; i < n; ++i) {
        cr += data[i] == 0x0D ? 1 : 0;
        lf += data[i] == 0x0A ? 1 : 0;
        crlf += data[i] == 0x0D && data[i + 1] == 0x0A ? 1 : 0;
    }
    return {crlf, lf - crlf, cr - crlf};
}

bool HasOtherLineBreaks(const unsigned char* data, std::ptrdiff_t n, bool crLf) {
    if (n <= 0)
        return false;
    if (!crLf) // a CR is one of a CR LF or a CR alone: either is another kind
        return std::memchr(data, 0x0D, static_cast<std::size_t>(n)) != nullptr;
    // An LF after no CR, or a CR before no LF; data[n] is at most the terminating NUL.
    if (data[0] == 0x0A)
        return true;
    std::ptrdiff_t i = 1;
    for (; i + kBlock <= n; i += kBlock) {
        const unsigned lfs = MaskRange(data + i, 0x0A, 0x0A);
        const unsigned crs = MaskRange(data + i, 0x0D, 0x0D);
        if ((lfs | crs) == 0)
            continue;
        if ((lfs & ~MaskRange(data + i - 1, 0x0D, 0x0D)) != 0 || (crs & ~MaskRange(data + i + 1, 0x0A, 0x0A)) != 0)
            return true;
    }
    for (; i < n; ++i)
        if ((data[i] == 0x0A && data[i - 1] != 0x0D) || (data[i] == 0x0D && data[i + 1] != 0x0A))
            return true;
    return false;
}

} // namespace velto
