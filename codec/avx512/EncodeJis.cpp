// The Network format's 64-byte encoding loop. Blocks follow each other at a fixed stride, so the next
// one need not wait for this one: a pair or a CR LF may run over into the next block,
// which takes its rest; when the loop ends there, it hands back the step that began it.
#include "codec/avx512/Kernels.h"

#if defined(VELTO_CODEC_X86_KERNELS)
#include <array>

#include "codec/avx512/Begin.h"
#include "codec/avx512/PairArithmetic.h"
#include "codec/avx512/Vectors.h"

namespace velto::detail::avx512 {

namespace {

// A quarter of a block spread out for its escape sequences: each of its 16 bytes gets
// four places, the escape sequence that may go before it (ESC, '$' or '(', 'B') and its
// own byte, and the places taken are packed: those of a change of mode and its own.
constexpr std::uint64_t kEscPlaces = 0x1111111111111111ULL, kFinalPlaces = 0x4444444444444444ULL;
constexpr std::uint64_t kOwnPlaces = 0x8888888888888888ULL;

// ESC and 'B' in their places, blended in at once.
alignas(64) constexpr std::array<unsigned char, 64> kEscapeEnds = [] {
    std::array<unsigned char, 64> ends{};
    for (int s = 0; s < 64; s += 4) {
        ends[s] = kEsc;
        ends[s + 2] = 'B';
    }
    return ends;
}();

// Where each place of quarter q comes from: its own byte from the converted block, the
// escape's second byte from the block of them (the second table, from 64).
constexpr std::array<std::array<unsigned char, 64>, 4> kQuarterPlaces = [] {
    std::array<std::array<unsigned char, 64>, 4> places{};
    for (int q = 0; q < 4; ++q)
        for (int s = 0; s < 64; ++s)
            places[q][s] = static_cast<unsigned char>((s % 4 == 1 ? 64 : 0) + 16 * q + s / 4);
    return places;
}();

// Writes quarter q of the converted block at dst with the escape sequence before each
// byte whose bit is set in changes (the block's), and returns how many bytes it wrote;
// it stores 64 bytes, those past the count scratch.
[[gnu::always_inline]] inline int StoreQuarter(unsigned char* dst, int q, __m512i converted, __m512i sets,
                                               std::uint64_t changes) {
    const __m512i places = _mm512_loadu_si512(kQuarterPlaces[q].data());
    const __m512i spread =
        _mm512_mask_blend_epi8(kEscPlaces | kFinalPlaces, _mm512_permutex2var_epi8(converted, places, sets),
                               _mm512_load_si512(kEscapeEnds.data()));
    const std::uint64_t taken = kOwnPlaces | _pdep_u64((changes >> (16 * q)) & 0xFFFFu, kEscPlaces) * 7;
    return StorePacked(dst, spread, taken);
}

} // namespace

// A block of ASCII, double-byte characters and CR LF is converted whole and written
// with the escape sequence before each change of mode; it stops short at half-width
// katakana, lost lead bytes and lone CRs and LFs (made CR LF), which go to the caller's
// steps.
BlockProgress EncodeJisBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                              std::ptrdiff_t i, std::ptrdiff_t w, JisMode& modeInOut) {
    if (modeInOut != JisMode::kAscii && modeInOut != JisMode::kKanji)
        return {i, w};
    std::uint64_t mode = static_cast<std::uint64_t>(modeInOut); // 1: the byte before was in a pair
    std::uint64_t carry = 0; // byte 0 is the trail byte of a pair begun in the block before
    std::uint64_t pendingCr = 0; // byte 0 is the LF of a CR LF begun in the block before
    // A block reads the byte after it (at most the terminator) and writes up to 256
    // bytes (each byte with an escape sequence before it).
    while (i + kBlock64 <= length && w + 5 * kBlock64 <= stop) {
        const unsigned char* p = src + i;
        const __m512i v = Load(p);
        const __m512i next = Load(p + 1);
        const SjisClasses classes = ClassesOf(v);
        const std::uint64_t leads = PairLeads(classes.leadClass, carry);
        // Lost lead bytes (without a trail byte, or from 0xF0) are the steps' to count.
        const std::uint64_t unpaired =
            leads & ((classes.notTrail >> 1) | std::uint64_t{!IsSjisTrailByte(p[kBlock64])} << 63 | AtLeast(v, 0xF0));
        const std::uint64_t trails = (leads << 1) | carry;
        const std::uint64_t kanjiBytes = leads | trails;
        const std::uint64_t cr = Eq(v, kCr) & ~kanjiBytes, lf = Eq(v, kLf) & ~kanjiBytes;
        const std::uint64_t stops =
            (InRange(v, 0xA1, 0xDF) & ~kanjiBytes) | unpaired | (cr & ~Eq(next, kLf)) | (lf & ~((cr << 1) | pendingCr));
        // A trail byte goes with its lead; one whose lead is in the block before hands
        // that step back.
        const int first = Lowest(stops);
        const int cut = first - static_cast<int>(first < 64 ? (trails >> first) & 1u : 0);
        if (cut <= 0) {
            if (cut < 0) {
                i -= 1;
                w -= 1;
            }
            carry = pendingCr = 0;
            break;
        }
        const std::uint64_t taken = Below(cut);
        std::uint64_t changes = (kanjiBytes ^ ((kanjiBytes << 1) | mode)) & taken;
        const __m512i b = _mm512_mask_blend_epi8(trails, v, BytesBefore(src, i, v));
        const __m512i t = _mm512_mask_blend_epi8(trails, next, v);
        const __m512i converted = SjisToEuc(v, b, t, leads, trails, 0x7F);
        // However many changes of mode a block holds (Japanese text has from none to
        // dozens), its quarters are written without a branch; the bytes past the cut
        // are scratch, which the next block or step writes over.
        const __m512i sets = _mm512_mask_blend_epi8(kanjiBytes, Set('('), Set('$'));
        std::ptrdiff_t out = w;
        for (int q = 0; q < 4; ++q)
            out += StoreQuarter(dst + out, q, converted, sets, changes);
        w += cut + kEscapeLength * __builtin_popcountll(changes);
        mode = (kanjiBytes >> (cut - 1)) & 1u;
        if (cut < 64) {
            i += cut;
            carry = pendingCr = 0;
            break; // the next step is one for the caller
        }
        // A whole block: the next one's load need not wait for this one's masks.
        i += kBlock64;
        carry = leads >> 63;
        pendingCr = cr >> 63;
    }
    i -= static_cast<std::ptrdiff_t>(carry | pendingCr);
    w -= static_cast<std::ptrdiff_t>(carry | pendingCr);
    modeInOut = mode ? JisMode::kKanji : JisMode::kAscii;
    return {i, w};
}

} // namespace velto::detail::avx512

#include "codec/avx512/End.h"
#endif
