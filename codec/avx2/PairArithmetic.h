#pragma once
// The kanji pair arithmetic of codec/PairArithmetic.h on 32 bytes at once, a byte at a
// time: each byte of a pair gives its own byte of the result, so pairs may begin at any
// place of the block. Compiled for AVX2 only (after codec/avx2/Begin.h).
#include "codec/avx2/Vectors.h"

namespace velto::detail::avx2 {

// IsSjisLeadByte for 32 bytes: bit k set where byte k may begin a Shift_JIS pair.
[[gnu::always_inline]] inline std::uint32_t SjisLeadBytes(__m256i v) {
    return Mask(_mm256_or_si256(InRange(v, 0x81, 0x9F), InRange(v, 0xE0, 0xFC)));
}

// IsSjisTrailByte for 32 bytes.
[[gnu::always_inline]] inline std::uint32_t SjisTrailBytes(__m256i v) {
    return Mask(_mm256_andnot_si256(Eq(v, 0x7F), InRange(v, 0x40, 0xFC)));
}

// EUC-form pairs to Shift_JIS: the high byte at each lead byte (0xFF in leads), the low
// byte at each trail byte (top bit set in trails), the other bytes of v kept; prev holds
// the byte before each. Every trail byte is at least 0xA1, so no borrow occurs.
[[gnu::always_inline]] inline __m256i EucToSjis(__m256i v, __m256i prev, __m256i leads, __m256i trails) {
    const __m256i half = _mm256_and_si256(_mm256_srli_epi16(_mm256_sub_epi8(v, Set(1)), 1), Set(0x7F));
    const __m256i hi = _mm256_add_epi8(half, _mm256_add_epi8(Set(0x31), _mm256_and_si256(AtLeast(v, 0xDF), Set(0x40))));
    const __m256i leadEven = _mm256_cmpeq_epi8(_mm256_and_si256(prev, Set(1)), _mm256_setzero_si256());
    const __m256i adj = _mm256_blendv_epi8(_mm256_add_epi8(Set(0x61), AtLeast(v, 0xE0)), Set(2), leadEven);
    const __m256i lo = _mm256_sub_epi8(v, adj);
    return _mm256_blendv_epi8(_mm256_blendv_epi8(v, lo, trails), hi, leads);
}

// Shift_JIS pairs to EUC-JP (form 0xFF) or JIS (form 0x7F, the top bits cleared): the
// high byte at each lead byte, the low byte at each trail byte, the other bytes of v
// kept. b and t hold the pair's lead and trail byte at both places, so the 16-bit
// arithmetic is made one byte at a time: the low byte is t + adj, and its carry goes
// into the high byte, b * 2 - base / 256.
[[gnu::always_inline]] inline __m256i SjisToEuc(__m256i v, __m256i b, __m256i t, __m256i leads, __m256i trails,
                                                unsigned char form) {
    const __m256i t7F = AtLeast(t, 0x7F), t9F = AtLeast(t, 0x9F), tFE = AtLeast(t, 0xFE);
    const __m256i lo = _mm256_add_epi8(t, _mm256_blendv_epi8(_mm256_add_epi8(Set(0x61), t7F), Set(0x02), t9F));
    const __m256i base = _mm256_blendv_epi8(Set(0x61), Set(0xE1), AtLeast(b, 0xA0));
    const __m256i hi = _mm256_sub_epi8(_mm256_sub_epi8(_mm256_sub_epi8(_mm256_add_epi8(b, b), base), t9F), tFE);
    // Codes from 0xF09F up become the geta mark.
    const __m256i geta = _mm256_or_si256(AtLeast(b, 0xF1), _mm256_and_si256(Eq(b, 0xF0), t9F));
    const __m256i hiOut = _mm256_and_si256(_mm256_blendv_epi8(hi, Set(kEucGeta >> 8), geta), Set(form));
    const __m256i loOut = _mm256_and_si256(_mm256_blendv_epi8(lo, Set(kEucGeta & 0xFF), geta), Set(form));
    return _mm256_blendv_epi8(_mm256_blendv_epi8(v, loOut, trails), hiOut, leads);
}

} // namespace velto::detail::avx2
