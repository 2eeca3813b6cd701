// The Network format's 32-byte loops. Its text changes mode every few characters, so
// neither loop leaves at a change: the decoder takes a run of one mode and then the
// step after it (an escape sequence between ASCII and kanji, a line break, a NUL); the
// encoder converts a whole block and writes its runs with the escape sequence before
// each. Anything else returns to the caller's steps.
#include "codec/Avx2Blocks.h"
#include "codec/Avx2Vectors.h"
#include "codec/PairArithmetic.h"

#include <cstring>

namespace velto::detail {

#if defined(VELTO_HAVE_AVX2_PATHS)

namespace {

using namespace avx2;

constexpr int kAscii = 0;
constexpr int kKanji = 1;
constexpr unsigned char kEsc = 0x1B;

VELTO_AVX2 BlockProgress JisDecode(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                                   std::ptrdiff_t i, std::ptrdiff_t w, int& mode) {
    // A run writes at most 32 bytes and the step after it 2 more, from at most 31 bytes
    // on; it reads the byte after the block (at most the terminator).
    while (i + kBlock32 <= length && w + kBlock32 <= stop) {
        const unsigned char* p = src + i;
        const __m256i v = Load(p);
        int n;
        if (mode == kKanji) {
            // Bytes 0x21-0x7E are no ESC, line break or NUL, so they pair up whatever follows.
            n = LowestOf32(~Mask(InRange(v, 0x21, 0x7E))) & ~1;
            Store(dst + w, EucPairs(_mm256_or_si256(v, Set(0x80))));
        } else if (mode == kAscii) {
            n = LowestOf32(Mask(_mm256_or_si256(Eq(v, kEsc), Eq(v, 0x00))) | CrLfStops(v, Load(p + 1)));
            Store(dst + w, v);
        } else {
            break;
        }
        i += n;
        w += n;
        if (n == kBlock32)
            continue;
        const unsigned char b = src[i];
        if (b == kEsc) {
            // Only ESC $ @, ESC $ B, ESC ( B and ESC ( J, with both bytes inside the text.
            if (i + 3 > length)
                break;
            const unsigned char b1 = src[i + 1], b2 = src[i + 2];
            if (b1 == '$' && (b2 == '@' || b2 == 'B'))
                mode = kKanji;
            else if (b1 == '(' && (b2 == 'B' || b2 == 'J'))
                mode = kAscii;
            else
                break;
            i += 3;
        } else if (b == 0x0D || b == 0x0A) {
            dst[w] = 0x0D;
            dst[w + 1] = 0x0A;
            w += 2;
            i += b == 0x0D && src[i + 1] == 0x0A ? 2 : 1;
        } else if (b == 0x00) {
            ++i;
        } else {
            break;
        }
    }
    return {i, w};
}

// Shift_JIS pairs to JIS on 32 bytes: at each lead byte the high byte of its pair, at
// each trail byte the low byte, the other bytes kept. b and t hold the pair's lead and
// trail byte at both places, so the 16-bit arithmetic is made one byte at a time: the
// low byte is t + adj, and its carry goes into the high byte, b * 2 - base / 256.
VELTO_AVX2 __m256i SjisToJis(__m256i v, __m256i b, __m256i t, __m256i leads, __m256i trails) {
    const __m256i t7F = AtLeast(t, 0x7F), t9F = AtLeast(t, 0x9F), tFE = AtLeast(t, 0xFE);
    const __m256i lo = _mm256_add_epi8(t, _mm256_blendv_epi8(_mm256_add_epi8(Set(0x61), t7F), Set(0x02), t9F));
    const __m256i base = _mm256_blendv_epi8(Set(0x61), Set(0xE1), AtLeast(b, 0xA0));
    const __m256i hi = _mm256_sub_epi8(_mm256_sub_epi8(_mm256_sub_epi8(_mm256_add_epi8(b, b), base), t9F), tFE);
    // Codes from 0xF09F up become the geta mark.
    const __m256i geta = _mm256_or_si256(AtLeast(b, 0xF1), _mm256_and_si256(Eq(b, 0xF0), t9F));
    const __m256i hiOut = _mm256_and_si256(_mm256_blendv_epi8(hi, Set(0xA2), geta), Set(0x7F));
    const __m256i loOut = _mm256_and_si256(_mm256_blendv_epi8(lo, Set(0xAE), geta), Set(0x7F));
    return _mm256_blendv_epi8(_mm256_blendv_epi8(v, loOut, trails), hiOut, leads);
}

// The escape sequence for a change of mode at byte `at` of a block, then the block's
// converted bytes from there on, `moved` bytes further on than before it.
VELTO_AVX2 void WriteChange(unsigned char* dst, std::ptrdiff_t& out, int at, int moved, std::uint32_t kanjiBytes,
                            const unsigned char* converted) {
    static constexpr unsigned char kToKanji[4] = {kEsc, '$', 'B', 0};
    static constexpr unsigned char kToAscii[4] = {kEsc, '(', 'B', 0};
    std::memcpy(dst + out + at, ((std::uint64_t{kanjiBytes} >> at) & 1u) ? kToKanji : kToAscii, 4);
    out += moved;
    Store(dst + out + at, Load(converted + (at & (kBlock32 - 1))));
}

VELTO_AVX2 BlockProgress JisEncode(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                                   std::ptrdiff_t i, std::ptrdiff_t w, int& mode) {
    // Half-width katakana are left to the caller's runs of them.
    if ((mode != kAscii && mode != kKanji) || (src[i] >= 0xA1 && src[i] <= 0xDF))
        return {i, w};
    alignas(32) unsigned char converted[2 * kBlock32] = {};
    // A block of ASCII, double-byte characters and CR LF is converted whole, and then
    // written in runs of one mode with the escape sequence before each. It writes at
    // most 32 bytes and 3 for each of up to 32 changes of mode, and its last run's
    // store 31 more (a change that is not there up to 67 past the changes); it reads
    // the byte after it (at most the terminator).
    while (i + kBlock32 <= length && w + 7 * kBlock32 <= stop) {
        const unsigned char* p = src + i;
        const __m256i v = Load(p);
        const __m256i next = Load(p + 1);
        const std::uint32_t candidates = Mask(_mm256_or_si256(InRange(v, 0x81, 0x9F), InRange(v, 0xE0, 0xFC)));
        const std::uint32_t leads = PairLeads(candidates, 0);
        const std::uint32_t trails = leads << 1;
        const std::uint32_t kanjiBytes = leads | trails;
        const std::uint32_t cr = Mask(Eq(v, 0x0D)) & ~trails, lf = Mask(Eq(v, 0x0A)) & ~trails;
        const std::uint32_t nextLf = Mask(Eq(next, 0x0A));
        // Steps of their own: half-width katakana and other bytes from 0x80 up outside
        // pairs, and lone CRs and LFs (made CR LF). No pair and no CR LF runs over the
        // block's end: the block ends before it.
        const std::uint32_t own = (Mask(v) & ~kanjiBytes) | (cr & ~nextLf) | (lf & ~(cr << 1));
        const int whole = kBlock32 - static_cast<int>((leads | cr) >> 31);
        const int ownAt = LowestOf32(own);
        const int n = ownAt < whole ? ownAt : whole;
        if (n == 0)
            break;
        const std::uint32_t taken = static_cast<std::uint32_t>((std::uint64_t{1} << n) - 1);
        // Where the mode changes: a pair after ASCII or a line break, or the other way round.
        std::uint32_t changes = (kanjiBytes ^ ((kanjiBytes << 1) | static_cast<std::uint32_t>(mode))) & taken;
        const __m256i leadBytes = ByteMask(leads), trailBytes = ByteMask(trails);
        const __m256i b = _mm256_blendv_epi8(v, ShiftUp1(v), trailBytes);
        const __m256i t = _mm256_blendv_epi8(next, v, trailBytes);
        const __m256i conv = SjisToJis(v, b, t, leadBytes, trailBytes);
        _mm256_store_si256(reinterpret_cast<__m256i*>(converted), conv);
        Store(dst + w, conv);
        std::ptrdiff_t out = w;
        // The first changes without a branch (most blocks have no more than three): one
        // that is not there writes past the block's output, which the next block or
        // step writes over, and moves nothing.
        for (int k = 0; k < 3; ++k) {
            const int at = LowestOf32(changes);
            changes &= changes - 1;
            WriteChange(dst, out, at, at < kBlock32 ? 3 : 0, kanjiBytes, converted);
        }
        while (changes != 0) {
            const int at = __builtin_ctz(changes);
            changes &= changes - 1;
            WriteChange(dst, out, at, 3, kanjiBytes, converted);
        }
        mode = static_cast<int>((kanjiBytes >> (n - 1)) & 1u);
        w = out + n;
        i += n;
    }
    return {i, w};
}

} // namespace

__attribute__((target("avx2"))) BlockProgress JisDecodeBlocksAvx2(const unsigned char* src, unsigned char* dst,
                                                                 std::ptrdiff_t length, std::ptrdiff_t stop, std::ptrdiff_t i,
                                                                 std::ptrdiff_t w, int& mode) {
    return JisDecode(src, dst, length, stop, i, w, mode);
}

__attribute__((target("avx2"))) BlockProgress JisEncodeBlocksAvx2(const unsigned char* src, unsigned char* dst,
                                                                 std::ptrdiff_t length, std::ptrdiff_t stop, std::ptrdiff_t i,
                                                                 std::ptrdiff_t w, int& mode) {
    return JisEncode(src, dst, length, stop, i, w, mode);
}

#else

BlockProgress JisDecodeBlocksAvx2(const unsigned char*, unsigned char*, std::ptrdiff_t, std::ptrdiff_t, std::ptrdiff_t i,
                                  std::ptrdiff_t w, int&) {
    return {i, w};
}
BlockProgress JisEncodeBlocksAvx2(const unsigned char*, unsigned char*, std::ptrdiff_t, std::ptrdiff_t, std::ptrdiff_t i,
                                  std::ptrdiff_t w, int&) {
    return {i, w};
}

#endif

} // namespace velto::detail
