#include "codec/AsciiRun.h"

#include "codec/Kernels.h"

#if !defined(VELTO_CODEC_PLAIN) && defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velto {

std::ptrdiff_t CopyAsciiRun(const unsigned char* src, unsigned char* dst, std::ptrdiff_t n) {
    std::ptrdiff_t i = 0;
    // The wide loop stops at the first byte above ASCII or where less than its block
    // is left; the narrower loops go on from there.
    if (const detail::AsciiCopyLoop wide = detail::Kernels().copyAscii)
        i = wide(src, dst, n);
#if !defined(VELTO_CODEC_PLAIN) && defined(__SSE2__)
    while (i + 16 <= n) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), v);
        const unsigned high = static_cast<unsigned>(_mm_movemask_epi8(v));
        if (high != 0)
            return i + __builtin_ctz(high);
        i += 16;
    }
#endif
    while (i < n && src[i] < 0x80) {
        dst[i] = src[i];
        ++i;
    }
    return i;
}

} // namespace velto
