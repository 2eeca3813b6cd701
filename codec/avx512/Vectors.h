#pragma once
// 64-byte vector helpers for the AVX-512 block loops, compiled for AVX-512 only:
// included after codec/avx512/Begin.h by the files of this folder and by nothing else.
#if !defined(VELTO_AVX512_TARGET)
#error "include codec/avx512/Begin.h first"
#endif

namespace velto::detail::avx512 {

inline constexpr std::ptrdiff_t kBlock64 = 64;
inline constexpr unsigned char kCr = 0x0D;
inline constexpr unsigned char kLf = 0x0A;

[[gnu::always_inline]] inline __m512i Load(const unsigned char* p) { return _mm512_loadu_si512(p); }
[[gnu::always_inline]] inline void Store(unsigned char* p, __m512i v) { _mm512_storeu_si512(p, v); }
[[gnu::always_inline]] inline __m512i Set(unsigned char c) { return _mm512_set1_epi8(static_cast<char>(c)); }
[[gnu::always_inline]] inline std::uint64_t Eq(__m512i v, unsigned char c) { return _mm512_cmpeq_epi8_mask(v, Set(c)); }
// Bit k set where lo <= byte k <= hi (unsigned).
[[gnu::always_inline]] inline std::uint64_t InRange(__m512i v, unsigned char lo, unsigned char hi) {
    return _mm512_cmple_epu8_mask(_mm512_sub_epi8(v, Set(lo)), Set(static_cast<unsigned char>(hi - lo)));
}
[[gnu::always_inline]] inline std::uint64_t AtLeast(__m512i v, unsigned char lo) {
    return _mm512_cmpge_epu8_mask(v, Set(lo));
}
[[gnu::always_inline]] inline int Lowest(std::uint64_t mask) { return mask ? __builtin_ctzll(mask) : 64; }
[[gnu::always_inline]] inline std::uint64_t Below(int n) {
    return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1;
}
[[gnu::always_inline]] inline __m512i Indices() {
    return _mm512_set_epi8(63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41,
                           40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18,
                           17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
}
// Byte k of the result is the source byte before byte k of the block at src + i (v):
// read from memory but for the block at the very start, which has no byte before it.
[[gnu::always_inline]] inline __m512i BytesBefore(const unsigned char* src, std::ptrdiff_t i, __m512i v) {
    if (i > 0)
        return Load(src + i - 1);
    return _mm512_maskz_permutexvar_epi8(~std::uint64_t{1}, _mm512_sub_epi8(Indices(), Set(1)), v);
}

// Stores the bytes of v whose bit in keep is set, in order, at dst, and returns how
// many there are. It writes 64 bytes: those past the count are scratch.
[[gnu::always_inline]] inline int StorePacked(unsigned char* dst, __m512i v, std::uint64_t keep) {
    Store(dst, _mm512_maskz_compress_epi8(keep, v));
    return __builtin_popcountll(keep);
}

// Stores v's first `count` bytes at dst with the byte `put` before each byte whose bit
// is set in marks, and returns how many bytes that makes; it writes up to 128 bytes.
// Each half of v is spread out in one instruction: give each byte two places, the
// second its own and the first for `put` where it has one, and the places taken,
// packed, say where its bytes go.
[[gnu::always_inline]] inline std::ptrdiff_t StoreWithByteBefore(unsigned char* dst, __m512i v, int count,
                                                                 std::uint64_t marks, unsigned char put) {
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

} // namespace velto::detail::avx512
