// The Mac format's 64-byte loop.
#include "codec/avx512/Kernels.h"

#if defined(VELTO_CODEC_X86_KERNELS)
#include "codec/avx512/Begin.h"
#include "codec/avx512/Vectors.h"

namespace velto::detail::avx512 {

// Mac line breaks byte by byte: an LF after a CR goes (its CR LF is one CR), every
// other LF becomes CR.
BlockProgress EncodeCrBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                             std::ptrdiff_t i, std::ptrdiff_t w) {
    while (i + kBlock64 <= length && w + kBlock64 <= stop) {
        const __m512i v = Load(src + i);
        // A step never begins on the LF of a CR LF, so the byte before i is no CR
        // whose LF is at i.
        const std::uint64_t lf = Eq(v, kLf);
        const std::uint64_t gone = lf & Eq(BytesBefore(src, i, v), kCr);
        w += StorePacked(dst + w, _mm512_mask_blend_epi8(lf, v, Set(kCr)), ~gone);
        i += kBlock64;
    }
    // A CR in the last place of the last block still owns the LF after it.
    if (i > 0 && src[i - 1] == kCr && src[i] == kLf)
        ++i;
    return {i, w};
}

} // namespace velto::detail::avx512

#include "codec/avx512/End.h"
#endif
