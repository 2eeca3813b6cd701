// The Shift_JIS decoder's 64-byte loop. Its bytes stay as they are but for the line
// breaks that grow (a lone CR or LF, written CR LF). A file of short lines holds
// several of them in every block, which the 32-byte loop takes one at a time; here a
// block takes all of its own at once, each as LF with a CR put before it, and blocks
// follow each other at a fixed stride, so the next one need not wait for this one. A
// block with a NUL, which the steps drop, ends the loop.
#include "codec/avx512/Kernels.h"

#if defined(VELTO_CODEC_X86_KERNELS)
#include "codec/avx512/Begin.h"
#include "codec/avx512/Vectors.h"

namespace velto::detail::avx512 {

BlockProgress DecodeSjisBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                               std::ptrdiff_t i, std::ptrdiff_t w) {
    // Byte 0 is the LF of a CR LF whose CR the block before took. A step never begins
    // on such an LF, so the first block has none.
    std::uint64_t pending = 0;
    // A block reads the byte after it (at most the terminator) and writes up to 128 bytes.
    while (i + kBlock64 <= length && w + 2 * kBlock64 <= stop) {
        const unsigned char* p = src + i;
        const __m512i v = Load(p);
        if (Eq(v, 0x00) != 0)
            break;
        const std::uint64_t cr = Eq(v, kCr), lf = Eq(v, kLf);
        const std::uint64_t crLf = cr & Eq(Load(p + 1), kLf);
        const std::uint64_t grow = (cr & ~crLf) | (lf & ~((crLf << 1) | pending));
        // A file of CR LF has none in nearly every block.
        if (grow == 0) {
            Store(dst + w, v);
            w += kBlock64;
        } else {
            w += StoreWithByteBefore(dst + w, _mm512_mask_blend_epi8(grow, v, Set(kLf)), kBlock64, grow, kCr);
        }
        i += kBlock64;
        pending = crLf >> 63;
    }
    // A CR LF whose LF the loop did not take is handed back whole.
    i -= static_cast<std::ptrdiff_t>(pending);
    w -= static_cast<std::ptrdiff_t>(pending);
    return {i, w};
}

} // namespace velto::detail::avx512

#include "codec/avx512/End.h"
#endif
