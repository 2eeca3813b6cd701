#pragma once
// The kanji pair arithmetic of codec/PairArithmetic.h on 64 bytes at once, a byte at a
// time: each byte of a pair gives its own byte of the result, so pairs may begin at any
// place of the block. Compiled for AVX-512 only (after codec/avx512/Begin.h).
#include "codec/avx512/Vectors.h"

namespace velto::detail::avx512 {

// IsSjisLeadByte and the bytes that are no trail byte (IsSjisTrailByte false) for 64
// bytes. One table lookup by the low 7 bits gives each byte's classes for both values
// of its top bit (bit 7: a lead byte when the top bit is set; bit 6: no trail byte when
// it is set; bit 5: no trail byte when it is clear), so the encoders' loops pay little
// for the second class.
struct SjisClasses {
    std::uint64_t leadClass;
    std::uint64_t notTrail; // bit k: byte k is no trail byte
};
inline constexpr auto kSjisClassTable = [] {
    struct {
        alignas(64) unsigned char bytes[128];
    } table{};
    for (unsigned y = 0; y < 128; ++y)
        table.bytes[y] =
            static_cast<unsigned char>((IsSjisLeadByte(0x80 | y) ? 0x80 : 0) | (IsSjisTrailByte(0x80 | y) ? 0 : 0x40) |
                                       (IsSjisTrailByte(y) ? 0 : 0x20));
    return table;
}();
[[gnu::always_inline]] inline SjisClasses ClassesOf(__m512i v) {
    const __m512i low = _mm512_load_si512(kSjisClassTable.bytes);
    const __m512i high = _mm512_load_si512(kSjisClassTable.bytes + 64);
    const __m512i classes = _mm512_permutex2var_epi8(low, v, high);
    // Bit 7 of each: the top bit of v chooses bit 6 (shifted up by 1) or bit 5 (by 2).
    const __m512i notTrail =
        _mm512_ternarylogic_epi32(v, _mm512_slli_epi16(classes, 1), _mm512_slli_epi16(classes, 2), 0xCA);
    return {_mm512_movepi8_mask(_mm512_and_si512(v, classes)), _mm512_movepi8_mask(notTrail)};
}

// EUC-form pairs (lead byte, then trail byte; every byte at least 0xA1, so no borrow
// occurs) to Shift_JIS: the high byte at each lead in leads, the low byte at each trail
// in trails (prev holds the byte before each), the other bytes of v kept.
[[gnu::always_inline]] inline __m512i EucToSjis(__m512i v, __m512i prev, std::uint64_t leads, std::uint64_t trails) {
    const __m512i half = _mm512_and_si512(_mm512_srli_epi16(_mm512_sub_epi8(v, Set(1)), 1), Set(0x7F));
    const __m512i hi = _mm512_add_epi8(half, _mm512_mask_blend_epi8(AtLeast(v, 0xDF), Set(0x31), Set(0x71)));
    const std::uint64_t leadEven = _mm512_testn_epi8_mask(prev, Set(1));
    const __m512i adjOdd = _mm512_mask_blend_epi8(AtLeast(v, 0xE0), Set(0x61), Set(0x60));
    const __m512i lo = _mm512_sub_epi8(v, _mm512_mask_blend_epi8(leadEven, adjOdd, Set(0x02)));
    return _mm512_mask_blend_epi8(leads, _mm512_mask_blend_epi8(trails, v, lo), hi);
}

// Shift_JIS pairs to EUC-JP (form 0xFF) or JIS (form 0x7F, the top bits cleared): the
// high byte at each lead in leads, the low byte at each trail in trails, the other
// bytes of v kept. b and t hold the pair's lead and trail byte at both places, so the
// 16-bit arithmetic is made one byte at a time: the low byte is t + adj, and its carry
// goes into the high byte, b * 2 - base / 256.
[[gnu::always_inline]] inline __m512i SjisToEuc(__m512i v, __m512i b, __m512i t, std::uint64_t leads,
                                                std::uint64_t trails, unsigned char form) {
    const std::uint64_t t7F = AtLeast(t, 0x7F), t9F = AtLeast(t, 0x9F), tFE = AtLeast(t, 0xFE);
    const __m512i lo =
        _mm512_add_epi8(t, _mm512_mask_blend_epi8(t9F, _mm512_mask_blend_epi8(t7F, Set(0x61), Set(0x60)), Set(0x02)));
    const __m512i base = _mm512_mask_blend_epi8(AtLeast(b, 0xA0), Set(0x61), Set(0xE1));
    __m512i hi = _mm512_sub_epi8(_mm512_add_epi8(b, b), base);
    hi = _mm512_mask_add_epi8(hi, t9F, hi, Set(1));
    hi = _mm512_mask_add_epi8(hi, tFE, hi, Set(1));
    // Codes from 0xF09F up become the geta mark.
    const std::uint64_t geta = AtLeast(b, 0xF1) | (Eq(b, 0xF0) & t9F);
    const __m512i hiOut = _mm512_and_si512(_mm512_mask_blend_epi8(geta, hi, Set(kEucGeta >> 8)), Set(form));
    const __m512i loOut = _mm512_and_si512(_mm512_mask_blend_epi8(geta, lo, Set(kEucGeta & 0xFF)), Set(form));
    return _mm512_mask_blend_epi8(leads, _mm512_mask_blend_epi8(trails, v, loOut), hiOut);
}

} // namespace velto::detail::avx512
