#include "codec/LineBreakCount.h"

#include <algorithm>
#include <cstring>

#include "codec/portable/Blocks16.h"

namespace velto {

using namespace detail;

LineBreakCounts CountLineBreaks(const unsigned char* data, std::ptrdiff_t n) {
    std::ptrdiff_t cr = 0, lf = 0, crlf = 0, i = 0;
    // data[i + 16] is at most the terminating NUL.
#if defined(VELTO_CODEC_SSE2)
    // Each byte lane counts its own matches (a compare gives -1) over at most 255
    // blocks, and then the lanes are added up. A text has a break every few dozen
    // bytes, so a branch on whether a block holds one is mispredicted too often.
    const auto sumOfLanes = [](__m128i counts) {
        const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        return static_cast<std::ptrdiff_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
    };
    while (i + kBlock <= n) {
        __m128i crs = _mm_setzero_si128(), lfs = _mm_setzero_si128(), pairs = _mm_setzero_si128();
        const std::ptrdiff_t lastStart = std::min<std::ptrdiff_t>(n - kBlock, i + 254 * kBlock);
        for (; i <= lastStart; i += kBlock) {
            const __m128i v = Load(data + i);
            const __m128i isCr = Eq(v, 0x0D);
            crs = _mm_sub_epi8(crs, isCr);
            lfs = _mm_sub_epi8(lfs, Eq(v, 0x0A));
            pairs = _mm_sub_epi8(pairs, _mm_and_si128(isCr, Eq(Load(data + i + 1), 0x0A)));
        }
        cr += sumOfLanes(crs);
        lf += sumOfLanes(lfs);
        crlf += sumOfLanes(pairs);
    }
#endif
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
