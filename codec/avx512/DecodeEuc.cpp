// The EUC-JP decoder's 64-byte loop. A block of ASCII, kanji pairs, half-width
// katakana and line breaks is decoded whole: the pairs converted in place, the 0x8E
// before each katakana packed out, and a CR put before each lone LF. Blocks follow
// each other at a fixed stride, so the next one need not wait for this one: a pair,
// a katakana or a CR LF may run over into the next block, which takes its rest; when
// the loop ends there, it hands back the step that began it. A block stops short at
// the first step it cannot take that way (a NUL, 0x8F, a lone CR, a pair whose trail
// byte is outside 0xA1-0xFE, a katakana outside 0xA1-0xDF), which goes to the
// caller's steps.
#include "codec/avx512/Kernels.h"

#if defined(VELTO_CODEC_X86_KERNELS)
#include "codec/avx512/Begin.h"
#include "codec/avx512/PairArithmetic.h"
#include "codec/avx512/Vectors.h"

namespace velto::detail::avx512 {

BlockProgress DecodeEucBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                              std::ptrdiff_t i, std::ptrdiff_t w) {
    std::uint64_t carry = 0; // byte 0 is the trail byte of a pair or katakana begun before
    std::uint64_t carryWrote = 0; // and that step's lead byte wrote a byte (a pair's)
    std::uint64_t pendingCr = 0; // byte 0 is the LF of a CR LF begun in the block before
    // A block reads the byte after it (at most the terminator). It writes up to 64
    // bytes and a CR for each of them, and its last store 63 more.
    while (i + kBlock64 <= length && w + 3 * kBlock64 <= stop) {
        const unsigned char* p = src + i;
        const __m512i v = Load(p);
        const __m512i next = Load(p + 1);
        const __m512i prev = BytesBefore(src, i, v);
        const std::uint64_t high = InRange(v, 0xA1, 0xFE);
        const std::uint64_t kana = Eq(v, 0x8E);
        const std::uint64_t leads = PairLeads(high | kana, carry);
        const std::uint64_t trails = (leads << 1) | carry;
        const std::uint64_t kanaLeads = leads & kana, pairLeads = leads & ~kana;
        const std::uint64_t kanaTrails = trails & Eq(prev, 0x8E), pairTrails = trails & ~kanaTrails;
        const std::uint64_t singles = ~(leads | trails);
        const std::uint64_t nul = Eq(v, 0x00);
        const std::uint64_t cr = Eq(v, kCr) & singles, lf = Eq(v, kLf) & singles;
        const std::uint64_t stops = (pairTrails & ~high) | (kanaTrails & ~InRange(v, 0xA1, 0xDF)) |
                                    (singles & (nul | Eq(v, 0x8F))) | (cr & ~Eq(next, kLf));
        // A trail byte goes with its lead; one whose lead is in the block before hands
        // that step back.
        const int first = Lowest(stops);
        const int cut = first - static_cast<int>(first < 64 ? (trails >> first) & 1u : 0);
        if (cut <= 0) {
            if (cut < 0) {
                i -= 1;
                w -= static_cast<std::ptrdiff_t>(carryWrote);
            }
            carry = pendingCr = 0;
            break;
        }
        const std::uint64_t taken = Below(cut);
        const std::uint64_t keep = ~kanaLeads & taken;
        const std::uint64_t loneLf = lf & ~((cr << 1) | pendingCr) & taken;
        const __m512i packed = _mm512_maskz_compress_epi8(keep, EucToSjis(v, prev, pairLeads, pairTrails));
        w += StoreWithByteBefore(dst + w, packed, __builtin_popcountll(keep), _pext_u64(loneLf, keep), kCr);
        i += cut;
        if (cut < 64) {
            carry = pendingCr = 0;
            break; // the next step is one for the caller
        }
        carry = leads >> 63;
        carryWrote = pairLeads >> 63;
        pendingCr = cr >> 63;
    }
    i -= static_cast<std::ptrdiff_t>(carry | pendingCr);
    w -= static_cast<std::ptrdiff_t>((carry & carryWrote) | pendingCr);
    return {i, w};
}

} // namespace velto::detail::avx512

#include "codec/avx512/End.h"
#endif
