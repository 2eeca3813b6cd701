#pragma once
// 16-byte blocks for the converters' fast paths: byte-class masks and the pair
// arithmetic on eight pairs at once. Every function reads exactly 16 source bytes
// and writes exactly 16 destination bytes; callers check both bounds first.
// Without SSE2 (or in the plain build) the same results come from plain loops.
#include "codec/Kernels.h"
#include "codec/PairArithmetic.h"
#include <array>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__) && !defined(VELTO_CODEC_PLAIN)
#define VELTO_CODEC_SSE2 1
#include <emmintrin.h>
#endif

namespace velto::detail {

inline constexpr int kBlock = 16;

[[gnu::always_inline]] inline int LowestBit(unsigned mask) { return __builtin_ctz(mask); }
[[gnu::always_inline]] inline int HighestBit(unsigned mask) { return 31 - __builtin_clz(mask); }
// Set bits of a 16-bit mask, in a few register steps: without POPCNT in the baseline
// target the builtin becomes a library call per block.
[[gnu::always_inline]] inline int BitCount16(unsigned mask) {
    mask -= (mask >> 1) & 0x5555u;
    mask = (mask & 0x3333u) + ((mask >> 2) & 0x3333u);
    mask = (mask + (mask >> 4)) & 0x0F0Fu;
    return static_cast<int>((mask + (mask >> 8)) & 0x1Fu);
}

// Number of leading pairs (0 to 8) whose lead byte's bit is set in mask.
[[gnu::always_inline]] inline int LeadingPairs(unsigned mask) {
    const unsigned missing = ~mask & 0x5555u;
    return missing ? LowestBit(missing) / 2 : 8;
}
// Number of leading bytes (0 to 16) whose bit is set in mask.
[[gnu::always_inline]] inline int LeadingBytes(unsigned mask) {
    const unsigned missing = ~mask & 0xFFFFu;
    return missing ? LowestBit(missing) : 16;
}

#if defined(VELTO_CODEC_SSE2)

// kSplitMasks[k]: 0xFF in the bytes before k, and in byte k, for k from 0 to 16.
struct SplitMask {
    alignas(16) std::uint8_t before[16];
    alignas(16) std::uint8_t at[16];
};
constexpr std::array<SplitMask, 17> MakeSplitMasks() {
    std::array<SplitMask, 17> table{};
    for (unsigned k = 0; k <= 16; ++k)
        for (unsigned j = 0; j < 16; ++j) {
            table[k].before[j] = j < k ? 0xFF : 0;
            table[k].at[j] = j == k ? 0xFF : 0;
        }
    return table;
}
inline constexpr auto kSplitMasks = MakeSplitMasks();

[[gnu::always_inline]] inline __m128i Load(const unsigned char* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}
[[gnu::always_inline]] inline void Store(unsigned char* p, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
}
[[gnu::always_inline]] inline unsigned Mask(__m128i v) { return static_cast<unsigned>(_mm_movemask_epi8(v)); }
[[gnu::always_inline]] inline __m128i Eq(__m128i v, unsigned char c) {
    return _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(c)));
}
[[gnu::always_inline]] inline __m128i InRange(__m128i v, unsigned char lo, unsigned char hi) {
    const __m128i x = _mm_sub_epi8(v, _mm_set1_epi8(static_cast<char>(lo)));
    return _mm_cmpeq_epi8(_mm_min_epu8(x, _mm_set1_epi8(static_cast<char>(hi - lo))), x);
}

[[gnu::always_inline]] inline unsigned MaskEq(const unsigned char* p, unsigned char a, unsigned char b,
                                              unsigned char c) {
    const __m128i v = Load(p);
    return Mask(_mm_or_si128(_mm_or_si128(Eq(v, a), Eq(v, b)), Eq(v, c)));
}
[[gnu::always_inline]] inline unsigned MaskEq(const unsigned char* p, unsigned char a, unsigned char b, unsigned char c,
                                              unsigned char d) {
    const __m128i v = Load(p);
    return Mask(_mm_or_si128(_mm_or_si128(Eq(v, a), Eq(v, b)), _mm_or_si128(Eq(v, c), Eq(v, d))));
}
[[gnu::always_inline]] inline unsigned MaskRange(const unsigned char* p, unsigned char lo, unsigned char hi) {
    return Mask(InRange(Load(p), lo, hi));
}
[[gnu::always_inline]] inline unsigned MaskHigh(const unsigned char* p) { return Mask(Load(p)); }
// IsSjisLeadByte for 16 bytes: bit k set where byte k may begin a Shift_JIS pair.
[[gnu::always_inline]] inline unsigned SjisLeadBytes(__m128i v) {
    return Mask(_mm_or_si128(InRange(v, 0x81, 0x9F), InRange(v, 0xE0, 0xFC)));
}
[[gnu::always_inline]] inline unsigned MaskSjisLead(const unsigned char* p) { return SjisLeadBytes(Load(p)); }
// IsSjisTrailByte for 16 bytes.
[[gnu::always_inline]] inline unsigned MaskSjisTrail(const unsigned char* p) {
    const __m128i v = Load(p);
    return Mask(_mm_andnot_si128(Eq(v, 0x7F), InRange(v, 0x40, 0xFC)));
}
[[gnu::always_inline]] inline void Copy16(unsigned char* dst, const unsigned char* src) { Store(dst, Load(src)); }
[[gnu::always_inline]] inline void Or16(unsigned char* dst, const unsigned char* src, unsigned char bits) {
    Store(dst, _mm_or_si128(Load(src), _mm_set1_epi8(static_cast<char>(bits))));
}
[[gnu::always_inline]] inline void And16(unsigned char* dst, const unsigned char* src, unsigned char bits) {
    Store(dst, _mm_and_si128(Load(src), _mm_set1_epi8(static_cast<char>(bits))));
}

// Bytes of each 16-bit lane swapped: the pair arithmetic's high byte goes first.
[[gnu::always_inline]] inline __m128i SwapLaneBytes(__m128i v) {
    return _mm_or_si128(_mm_srli_epi16(v, 8), _mm_slli_epi16(v, 8));
}

// Eight Shift_JIS pairs to EUC form, then ANDed with keep (0xFFFF for EUC, 0x7F7F for JIS).
[[gnu::always_inline]] inline __m128i SjisPairsOf(__m128i v, std::uint16_t keep) {
    const __m128i b = _mm_and_si128(v, _mm_set1_epi16(0x00FF));
    const __m128i t = _mm_srli_epi16(v, 8);
    const __m128i code = _mm_or_si128(_mm_slli_epi16(b, 8), t);
    const __m128i sign = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i geta =
        _mm_cmpgt_epi16(_mm_xor_si128(code, sign), _mm_set1_epi16(static_cast<short>(0xF09E ^ 0x8000)));
    const __m128i base =
        _mm_add_epi16(_mm_set1_epi16(0x6100), _mm_and_si128(_mm_cmpgt_epi16(b, _mm_set1_epi16(0x9F)), sign));
    const __m128i adj = _mm_add_epi16(_mm_add_epi16(_mm_set1_epi16(0x61), _mm_cmpgt_epi16(t, _mm_set1_epi16(0x7E))),
                                      _mm_and_si128(_mm_cmpgt_epi16(t, _mm_set1_epi16(0x9E)), _mm_set1_epi16(0xA2)));
    const __m128i value = _mm_add_epi16(_mm_sub_epi16(_mm_slli_epi16(b, 9), base), _mm_add_epi16(t, adj));
    const __m128i out =
        _mm_or_si128(_mm_and_si128(geta, _mm_set1_epi16(static_cast<short>(kEucGeta))), _mm_andnot_si128(geta, value));
    return _mm_and_si128(SwapLaneBytes(out), _mm_set1_epi16(static_cast<short>(keep)));
}
[[gnu::always_inline]] inline void SjisPairs16(unsigned char* dst, const unsigned char* src, std::uint16_t keep) {
    Store(dst, SjisPairsOf(Load(src), keep));
}

// Sixteen half-width katakana to EUC-JP: each byte behind 0x8E, 32 bytes written.
[[gnu::always_inline]] inline void KanaToEuc32(unsigned char* dst, const unsigned char* src) {
    const __m128i v = Load(src);
    const __m128i ss2 = _mm_set1_epi8(static_cast<char>(0x8E));
    Store(dst, _mm_unpacklo_epi8(ss2, v));
    Store(dst + kBlock, _mm_unpackhi_epi8(ss2, v));
}

// Sixteen EUC-JP half-width katakana (0x8E and a byte in 0xA1-0xDF, 32 bytes) to
// their 16 bytes; false, writing nothing, when the 32 bytes are not all such pairs.
[[gnu::always_inline]] inline bool EucKana32(unsigned char* dst, const unsigned char* src) {
    const __m128i a = Load(src), b = Load(src + kBlock);
    const __m128i ss2 = _mm_set1_epi16(static_cast<short>(0x008E));
    const __m128i low = _mm_set1_epi16(0x00FF);
    const unsigned leads =
        Mask(_mm_cmpeq_epi16(_mm_and_si128(a, low), ss2)) & Mask(_mm_cmpeq_epi16(_mm_and_si128(b, low), ss2));
    const unsigned kana = Mask(InRange(a, 0xA1, 0xDF)) & Mask(InRange(b, 0xA1, 0xDF)) & 0xAAAAu;
    if (leads != 0xFFFFu || kana != 0xAAAAu)
        return false;
    Store(dst, _mm_packus_epi16(_mm_srli_epi16(a, 8), _mm_srli_epi16(b, 8)));
    return true;
}

// 0xFF in byte k where bit k of mask is set.
[[gnu::always_inline]] inline __m128i ByteMask(unsigned mask) {
    const __m128i bits = _mm_set1_epi64x(static_cast<long long>(0x8040201008040201ULL));
    const __m128i spread = _mm_set_epi64x(static_cast<long long>(((mask >> 8) & 0xFF) * 0x0101010101010101ULL),
                                          static_cast<long long>((mask & 0xFF) * 0x0101010101010101ULL));
    return _mm_cmpeq_epi8(_mm_and_si128(spread, bits), bits);
}
[[gnu::always_inline]] inline __m128i Select(__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// EUC-form pairs to Shift_JIS on 16 bytes: bytes in leads give the high byte of their
// pair, bytes in trails the low byte (prev holds the byte before each), the rest are
// kept. Every trail byte must be at least 0xA1, so no borrow occurs.
[[gnu::always_inline]] inline __m128i EucToSjis(__m128i v, __m128i prev, __m128i leads, __m128i trails) {
    const __m128i one = _mm_set1_epi8(1);
    const __m128i half = _mm_and_si128(_mm_srli_epi16(_mm_sub_epi8(v, one), 1), _mm_set1_epi8(0x7F));
    const __m128i far = _mm_cmpeq_epi8(_mm_max_epu8(v, _mm_set1_epi8(static_cast<char>(0xDF))), v);
    const __m128i hi = _mm_add_epi8(half, _mm_add_epi8(_mm_set1_epi8(0x31), _mm_and_si128(far, _mm_set1_epi8(0x40))));
    const __m128i leadEven = _mm_cmpeq_epi8(_mm_and_si128(prev, one), _mm_setzero_si128());
    const __m128i trailHigh = _mm_cmpeq_epi8(_mm_max_epu8(v, _mm_set1_epi8(static_cast<char>(0xE0))), v);
    const __m128i adj = Select(leadEven, _mm_set1_epi8(2), _mm_add_epi8(_mm_set1_epi8(0x61), trailHigh));
    const __m128i lo = _mm_sub_epi8(v, adj);
    return Select(leads, hi, Select(trails, lo, v));
}

// Eight EUC-form pairs (after ORing every byte with orBits) to Shift_JIS.
[[gnu::always_inline]] inline void EucPairs16(unsigned char* dst, const unsigned char* src, unsigned char orBits) {
    const __m128i v = _mm_or_si128(Load(src), _mm_set1_epi8(static_cast<char>(orBits)));
    const __m128i leads = _mm_set1_epi16(0x00FF);
    // Each trail byte's lead is the low byte of its lane.
    Store(dst, EucToSjis(v, _mm_slli_epi16(v, 8), leads, _mm_andnot_si128(leads, _mm_set1_epi8(-1))));
}

// How many of the 16 bytes (taken step by step from the first) are whole steps that
// are plain bytes in `plain` or pairs beginning at a byte in `leadable` with a second
// byte in `trailable`; pairs whose second byte lies beyond the block are left out.
[[gnu::always_inline]] inline int MixedSteps(unsigned plain, unsigned leads, unsigned trailable) {
    const unsigned trails = leads << 1;
    const unsigned good = (plain & ~trails) | leads | (trails & trailable);
    int n = LeadingBytes(good & 0xFFFFu);
    if (n > 0 && ((leads >> (n - 1)) & 1))
        --n;
    return n;
}

// A block of EUC-JP with ASCII and pairs (both bytes 0xA1-0xFE) mixed: converts it
// and returns the bytes converted, 0 when the first step is none of these.
[[gnu::always_inline]] inline int EucMixedBlock(unsigned char* dst, const unsigned char* p) {
    const __m128i v = Load(p);
    const unsigned high = Mask(InRange(v, 0xA1, 0xFE));
    const unsigned plain = ~(Mask(v) | Mask(_mm_or_si128(_mm_or_si128(Eq(v, 0), Eq(v, 0x0D)), Eq(v, 0x0A)))) & 0xFFFFu;
    const unsigned leads = PairLeads(high, 0u) & 0xFFFFu;
    const int n = MixedSteps(plain, leads, high);
    if (n == 0)
        return 0;
    // No borrow occurs since every trail byte is at least 0xA1.
    Store(dst, EucToSjis(v, _mm_slli_si128(v, 1), ByteMask(leads), ByteMask((leads << 1) & 0xFFFFu)));
    return n;
}

// A block of working text with ASCII and double-byte characters mixed, to EUC-JP:
// converts it and returns the bytes converted, 0 when the first step is neither. A
// character that is lost (its lead byte from 0xF0) is left to a step of its own.
[[gnu::always_inline]] inline int SjisMixedBlock(unsigned char* dst, const unsigned char* p) {
    const __m128i v = Load(p);
    const unsigned candidates = SjisLeadBytes(v);
    const unsigned plain = ~(Mask(v) | Mask(_mm_or_si128(Eq(v, 0x0D), Eq(v, 0x0A)))) & 0xFFFFu;
    const unsigned leads = PairLeads(candidates, 0u) & 0xFFFFu;
    const unsigned kept = leads & ~Mask(InRange(v, 0xF0, 0xFC));
    const int n = MixedSteps(plain, kept, Mask(_mm_andnot_si128(Eq(v, 0x7F), InRange(v, 0x40, 0xFC))));
    if (n == 0)
        return 0;
    const __m128i even = SjisPairsOf(v, 0xFFFF);
    const __m128i odd = _mm_slli_si128(SjisPairsOf(_mm_srli_si128(v, 1), 0xFFFF), 1);
    const unsigned evenLeads = leads & 0x5555u, oddLeads = leads & 0xAAAAu;
    Store(dst, Select(ByteMask(evenLeads | evenLeads << 1), even,
                      Select(ByteMask((oddLeads | oddLeads << 1) & 0xFFFFu), odd, v)));
    return n;
}

// Where a copy of the 16 bytes at p must stop when CR LF is copied as it is: at a
// lone CR or LF, and at a CR in the last place, whose LF lies in the next block.
// Reads p[16] too. A CR LF whose CR was in the previous block cannot occur, because
// callers start a block only where a step starts, so an LF in the first place is lone.
[[gnu::always_inline]] inline unsigned CrLfStopMask(const unsigned char* p) {
    const __m128i v = Load(p);
    const unsigned cr = Mask(Eq(v, 0x0D));
    const unsigned lf = Mask(Eq(v, 0x0A));
    const unsigned nextLf = Mask(Eq(Load(p + 1), 0x0A));
    return (cr & (~nextLf | 0x8000u)) | (lf & ~(cr << 1));
}

// The steady-state blocks below advance a whole block of source at a time, whatever
// its content, so the next load never waits for this block's masks. A pair may run
// over the end of a block: the next block starts on its second byte (the carry).

// Line breaks among the 16 bytes at p that change the length when made CR LF: a lone
// CR or LF (one byte in, two out). A CR LF is copied as it is, also when it runs over
// into the next block: crBefore says that the byte before the block is a CR that took
// the first byte as its LF, and `pending` that the last byte is such a CR. Bytes in
// `taken` (second bytes of pairs) are no line breaks. Reads p[16], at most the terminator.
struct BlockBreaks {
    unsigned grow;
    unsigned pending;
};
[[gnu::always_inline]] inline BlockBreaks GrowingBreaks(__m128i v, const unsigned char* p, unsigned taken,
                                                        unsigned crBefore) {
    const unsigned cr = Mask(Eq(v, 0x0D)) & ~taken;
    const unsigned lf = Mask(Eq(v, 0x0A)) & ~taken;
    const unsigned nextLf = Mask(Eq(Load(p + 1), 0x0A));
    const unsigned crLf = cr & nextLf;
    return {(cr & ~nextLf) | (lf & ~((crLf << 1) | crBefore)), crLf >> 15};
}

// 1 when mask (16 bits) is not 0, without a branch.
[[gnu::always_inline]] inline unsigned AnyBit(unsigned mask) { return (mask + 0xFFFFu) >> 16; }

// Stores the 16 converted bytes with a CR LF in place of the byte at k (k = 16: none),
// 17 bytes in all.
[[gnu::always_inline]] inline void StoreWithCrLfAt(unsigned char* dst, __m128i conv, int k) {
    const __m128i before =
        _mm_load_si128(reinterpret_cast<const __m128i*>(kSplitMasks[static_cast<unsigned>(k)].before));
    const __m128i at = _mm_load_si128(reinterpret_cast<const __m128i*>(kSplitMasks[static_cast<unsigned>(k)].at));
    const __m128i withLf = _mm_or_si128(_mm_andnot_si128(at, conv), _mm_and_si128(at, _mm_set1_epi8(0x0A)));
    Store(dst + 1, withLf);
    const __m128i after = _mm_andnot_si128(_mm_or_si128(before, at), _mm_slli_si128(withLf, 1));
    Store(dst, _mm_or_si128(_mm_or_si128(_mm_and_si128(before, conv), _mm_and_si128(at, _mm_set1_epi8(0x0D))), after));
}

#else

template <class Pred>
[[gnu::always_inline]] inline unsigned MaskOf(const unsigned char* p, Pred pred) {
    unsigned m = 0;
    for (int k = 0; k < kBlock; ++k)
        m |= pred(p[k]) ? 1u << k : 0u;
    return m;
}
[[gnu::always_inline]] inline unsigned MaskEq(const unsigned char* p, unsigned char a, unsigned char b,
                                              unsigned char c) {
    return MaskOf(p, [=](unsigned char x) { return x == a || x == b || x == c; });
}
[[gnu::always_inline]] inline unsigned MaskEq(const unsigned char* p, unsigned char a, unsigned char b, unsigned char c,
                                              unsigned char d) {
    return MaskOf(p, [=](unsigned char x) { return x == a || x == b || x == c || x == d; });
}
[[gnu::always_inline]] inline unsigned MaskRange(const unsigned char* p, unsigned char lo, unsigned char hi) {
    return MaskOf(p, [=](unsigned char x) { return x >= lo && x <= hi; });
}
[[gnu::always_inline]] inline unsigned MaskHigh(const unsigned char* p) { return MaskRange(p, 0x80, 0xFF); }
[[gnu::always_inline]] inline unsigned MaskSjisLead(const unsigned char* p) {
    return MaskOf(p, [](unsigned char x) { return IsSjisLeadByte(x); });
}
[[gnu::always_inline]] inline unsigned MaskSjisTrail(const unsigned char* p) {
    return MaskOf(p, [](unsigned char x) { return IsSjisTrailByte(x); });
}
[[gnu::always_inline]] inline void Copy16(unsigned char* dst, const unsigned char* src) {
    std::memcpy(dst, src, kBlock);
}
[[gnu::always_inline]] inline void Or16(unsigned char* dst, const unsigned char* src, unsigned char bits) {
    for (int k = 0; k < kBlock; ++k)
        dst[k] = static_cast<unsigned char>(src[k] | bits);
}
[[gnu::always_inline]] inline void And16(unsigned char* dst, const unsigned char* src, unsigned char bits) {
    for (int k = 0; k < kBlock; ++k)
        dst[k] = static_cast<unsigned char>(src[k] & bits);
}
[[gnu::always_inline]] inline void EucPairs16(unsigned char* dst, const unsigned char* src, unsigned char orBits) {
    for (int k = 0; k < kBlock; k += 2) {
        const std::uint16_t v = EucPairToSjis(src[k] | orBits, src[k + 1] | orBits);
        dst[k] = static_cast<unsigned char>(v >> 8);
        dst[k + 1] = static_cast<unsigned char>(v);
    }
}
[[gnu::always_inline]] inline void SjisPairs16(unsigned char* dst, const unsigned char* src, std::uint16_t keep) {
    for (int k = 0; k < kBlock; k += 2) {
        const std::uint16_t v = SjisPairToEuc(src[k], src[k + 1]) & keep;
        dst[k] = static_cast<unsigned char>(v >> 8);
        dst[k + 1] = static_cast<unsigned char>(v);
    }
}

[[gnu::always_inline]] inline void KanaToEuc32(unsigned char* dst, const unsigned char* src) {
    for (int k = 0; k < kBlock; ++k) {
        dst[2 * k] = 0x8E;
        dst[2 * k + 1] = src[k];
    }
}
[[gnu::always_inline]] inline bool EucKana32(unsigned char*, const unsigned char*) { return false; }
[[gnu::always_inline]] inline int EucMixedBlock(unsigned char*, const unsigned char*) { return 0; }
[[gnu::always_inline]] inline int SjisMixedBlock(unsigned char*, const unsigned char*) { return 0; }
[[gnu::always_inline]] inline unsigned CrLfStopMask(const unsigned char* p) {
    unsigned m = 0;
    for (int k = 0; k < kBlock; ++k) {
        const bool loneCr = p[k] == 0x0D && (p[k + 1] != 0x0A || k == kBlock - 1);
        const bool loneLf = p[k] == 0x0A && (k == 0 || p[k - 1] != 0x0D);
        m |= loneCr || loneLf ? 1u << k : 0u;
    }
    return m;
}

#endif

} // namespace velto::detail
