// The encoders' 32-byte blocks. A block of ASCII, double-byte characters and line
// breaks is taken whole when at most one CR LF in it shrinks to LF; otherwise its
// steps up to the first byte that needs a step of its own (half-width katakana and
// other bytes from 0x80 up outside a pair), or up to the second CR LF, are taken and
// the next block starts there. No pair and no CR LF runs over into the next block:
// the block ends before it.
#include "codec/Avx2Blocks.h"
#include "codec/Avx2Vectors.h"

namespace velto::detail {

#if defined(VELTO_HAVE_AVX2_PATHS)

namespace {

using namespace avx2;

// Shift_JIS pairs to EUC-JP on 32 bytes: at each lead byte the high byte of its pair,
// at each trail byte the low byte. b and t hold the pair's lead and trail byte at both
// places, so the 16-bit arithmetic is made one byte at a time: the low byte is t + adj,
// and its carry goes into the high byte, b * 2 - base / 256.
VELTO_AVX2 __m256i SjisToEuc(__m256i v, __m256i b, __m256i t, __m256i leads, __m256i trails) {
    const __m256i t7F = AtLeast(t, 0x7F), t9F = AtLeast(t, 0x9F), tFE = AtLeast(t, 0xFE);
    const __m256i lo = _mm256_add_epi8(t, _mm256_blendv_epi8(_mm256_add_epi8(Set(0x61), t7F), Set(0x02), t9F));
    const __m256i base = _mm256_blendv_epi8(Set(0x61), Set(0xE1), AtLeast(b, 0xA0));
    const __m256i hi = _mm256_sub_epi8(_mm256_sub_epi8(_mm256_sub_epi8(_mm256_add_epi8(b, b), base), t9F), tFE);
    // Codes from 0xF09F up become the geta mark.
    const __m256i geta = _mm256_or_si256(AtLeast(b, 0xF1), _mm256_and_si256(Eq(b, 0xF0), t9F));
    const __m256i hiOut = _mm256_blendv_epi8(hi, Set(0xA2), geta);
    const __m256i loOut = _mm256_blendv_epi8(lo, Set(0xAE), geta);
    return _mm256_blendv_epi8(_mm256_blendv_epi8(v, loOut, trails), hiOut, leads);
}

VELTO_AVX2 BlockProgress EucEncodeBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length,
                                         std::ptrdiff_t stop, std::ptrdiff_t i, std::ptrdiff_t w) {
    // A block writes at most 32 bytes and reads the byte after it (at most the terminator).
    while (i + kBlock32 <= length && w + kBlock32 <= stop) {
        const unsigned char* p = src + i;
        const __m256i v = Load(p);
        const __m256i next = Load(p + 1);
        const std::uint32_t candidates = Mask(_mm256_or_si256(InRange(v, 0x81, 0x9F), InRange(v, 0xE0, 0xFC)));
        const std::uint32_t leads = PairLeads(candidates, 0);
        const std::uint32_t trails = leads << 1;
        const std::uint32_t inPairs = leads | trails;
        const __m256i crVec = Eq(v, 0x0D), nextLfVec = Eq(next, 0x0A);
        const std::uint32_t cr = Mask(crVec) & ~trails;
        const std::uint32_t crLf = cr & Mask(nextLfVec);
        // Katakana and the other bytes from 0x80 up outside pairs take steps of their
        // own; a CR LF may shrink only once, and not over the block's end.
        const std::uint32_t bad = Mask(v) & ~inPairs;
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
        const __m256i conv = SjisToEuc(plain, b, t, leadBytes, trailBytes);
        // The CR of the CR LF at k is left out.
        const __m256i before = _mm256_cmpgt_epi8(_mm256_set1_epi8(static_cast<char>(k)), Indices());
        Store(dst + w, _mm256_blendv_epi8(ShiftDown1(conv), conv, before));
        i += cut;
        w += cut - (k < cut ? 1 : 0);
    }
    return {i, w};
}

// Mac line breaks byte by byte: an LF after a CR goes (its CR LF is one CR), every
// other LF becomes CR. A block is taken whole with up to one LF left out: the bytes
// after it go again, one place down, and the next block overwrites what that store
// wrote past its end. At a second LF left out the block stops short.
VELTO_AVX2 BlockProgress CrEncodeBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length,
                                        std::ptrdiff_t stop, std::ptrdiff_t i, std::ptrdiff_t w) {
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

} // namespace

__attribute__((target("avx2"))) BlockProgress CrEncodeBlocksAvx2(const unsigned char* src, unsigned char* dst,
                                                                std::ptrdiff_t length, std::ptrdiff_t stop, std::ptrdiff_t i,
                                                                std::ptrdiff_t w) {
    return CrEncodeBlocks(src, dst, length, stop, i, w);
}

__attribute__((target("avx2"))) BlockProgress EucEncodeBlocksAvx2(const unsigned char* src, unsigned char* dst,
                                                                 std::ptrdiff_t length, std::ptrdiff_t stop, std::ptrdiff_t i,
                                                                 std::ptrdiff_t w) {
    return EucEncodeBlocks(src, dst, length, stop, i, w);
}

#else

BlockProgress CrEncodeBlocksAvx2(const unsigned char*, unsigned char*, std::ptrdiff_t, std::ptrdiff_t, std::ptrdiff_t i,
                                 std::ptrdiff_t w) {
    return {i, w};
}
BlockProgress EucEncodeBlocksAvx2(const unsigned char*, unsigned char*, std::ptrdiff_t, std::ptrdiff_t, std::ptrdiff_t i,
                                  std::ptrdiff_t w) {
    return {i, w};
}

#endif

} // namespace velto::detail
