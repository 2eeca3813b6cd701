#pragma once
// The decoders' 32-byte loop, shared by the Shift_JIS and EUC-JP decoders. A block is
// taken whole when it holds no byte that needs a step of its own (a NUL; in EUC-JP also
// the bytes outside ASCII and pairs) and at most one line break that grows (a lone CR
// or LF, written CR LF). Otherwise its steps up to the first such byte, or up to the
// second growing line break, are taken and the next block starts there. A pair or a
// CR LF may run over into the next block; when the loop ends there, it hands back the
// step that began it. Compiled for AVX2 only (after codec/avx2/Begin.h).
#include "codec/avx2/PairArithmetic.h"
#include "codec/avx2/Vectors.h"

namespace velto::detail::avx2 {

template <bool kEuc>
[[gnu::always_inline]] inline BlockProgress DecodeBlocks(const unsigned char* src, unsigned char* dst,
                                                         std::ptrdiff_t length, std::ptrdiff_t stop, std::ptrdiff_t i,
                                                         std::ptrdiff_t w) {
    std::uint32_t carry = 0; // byte 0 ends a pair begun in the block before
    std::uint32_t pending = 0; // the block before ended in the CR of a CR LF
    // A block writes at most 33 bytes and reads the byte after it (at most the terminator).
    while (i + kBlock32 <= length && w + kBlock32 + 1 <= stop) {
        const unsigned char* p = src + i;
        const __m256i v = Load(p);
        const std::uint32_t cr = Mask(Eq(v, 0x0D));
        const std::uint32_t lf = Mask(Eq(v, 0x0A));
        const std::uint32_t nextLf = Mask(Eq(Load(p + 1), 0x0A));
        std::uint32_t leads = 0, bad;
        if constexpr (kEuc) {
            const std::uint32_t high = Mask(InRange(v, 0xA1, 0xFE));
            const std::uint32_t notAscii = Mask(_mm256_or_si256(v, Eq(v, 0x00)));
            leads = PairLeads(high, carry);
            const std::uint32_t trails = (leads << 1) | carry;
            // Bytes outside ASCII and pairs, NUL, and trail bytes outside 0xA1-0xFE.
            bad = (trails | notAscii) & ~high;
        } else {
            bad = Mask(Eq(v, 0x00));
        }
        // Trail bytes are never CR or LF in a block taken, so these are line breaks.
        const std::uint32_t crLf = cr & nextLf;
        const std::uint32_t grow = (cr & ~nextLf) | (lf & ~((crLf << 1) | pending));
        const std::uint64_t stops = std::uint64_t{bad | (grow & (grow - 1))} | (std::uint64_t{1} << 32);
        int cut = __builtin_ctzll(stops);
        // A pair whose second byte is at the cut is left out with it.
        if (cut < kBlock32 && cut > 0)
            cut -= static_cast<int>((leads >> (cut - 1)) & 1u);
        const int k = __builtin_ctzll(std::uint64_t{grow} | (std::uint64_t{1} << 32));
        __m256i conv = v;
        if constexpr (kEuc) {
            // The byte before the block matters only when byte 0 is a trail byte.
            const __m256i prev = _mm256_or_si256(
                ShiftUp1(v), _mm256_set_m128i(_mm_setzero_si128(), _mm_cvtsi32_si128(p[-static_cast<int>(carry)])));
            conv = EucToSjis(v, prev, ByteMask(leads), v);
        }
        StoreWithCrLfAt(dst + w, conv, k);
        if (cut == kBlock32) {
            i += kBlock32;
            w += kBlock32 + (grow != 0 ? 1 : 0);
            carry = leads >> 31;
            pending = crLf >> 31;
            continue;
        }
        if (cut == 0)
            break;
        i += cut;
        w += cut + (k < cut ? 1 : 0);
        carry = 0;
        pending = 0;
    }
    i -= carry | pending;
    w -= carry | pending;
    return {i, w};
}

} // namespace velto::detail::avx2
