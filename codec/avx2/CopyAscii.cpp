// The 32-byte loop over runs of ASCII.
#include "codec/avx2/Kernels.h"

#if defined(VELTO_CODEC_X86_KERNELS)
#include "codec/avx2/Begin.h"
#include "codec/avx2/Vectors.h"

namespace velto::detail::avx2 {

std::ptrdiff_t CopyAsciiBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t n) {
    std::ptrdiff_t i = 0;
    while (i + kBlock32 <= n) {
        const __m256i v = Load(src + i);
        // All 32 bytes are stored before the test, so dst may hold bytes past the returned count.
        Store(dst + i, v);
        const std::uint32_t high = Mask(v);
        // A first high byte at offset 5 of the second block returns 32 + 5 = 37.
        if (high != 0)
            return i + __builtin_ctz(high);
        i += kBlock32;
    }
    return i;
}

} // namespace velto::detail::avx2

#include "codec/avx2/End.h"
#endif
