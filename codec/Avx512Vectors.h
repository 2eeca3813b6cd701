#pragma once
// 64-byte vector helpers for the AVX-512 block loops. Every function here carries the
// AVX-512 target itself, so this header is included only by the files that hold those
// loops and nothing here is ever compiled for the other paths.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VELTO_HAVE_AVX512_PATHS 1
#include <immintrin.h>
#include <cstddef>
#include <cstdint>

#define VELTO_AVX512_TARGET "avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi,bmi2,popcnt"
#define VELTO_AVX512 __attribute__((target(VELTO_AVX512_TARGET), always_inline)) inline

namespace velto::detail::avx512 {

inline constexpr std::ptrdiff_t kBlock64 = 64;
inline constexpr unsigned char kCr = 0x0D;
inline constexpr unsigned char kLf = 0x0A;

VELTO_AVX512 __m512i Load(const unsigned char* p) { return _mm512_loadu_si512(p); }
VELTO_AVX512 void Store(unsigned char* p, __m512i v) { _mm512_storeu_si512(p, v); }
VELTO_AVX512 __m512i Set(unsigned char c) { return _mm512_set1_epi8(static_cast<char>(c)); }
VELTO_AVX512 std::uint64_t Eq(__m512i v, unsigned char c) { return _mm512_cmpeq_epi8_mask(v, Set(c)); }
// Bit k set where lo <= byte k <= hi (unsigned).
VELTO_AVX512 std::uint64_t InRange(__m512i v, unsigned char lo, unsigned char hi) {
    return _mm512_cmple_epu8_mask(_mm512_sub_epi8(v, Set(lo)), Set(static_cast<unsigned char>(hi - lo)));
}
VELTO_AVX512 std::uint64_t AtLeast(__m512i v, unsigned char lo) { return _mm512_cmpge_epu8_mask(v, Set(lo)); }
VELTO_AVX512 int Lowest(std::uint64_t mask) { return mask ? __builtin_ctzll(mask) : 64; }
VELTO_AVX512 std::uint64_t Below(int n) { return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1; }
VELTO_AVX512 __m512i Indices() {
    return _mm512_set_epi8(63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41, 40, 39,
                           38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14,
                           13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
}
// v from byte k on, moved down to byte 0 (what follows is of no use).
VELTO_AVX512 __m512i From(__m512i v, int k) {
    return _mm512_maskz_permutexvar_epi8(~std::uint64_t{0}, _mm512_add_epi8(Indices(), Set(static_cast<unsigned char>(k))), v);
}
// Byte k of the result is the source byte before byte k of the block at src + i (v):
// read from memory but for the block at the very start, which has no byte before it.
VELTO_AVX512 __m512i BytesBefore(const unsigned char* src, std::ptrdiff_t i, __m512i v) {
    if (i > 0)
        return Load(src + i - 1);
    return _mm512_maskz_permutexvar_epi8(~std::uint64_t{1}, _mm512_sub_epi8(Indices(), Set(1)), v);
}

// Stores the bytes of v whose bit in keep is set, in order, at dst, and returns how
// many there are. It writes 64 bytes: those past the count are scratch.
VELTO_AVX512 int StorePacked(unsigned char* dst, __m512i v, std::uint64_t keep) {
    Store(dst, _mm512_maskz_compress_epi8(keep, v));
    return __builtin_popcountll(keep);
}

// Stores v's first `count` bytes at dst with the byte `put` before each byte whose bit
// is set in marks, and returns how many bytes that makes; it writes up to 128 bytes.
// Each half of v is spread out in one instruction: give each byte two places, the
// second its own and the first for `put` where it has one, and the places taken,
// packed, say where its bytes go.
VELTO_AVX512 std::ptrdiff_t StoreWithByteBefore(unsigned char* dst, __m512i v, int count, std::uint64_t marks,
                                               unsigned char put) {
    constexpr std::uint64_t kOwn = 0xAAAAAAAAAAAAAAAAULL, kBefore = 0x5555555555555555ULL;
    const std::uint64_t placesLo = kOwn | _pdep_u64(marks, kBefore);
    const std::uint64_t placesHi = kOwn | _pdep_u64(marks >> 32, kBefore);
    const std::uint64_t bytesLo = _pext_u64(kOwn, placesLo), bytesHi = _pext_u64(kOwn, placesHi);
    const __m512i upper = _mm512_maskz_shuffle_i64x2(0xFF, v, v, _MM_SHUFFLE(3, 2, 3, 2));
    Store(dst, _mm512_mask_blend_epi8(bytesLo, Set(put), _mm512_maskz_expand_epi8(bytesLo, v)));
    Store(dst + __builtin_popcountll(placesLo),
          _mm512_mask_blend_epi8(bytesHi, Set(put), _mm512_maskz_expand_epi8(bytesHi, upper)));
    return count + __builtin_popcountll(marks);
}

// Which bytes begin a pair when taken step by step, given the bytes that may begin one
// (pairable) and whether byte 0 ends a pair begun before (carry): in each run of
// pairable bytes the pairs begin at its first byte and every second one after (as
// PairLeads does for 32 bytes). Bit 63 set means a pair runs over into the next block.
VELTO_AVX512 std::uint64_t PairLeads64(std::uint64_t pairable, std::uint64_t carry) {
    constexpr std::uint64_t kEven = 0x5555555555555555ULL;
    const std::uint64_t m = pairable & ~carry;
    const std::uint64_t starts = m & ~(m << 1);
    const std::uint64_t oddRuns = (m + (starts & kEven)) & m;
    const std::uint64_t evenRuns = m ^ oddRuns;
    return (evenRuns & kEven) | (oddRuns & ~kEven);
}

// EUC-form pairs (lead byte, then trail byte; every byte at least 0xA1, so no borrow
// occurs) to Shift_JIS: the high byte at each lead in leads, the low byte at each trail
// in trails (prev holds the byte before each), the other bytes of v kept.
VELTO_AVX512 __m512i EucPairs(__m512i v, __m512i prev, std::uint64_t leads, std::uint64_t trails) {
    const __m512i half = _mm512_and_si512(_mm512_srli_epi16(_mm512_sub_epi8(v, Set(1)), 1), Set(0x7F));
    const __m512i hi = _mm512_add_epi8(half, _mm512_mask_blend_epi8(AtLeast(v, 0xDF), Set(0x31), Set(0x71)));
    const std::uint64_t leadEven = _mm512_testn_epi8_mask(prev, Set(1));
    const __m512i adjOdd = _mm512_mask_blend_epi8(AtLeast(v, 0xE0), Set(0x61), Set(0x60));
    const __m512i lo = _mm512_sub_epi8(v, _mm512_mask_blend_epi8(leadEven, adjOdd, Set(0x02)));
    return _mm512_mask_blend_epi8(leads, _mm512_mask_blend_epi8(trails, v, lo), hi);
}

} // namespace velto::detail::avx512

#endif
