#pragma once
// 32-byte vector helpers for the AVX2 block loops. Every function here carries the
// avx2 target itself, so this header is included only by the files that hold those
// loops and nothing here is ever compiled for the portable paths.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VELTO_HAVE_AVX2_PATHS 1
#include <immintrin.h>
#include <cstdint>

#define VELTO_AVX2 __attribute__((target("avx2"), always_inline)) inline

namespace velto::detail::avx2 {

inline constexpr int kBlock32 = 32;

VELTO_AVX2 __m256i Load(const unsigned char* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
VELTO_AVX2 void Store(unsigned char* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }
VELTO_AVX2 std::uint32_t Mask(__m256i v) { return static_cast<std::uint32_t>(_mm256_movemask_epi8(v)); }
VELTO_AVX2 __m256i Set(unsigned char c) { return _mm256_set1_epi8(static_cast<char>(c)); }
VELTO_AVX2 __m256i Eq(__m256i v, unsigned char c) { return _mm256_cmpeq_epi8(v, Set(c)); }
// 0xFF where lo <= byte <= hi (unsigned).
VELTO_AVX2 __m256i InRange(__m256i v, unsigned char lo, unsigned char hi) {
    const __m256i x = _mm256_sub_epi8(v, Set(lo));
    return _mm256_cmpeq_epi8(_mm256_min_epu8(x, Set(static_cast<unsigned char>(hi - lo))), x);
}
// 0xFF where byte >= lo (unsigned).
VELTO_AVX2 __m256i AtLeast(__m256i v, unsigned char lo) { return _mm256_cmpeq_epi8(_mm256_max_epu8(v, Set(lo)), v); }
VELTO_AVX2 __m256i Indices() {
    return _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                            27, 28, 29, 30, 31);
}
// Byte k of the result is byte k - 1 of v; byte 0 is 0.
VELTO_AVX2 __m256i ShiftUp1(__m256i v) { return _mm256_alignr_epi8(v, _mm256_permute2x128_si256(v, v, 0x08), 15); }
// Byte k of the result is byte k + 1 of v; byte 31 is 0.
VELTO_AVX2 __m256i ShiftDown1(__m256i v) { return _mm256_alignr_epi8(_mm256_permute2x128_si256(v, v, 0x81), v, 1); }
// 0xFF in byte k where bit k of mask is set.
VELTO_AVX2 __m256i ByteMask(std::uint32_t mask) {
    const __m256i spread = _mm256_shuffle_epi8(
        _mm256_set1_epi32(static_cast<int>(mask)),
        _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3));
    const __m256i bits = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201ULL));
    return _mm256_cmpeq_epi8(_mm256_and_si256(spread, bits), bits);
}

// Stores the 32 bytes of conv with CR LF in place of byte k (k = 32: none), 33 bytes in all.
VELTO_AVX2 void StoreWithCrLfAt(unsigned char* dst, __m256i conv, int k) {
    const __m256i kv = _mm256_set1_epi8(static_cast<char>(k));
    const __m256i idx = Indices();
    const __m256i at = _mm256_cmpeq_epi8(idx, kv);
    const __m256i before = _mm256_cmpgt_epi8(kv, idx);
    const __m256i withLf = _mm256_blendv_epi8(conv, Set(0x0A), at);
    Store(dst + 1, withLf);
    const __m256i out = _mm256_blendv_epi8(_mm256_blendv_epi8(ShiftUp1(withLf), conv, before), Set(0x0D), at);
    Store(dst, out);
}

// Which bytes begin a pair when taken step by step, given the bytes that may begin or
// end one (`pairable`) and whether byte 0 ends a pair begun before (carry): in each run
// of pairable bytes the pairs begin at the run's first byte and every second one after.
// Bit 31 set means a pair runs over into the next block.
VELTO_AVX2 std::uint32_t PairLeads(std::uint32_t pairable, std::uint32_t carry) {
    const std::uint32_t m = pairable & ~carry;
    const std::uint32_t starts = m & ~(m << 1);
    // Adding the start bit of each run that starts at an even place clears the run.
    const std::uint32_t oddRuns = static_cast<std::uint32_t>(std::uint64_t{m} + (starts & 0x55555555u)) & m;
    const std::uint32_t evenRuns = m ^ oddRuns;
    return (evenRuns & 0x55555555u) | (oddRuns & 0xAAAAAAAAu);
}

} // namespace velto::detail::avx2

#endif

#if defined(VELTO_HAVE_AVX2_PATHS)
namespace velto::detail::avx2 {

// Bytes of each 16-bit lane swapped: the pair arithmetic's high byte goes first.
VELTO_AVX2 __m256i SwapLaneBytes(__m256i v) { return _mm256_or_si256(_mm256_srli_epi16(v, 8), _mm256_slli_epi16(v, 8)); }

// Sixteen EUC-form pairs (lead byte first in each 16-bit lane) to Shift_JIS.
VELTO_AVX2 __m256i EucPairs(__m256i v) {
    const __m256i b = _mm256_and_si256(v, _mm256_set1_epi16(0x00FF));
    const __m256i t = _mm256_srli_epi16(v, 8);
    const __m256i far = _mm256_cmpgt_epi16(b, _mm256_set1_epi16(0xDE));
    const __m256i hi = _mm256_add_epi16(_mm256_srli_epi16(_mm256_sub_epi16(b, _mm256_set1_epi16(1)), 1),
                                        _mm256_add_epi16(_mm256_set1_epi16(0x31), _mm256_and_si256(far, _mm256_set1_epi16(0x40))));
    const __m256i odd = _mm256_cmpeq_epi16(_mm256_and_si256(b, _mm256_set1_epi16(1)), _mm256_set1_epi16(1));
    const __m256i adjOdd = _mm256_add_epi16(_mm256_set1_epi16(0x61), _mm256_cmpgt_epi16(t, _mm256_set1_epi16(0xDF)));
    const __m256i adj = _mm256_blendv_epi8(_mm256_set1_epi16(2), adjOdd, odd);
    return SwapLaneBytes(_mm256_sub_epi16(_mm256_add_epi16(_mm256_slli_epi16(hi, 8), t), adj));
}

// Where a copy of the 32 bytes at p must stop when CR LF is copied as it is: at a lone
// CR or LF, and at a CR in the last place, whose LF lies in the next block. Blocks
// start where a step starts, so an LF in the first place is lone.
VELTO_AVX2 std::uint32_t CrLfStops(__m256i v, __m256i next) {
    const std::uint32_t cr = Mask(Eq(v, 0x0D));
    const std::uint32_t lf = Mask(Eq(v, 0x0A));
    const std::uint32_t nextLf = Mask(Eq(next, 0x0A));
    return (cr & (~nextLf | 0x80000000u)) | (lf & ~(cr << 1));
}

VELTO_AVX2 int LowestOf32(std::uint32_t mask) { return __builtin_ctzll(std::uint64_t{mask} | (std::uint64_t{1} << 32)); }

} // namespace velto::detail::avx2
#endif
