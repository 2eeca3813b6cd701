// The Mac format's 32-byte loop.
#include "codec/avx2/Kernels.h"

#if defined(VELTO_CODEC_X86_KERNELS)
#include "codec/avx2/Begin.h"
#include "codec/avx2/Vectors.h"

namespace velto::detail::avx2 {

// Mac line breaks byte by byte: an LF after a CR goes (its CR LF is one CR), every
// other LF becomes CR. A block is taken whole with up to one LF left out: the bytes
// after it go again, one place down, and the next block overwrites what that store
// wrote past its end. At a second LF left out the block stops short.
BlockProgress EncodeCrBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                             std::ptrdiff_t i, std::ptrdiff_t w) {
    // The second store reads and writes up to 63 bytes past the block's start.
    while (i + 2 * kBlock32 <= length && w + 2 * kBlock32 <= stop) {
        const unsigned char* p = src + i;
        const __m256i v = Load(p);
        // A step never begins on the LF of a CR LF, so the byte before i is no CR
        // whose LF is at i; at the very start there is no byte before.
        const __m256i before = i > 0 ? Load(p - 1) : ShiftUp1(v);
        const __m256i lf = Eq(v, 0x0A);
        const std::uint32_t gone = Mask(_mm256_and_si256(lf, Eq(before, 0x0D)));
        Store(dst + w, _mm256_blendv_epi8(v, Set(0x0D), lf));
        if (gone == 0) {
            i += kBlock32;
            w += kBlock32;
            continue;
        }
        const int k = __builtin_ctz(gone);
        const __m256i after = Load(p + k + 1);
        Store(dst + w + k, _mm256_blendv_epi8(after, Set(0x0D), Eq(after, 0x0A)));
        const std::uint32_t more = gone & (gone - 1);
        if (more == 0) {
            i += kBlock32;
            w += kBlock32 - 1;
            continue;
        }
        const int k2 = __builtin_ctz(more);
        i += k2 + 1;
        w += k2 - 1;
    }
    // A CR in the last place of the last block still owns the LF after it.
    if (i > 0 && src[i - 1] == 0x0D && src[i] == 0x0A)
        ++i;
    return {i, w};
}

} // namespace velto::detail::avx2

#include "codec/avx2/End.h"
#endif
