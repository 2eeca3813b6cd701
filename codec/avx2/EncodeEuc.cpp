// The EUC-JP encoder's 32-byte loop. A block of ASCII, double-byte characters and line
// breaks is taken whole when at most one CR LF in it shrinks to LF; otherwise its
// steps up to the first byte that needs a step of its own (half-width katakana, other
// bytes from 0x80 up outside a pair, a lead byte without a trail byte or from 0xF0,
// whose character is lost and counted there), or up to the second CR LF, are taken and
// the next block starts there. No pair and no CR LF runs over into the next block:
// the block ends before it.
#include "codec/avx2/Kernels.h"

#if defined(VELTO_CODEC_X86_KERNELS)
#include "codec/avx2/Begin.h"
#include "codec/avx2/PairArithmetic.h"
#include "codec/avx2/Vectors.h"

namespace velto::detail::avx2 {

BlockProgress EncodeEucBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                              std::ptrdiff_t i, std::ptrdiff_t w) {
    // A block writes at most 32 bytes and reads the byte after it (at most the terminator).
    while (i + kBlock32 <= length && w + kBlock32 <= stop) {
        const unsigned char* p = src + i;
        const __m256i v = Load(p);
        const __m256i next = Load(p + 1);
        const std::uint32_t leads = PairLeads(SjisLeadBytes(v), 0u);
        const std::uint32_t trails = leads << 1;
        const std::uint32_t inPairs = leads | trails;
        const __m256i crVec = Eq(v, 0x0D), nextLfVec = Eq(next, 0x0A);
        const std::uint32_t cr = Mask(crVec) & ~trails;
        const std::uint32_t crLf = cr & Mask(nextLfVec);
        // Katakana and the other bytes from 0x80 up outside pairs take steps of their
        // own, and so do lead bytes that are lost; a CR LF may shrink only once,
        // and not over the block's end.
        const std::uint32_t bad = (Mask(v) & ~inPairs) | (leads & (~SjisTrailBytes(next) | Mask(AtLeast(v, 0xF0))));
        const std::uint64_t stops =
            std::uint64_t{bad | (crLf & (crLf - 1)) | (crLf & 0x80000000u)} | (std::uint64_t{1} << 32);
        int cut = __builtin_ctzll(stops);
        if (cut > 0)
            cut -= static_cast<int>((leads >> (cut - 1)) & 1u);
        if (cut == 0)
            break;
        const int k = __builtin_ctzll(std::uint64_t{crLf} | (std::uint64_t{1} << 32));
        const __m256i leadBytes = ByteMask(leads), trailBytes = ByteMask(trails);
        const __m256i b = _mm256_blendv_epi8(v, ShiftUp1(v), trailBytes);
        const __m256i t = _mm256_blendv_epi8(next, v, trailBytes);
        // A lone CR becomes LF in place (a trail byte is replaced by the pair's anyway).
        const __m256i plain = _mm256_blendv_epi8(v, Set(0x0A), _mm256_andnot_si256(nextLfVec, crVec));
        const __m256i conv = SjisToEuc(plain, b, t, leadBytes, trailBytes, 0xFF);
        // The CR of the CR LF at k is left out.
        const __m256i before = _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(k)), Indices());
        Store(dst + w, _mm256_blendv_epi8(ShiftDown1(conv), conv, before));
        i += cut;
        w += cut - (k < cut ? 1 : 0);
    }
    return {i, w};
}

} // namespace velto::detail::avx2

#include "codec/avx2/End.h"
#endif
