#pragma once
// 32-byte vector helpers for the AVX2 block loops, compiled for AVX2 only: included
// after codec/avx2/Begin.h by the files of this folder and by nothing else.
#if !defined(VELTO_AVX2_TARGET)
#error "include codec/avx2/Begin.h first"
#endif

namespace velto::detail::avx2 {

inline constexpr int kBlock32 = 32;

[[gnu::always_inline]] inline __m256i Load(const unsigned char* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}
[[gnu::always_inline]] inline void Store(unsigned char* p, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v);
}
[[gnu::always_inline]] inline std::uint32_t Mask(__m256i v) {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
}
[[gnu::always_inline]] inline __m256i Set(unsigned char c) { return _mm256_set1_epi8(static_cast<char>(c)); }
[[gnu::always_inline]] inline __m256i Eq(__m256i v, unsigned char c) { return _mm256_cmpeq_epi8(v, Set(c)); }
// 0xFF where lo <= byte <= hi (unsigned).
[[gnu::always_inline]] inline __m256i InRange(__m256i v, unsigned char lo, unsigned char hi) {
    const __m256i x = _mm256_sub_epi8(v, Set(lo));
    return _mm256_cmpeq_epi8(_mm256_min_epu8(x, Set(static_cast<unsigned char>(hi - lo))), x);
}
// 0xFF where byte >= lo (unsigned).
[[gnu::always_inline]] inline __m256i AtLeast(__m256i v, unsigned char lo) {
    return _mm256_cmpeq_epi8(_mm256_max_epu8(v, Set(lo)), v);
}
[[gnu::always_inline]] inline __m256i Indices() {
    return _mm256_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
                            25, 26, 27, 28, 29, 30, 31);
}
// Byte k of the result is byte k - 1 of v; byte 0 is 0.
[[gnu::always_inline]] inline __m256i ShiftUp1(__m256i v) {
    return _mm256_alignr_epi8(v, _mm256_permute2x128_si256(v, v, 0x08), 15);
}
// Byte k of the result is byte k + 1 of v; byte 31 is 0.
[[gnu::always_inline]] inline __m256i ShiftDown1(__m256i v) {
    return _mm256_alignr_epi8(_mm256_permute2x128_si256(v, v, 0x81), v, 1);
}
// 0xFF in byte k where bit k of mask is set.
[[gnu::always_inline]] inline __m256i ByteMask(std::uint32_t mask) {
    const __m256i spread = _mm256_shuffle_epi8(_mm256_set1_epi32(static_cast<int>(mask)),
                                               _mm256_setr_epi8(0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2,
                                                                2, 2, 2, 2, 2, 3, 3, 3, 3, 3, 3, 3, 3));
    const __m256i bits = _mm256_set1_epi64x(static_cast<long long>(0x8040201008040201ULL));
    return _mm256_cmpeq_epi8(_mm256_and_si256(spread, bits), bits);
}

// Stores the 32 bytes of conv with CR LF in place of byte k (k = 32: none), 33 bytes in all.
[[gnu::always_inline]] inline void StoreWithCrLfAt(unsigned char* dst, __m256i conv, int k) {
    const __m256i kv = _mm256_set1_epi8(static_cast<char>(k));
    const __m256i idx = Indices();
    const __m256i at = _mm256_cmpeq_epi8(idx, kv);
    const __m256i before = _mm256_cmpgt_epi8(kv, idx);
    const __m256i withLf = _mm256_blendv_epi8(conv, Set(0x0A), at);
    Store(dst + 1, withLf);
    const __m256i out = _mm256_blendv_epi8(_mm256_blendv_epi8(ShiftUp1(withLf), conv, before), Set(0x0D), at);
    Store(dst, out);
}

// Where a copy of the 32 bytes at p must stop when CR LF is copied as it is: at a lone
// CR or LF, and at a CR in the last place, whose LF lies in the next block. Blocks
// start where a step starts, so an LF in the first place is lone.
[[gnu::always_inline]] inline std::uint32_t CrLfStops(__m256i v, __m256i next) {
    const std::uint32_t cr = Mask(Eq(v, 0x0D));
    const std::uint32_t lf = Mask(Eq(v, 0x0A));
    const std::uint32_t nextLf = Mask(Eq(next, 0x0A));
    return (cr & (~nextLf | 0x80000000u)) | (lf & ~(cr << 1));
}

[[gnu::always_inline]] inline int LowestOf32(std::uint32_t mask) {
    return __builtin_ctzll(std::uint64_t{mask} | (std::uint64_t{1} << 32));
}

} // namespace velto::detail::avx2
