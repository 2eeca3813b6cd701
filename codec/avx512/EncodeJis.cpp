// The Network format's 64-byte encoding loop. Blocks follow each other at a fixed stride, so the next
// one need not wait for this one: a pair or a CR LF may run over into the next block,
// which takes its rest; when the loop ends there, it hands back the step that began it.
#include "codec/avx512/Kernels.h"

#if defined(VELTO_CODEC_X86_KERNELS)
#include "codec/avx512/Begin.h"
#include "codec/avx512/PairArithmetic.h"
#include "codec/avx512/Vectors.h"

namespace velto::detail::avx512 {

namespace {

// The escape sequence for a change of mode at byte `at` of a block, then the block's
// converted bytes from there on, `moved` bytes further on than before it.
[[gnu::always_inline]] inline void WriteChange(unsigned char* dst, std::ptrdiff_t& out, int at, int moved,
                                               std::uint64_t kanjiBytes, __m512i converted) {
    std::memcpy(dst + out + at, at < 64 && ((kanjiBytes >> at) & 1u) ? kToKanji : kToAscii, 4);
    out += moved;
    Store(dst + out + at, From(converted, at));
}

} // namespace

// A block of ASCII, double-byte characters and CR LF is converted whole and written in
// runs of one mode with the escape sequence before each; it stops short at half-width
// katakana, lead bytes without a trail byte and lone CRs and LFs (made CR LF), which go
// to the caller's steps.
BlockProgress EncodeJisBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                              std::ptrdiff_t i, std::ptrdiff_t w, JisMode& modeInOut) {
    if (modeInOut != JisMode::kAscii && modeInOut != JisMode::kKanji)
        return {i, w};
    std::uint64_t mode = static_cast<std::uint64_t>(modeInOut); // 1: the byte before was in a pair
    std::uint64_t carry = 0; // byte 0 is the trail byte of a pair begun in the block before
    std::uint64_t pendingCr = 0; // byte 0 is the LF of a CR LF begun in the block before
    // A block reads the byte after it (at most the terminator). It writes 64 bytes and
    // 3 for each of up to 43 changes of mode, and its last run's store 63 more (a change
    // that is not there up to 67 past the changes).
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
        Store(dst + w, converted);
        std::ptrdiff_t out = w;
        // The first changes without a branch (most blocks have no more than four): one
        // that is not there writes past the block's output, which the next block or
        // step writes over, and moves nothing.
        for (int k = 0; k < 4; ++k) {
            const int at = Lowest(changes);
            changes &= changes - 1;
            WriteChange(dst, out, at, at < 64 ? kEscapeLength : 0, kanjiBytes, converted);
        }
        while (changes != 0) {
            const int at = __builtin_ctzll(changes);
            changes &= changes - 1;
            WriteChange(dst, out, at, kEscapeLength, kanjiBytes, converted);
        }
        w = out + cut;
        i += cut;
        mode = (kanjiBytes >> (cut - 1)) & 1u;
        if (cut < 64) {
            carry = pendingCr = 0;
            break; // the next step is one for the caller
        }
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
