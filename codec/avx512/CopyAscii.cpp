// The 64-byte loop over runs of ASCII.
#include "codec/avx512/Kernels.h"

#if defined(VELTO_CODEC_X86_KERNELS)
#include "codec/avx512/Begin.h"
#include "codec/avx512/Vectors.h"

namespace velto::detail::avx512 {

// Copies whole 64-byte blocks and returns the count of leading ASCII bytes copied; a tail under 64
// bytes stays uncopied.
std::ptrdiff_t CopyAsciiBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t n) {
    std::ptrdiff_t i = 0;
    while (i + 64 <= n) {
        const __m512i v = Load(src + i);
        // Stored before the test, so dst needs room for the whole block even when the count
        // returned ends inside it.
        Store(dst + i, v);
        const std::uint64_t high = _mm512_movepi8_mask(v);
        if (high != 0)
            return i + __builtin_ctzll(high);
        i += 64;
    }
    return i;
}

} // namespace velto::detail::avx512

#include "codec/avx512/End.h"
#endif
