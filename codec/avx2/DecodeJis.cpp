// The Network format's 32-byte decoding loop. Its text changes mode every few
// characters, so the loop does not leave at a change: it takes a run of one mode and
// then the step after it (an escape sequence between ASCII and kanji, a line break, a
// NUL). Anything else returns to the caller's steps.
#include "codec/avx2/Kernels.h"

#if defined(VELTO_CODEC_X86_KERNELS)
#include "codec/avx2/Begin.h"
#include "codec/avx2/PairArithmetic.h"
#include "codec/avx2/Vectors.h"

namespace velto::detail::avx2 {

BlockProgress DecodeJisBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                              std::ptrdiff_t i, std::ptrdiff_t w, JisMode& mode) {
    // A run writes at most 32 bytes and the step after it 2 more, from at most 31 bytes
    // on; it reads the byte after the block (at most the terminator).
    while (i + kBlock32 <= length && w + kBlock32 <= stop) {
        const unsigned char* p = src + i;
        const __m256i v = Load(p);
        int n;
        if (mode == JisMode::kKanji) {
            // Bytes 0x21-0x7E are no ESC, line break or NUL, so they pair up whatever follows.
            n = LowestOf32(~Mask(InRange(v, 0x21, 0x7E))) & ~1;
            const __m256i pairs = _mm256_or_si256(v, Set(0x80));
            // Each trail byte's lead is the low byte of its lane.
            Store(dst + w, EucToSjis(pairs, _mm256_slli_epi16(pairs, 8), _mm256_set1_epi16(0x00FF), pairs));
        } else if (mode == JisMode::kAscii) {
            n = LowestOf32(Mask(_mm256_or_si256(Eq(v, kEsc), Eq(v, 0x00))) | CrLfStops(v, Load(p + 1)));
            Store(dst + w, v);
        } else {
            break;
        }
        i += n;
        w += n;
        if (n == kBlock32)
            continue;
        const unsigned char b = src[i];
        if (b == kEsc) {
            // Only ESC $ @, ESC $ B, ESC ( B and ESC ( J, with both bytes inside the text.
            if (i + 3 > length)
                break;
            const unsigned char b1 = src[i + 1], b2 = src[i + 2];
            if (IsToKanji(b1, b2))
                mode = JisMode::kKanji;
            else if (IsToAscii(b1, b2))
                mode = JisMode::kAscii;
            else
                break;
            i += kEscapeLength;
        } else if (b == 0x0D || b == 0x0A) {
            // A line break ends kanji mode as well.
            mode = JisMode::kAscii;
            dst[w] = 0x0D;
            dst[w + 1] = 0x0A;
            w += 2;
            i += b == 0x0D && src[i + 1] == 0x0A ? 2 : 1;
        } else if (b == 0x00) {
            ++i;
        } else {
            break;
        }
    }
    return {i, w};
}

} // namespace velto::detail::avx2

#include "codec/avx2/End.h"
#endif
