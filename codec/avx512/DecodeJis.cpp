// The Network format's 64-byte decoding loop. Its text changes mode every few
// characters, so a block is decoded whole, whatever the changes in it: each byte's
// mode follows from the escape sequences before it, kanji bytes pair up within their
// runs, and the escape sequences are packed out of the output. Blocks follow each
// other at a fixed stride, so the next one need not wait for this one: a pair, a CR LF
// or an escape sequence may run over into the next block, which takes its rest.
// A block stops short at the first step it cannot take that way (another escape
// sequence, a NUL, a line break that grows or lies in kanji mode, a kanji byte outside
// 0x21-0x7E, a pair that would take an ESC); a line break or NUL there is taken at
// once, anything else goes back to the caller's steps. When the loop ends inside a
// pair, CR LF or escape sequence, it hands back the step that began it.
#include "codec/avx512/Kernels.h"

#if defined(VELTO_CODEC_X86_KERNELS)
#include "codec/avx512/Begin.h"
#include "codec/avx512/PairArithmetic.h"
#include "codec/avx512/Vectors.h"

namespace velto::detail::avx512 {

namespace {

// Bit k set where kanji mode is in force at byte k of a block entered in `mode`, with
// sequences to kanji and to ASCII beginning at the bits of toKanji and toAscii, each
// in force from its ESC on. Encoders write a sequence only where the mode changes, so
// the two kinds alternate and the kanji runs are the differences of their places,
// made in one subtraction. A repeated sequence makes the lowest of them come out in
// the wrong mode, so the check finds it, and then the runs are laid one at a time.
[[gnu::always_inline]] inline std::uint64_t ModeBits(std::uint64_t toKanji, std::uint64_t toAscii, std::uint64_t mode) {
    const std::uint64_t runs = toAscii - toKanji - mode;
    if ((runs & toKanji) == toKanji && (runs & toAscii) == 0)
        return runs;
    std::uint64_t kanji = mode ? ~std::uint64_t{0} : 0;
    for (std::uint64_t changes = toKanji | toAscii; changes != 0; changes &= changes - 1) {
        const int at = __builtin_ctzll(changes);
        const std::uint64_t from = ~std::uint64_t{0} << at;
        kanji = (kanji & ~from) | (((toKanji >> at) & 1u) ? from : 0);
    }
    return kanji;
}

} // namespace

BlockProgress DecodeJisBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                              std::ptrdiff_t i, std::ptrdiff_t w, JisMode& modeInOut) {
    if (modeInOut != JisMode::kAscii && modeInOut != JisMode::kKanji)
        return {i, w};
    std::uint64_t mode = static_cast<std::uint64_t>(modeInOut);
    std::uint64_t carry = 0; // byte 0 is the trail byte of a pair begun in the block before
    std::uint64_t pendingCr = 0; // byte 0 is the LF of a CR LF begun in the block before
    std::uint64_t spill = 0; // the first bytes are the rest of an escape sequence begun before
    int spillBack = 0; // how far back that sequence began (it sets the mode again)
    // A block reads the two bytes after it (an escape sequence's last bytes) and the
    // one before it, and writes at most 64 bytes.
    while (i + kBlock64 + 2 <= length && w + kBlock64 <= stop) {
        const unsigned char* p = src + i;
        const __m512i v = _mm512_loadu_si512(p);
        const __m512i next = _mm512_loadu_si512(p + 1);
        const __m512i next2 = _mm512_loadu_si512(p + 2);
        const std::uint64_t esc = Eq(v, kEsc);
        // IsToKanji and IsToAscii of codec/Jis.h on 64 bytes.
        const std::uint64_t toKanji = esc & Eq(next, '$') & (Eq(next2, 'B') | Eq(next2, '@'));
        const std::uint64_t toAscii = esc & Eq(next, '(') & (Eq(next2, 'B') | Eq(next2, 'J'));
        const std::uint64_t known = toKanji | toAscii;
        const std::uint64_t sequences = known | (known << 1) | (known << 2) | spill;

        const std::uint64_t kanji = ModeBits(toKanji, toAscii, mode);
        const std::uint64_t kanjiBytes = kanji & ~sequences;
        const std::uint64_t asciiBytes = ~kanji & ~sequences;
        const std::uint64_t pairBytes = kanjiBytes & InRange(v, 0x21, 0x7E);
        const std::uint64_t leads = PairLeads(kanjiBytes, carry);
        const std::uint64_t trails = (leads << 1) | carry;
        const std::uint64_t cr = Eq(v, 0x0D) & asciiBytes, lf = Eq(v, 0x0A) & asciiBytes;
        const std::uint64_t stops = (esc & ~known) | Eq(v, 0x00) | (kanjiBytes & ~pairBytes) | (carry & ~pairBytes) |
                                    (leads & ~(kanjiBytes >> 1) & ~(std::uint64_t{1} << 63)) | (cr & ~Eq(next, 0x0A)) |
                                    (lf & ~((cr << 1) | pendingCr));
        // A trail byte goes with its lead; one whose lead is in the block before hands
        // that step back.
        const int first = Lowest(stops);
        const int cut = first - static_cast<int>(first < 64 ? (trails >> first) & 1u : 0);
        if (cut < 0) {
            i -= 1;
            w -= 1;
            carry = pendingCr = spill = 0;
            spillBack = 0;
            break;
        }
        if (cut > 0) {
            const std::uint64_t taken = Below(cut);
            const __m512i high = Set(0x80);
            const __m512i pairs = EucToSjis(_mm512_or_si512(v, high), _mm512_or_si512(BytesBefore(src, i, v), high),
                                            leads, trails & kanjiBytes);
            w += StorePacked(dst + w, _mm512_mask_blend_epi8(kanjiBytes, v, pairs), ~sequences & taken);
            i += cut;
            mode = (kanji >> (cut - 1)) & 1u;
            if (cut == 64) {
                carry = leads >> 63;
                pendingCr = cr >> 63;
                spillBack = (known >> 63) ? 1 : ((known >> 62) & 1u) ? 2 : 0;
                spill = spillBack == 1 ? 3u : spillBack == 2 ? 1u : 0u;
                continue;
            }
        } else {
            // Nothing taken: the step at byte 0 is a line break, a NUL or one for the caller.
            const unsigned char b = *p;
            if (b == 0x0D || b == 0x0A) {
                mode = 0; // a line break ends kanji mode as well
                dst[w] = 0x0D;
                dst[w + 1] = 0x0A;
                w += 2;
                i += b == 0x0D && p[1] == 0x0A ? 2 : 1;
            } else if (b == 0x00) {
                ++i;
            } else {
                carry = pendingCr = spill = 0;
                spillBack = 0;
                break;
            }
        }
        carry = pendingCr = spill = 0;
        spillBack = 0;
    }
    i -= static_cast<std::ptrdiff_t>(carry | pendingCr);
    w -= static_cast<std::ptrdiff_t>(carry | pendingCr);
    i -= spillBack;
    modeInOut = mode ? JisMode::kKanji : JisMode::kAscii;
    return {i, w};
}

} // namespace velto::detail::avx512

#include "codec/avx512/End.h"
#endif
