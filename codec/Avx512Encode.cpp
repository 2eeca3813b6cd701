// The encoders' 64-byte loops. Blocks follow each other at a fixed stride, so the next
// one need not wait for this one: a pair or a CR LF may run over into the next block,
// which takes its rest; when the loop ends there, it hands back the step that began it.
#include "codec/Avx512Blocks.h"
#include "codec/Avx512Vectors.h"

#include <cstring>

namespace velto::detail {

#if defined(VELTO_HAVE_AVX512_PATHS)

namespace {

using namespace avx512;

// Mac line breaks byte by byte: an LF after a CR goes (its CR LF is one CR), every
// other LF becomes CR.
VELTO_AVX512 BlockProgress CrEncode(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length,
                                    std::ptrdiff_t stop, std::ptrdiff_t i, std::ptrdiff_t w) {
    while (i + kBlock64 <= length && w + kBlock64 <= stop) {
        const __m512i v = Load(src + i);
        // A step never begins on the LF of a CR LF, so the byte before i is no CR
        // whose LF is at i.
        const std::uint64_t lf = Eq(v, kLf);
        const std::uint64_t gone = lf & Eq(BytesBefore(src, i, v), kCr);
        w += StorePacked(dst + w, _mm512_mask_blend_epi8(lf, v, Set(kCr)), ~gone);
        i += kBlock64;
    }
    // A CR in the last place of the last block still owns the LF after it.
    if (i > 0 && src[i - 1] == kCr && src[i] == kLf)
        ++i;
    return {i, w};
}

// Shift_JIS pairs to EUC-JP (form 0xFF) or JIS (form 0x7F, the top bits cleared): the
// high byte at each lead in leads, the low byte at each trail in trails, the other
// bytes of v kept. b and t hold the pair's lead and trail byte at both places, so the
// 16-bit arithmetic is made one byte at a time: the low byte is t + adj, and its carry
// goes into the high byte, b * 2 - base / 256.
VELTO_AVX512 __m512i SjisPairs(__m512i v, __m512i b, __m512i t, std::uint64_t leads, std::uint64_t trails,
                               unsigned char form) {
    const std::uint64_t t7F = AtLeast(t, 0x7F), t9F = AtLeast(t, 0x9F), tFE = AtLeast(t, 0xFE);
    const __m512i lo = _mm512_add_epi8(t, _mm512_mask_blend_epi8(t9F, _mm512_mask_blend_epi8(t7F, Set(0x61), Set(0x60)), Set(0x02)));
    const __m512i base = _mm512_mask_blend_epi8(AtLeast(b, 0xA0), Set(0x61), Set(0xE1));
    __m512i hi = _mm512_sub_epi8(_mm512_add_epi8(b, b), base);
    hi = _mm512_mask_add_epi8(hi, t9F, hi, Set(1));
    hi = _mm512_mask_add_epi8(hi, tFE, hi, Set(1));
    // Codes from 0xF09F up become the geta mark.
    const std::uint64_t geta = AtLeast(b, 0xF1) | (Eq(b, 0xF0) & t9F);
    const __m512i hiOut = _mm512_and_si512(_mm512_mask_blend_epi8(geta, hi, Set(0xA2)), Set(form));
    const __m512i loOut = _mm512_and_si512(_mm512_mask_blend_epi8(geta, lo, Set(0xAE)), Set(form));
    return _mm512_mask_blend_epi8(leads, _mm512_mask_blend_epi8(trails, v, loOut), hiOut);
}

// Working text to EUC-JP: pairs converted in place, the CR of each CR LF packed out
// and a lone CR made LF, and 0x8E spread in before each half-width katakana. Every
// byte has a place here, so a block never stops short. Only a pair may run over into
// the next block (a CR LF's CR goes whether or not the loop ends before its LF: the
// LF alone gives the same LF).
VELTO_AVX512 BlockProgress EucEncode(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length,
                                     std::ptrdiff_t stop, std::ptrdiff_t i, std::ptrdiff_t w) {
    std::uint64_t carry = 0; // byte 0 is the trail byte of a pair begun in the block before
    // A block reads the byte after it (at most the terminator) and writes up to 128 bytes.
    while (i + kBlock64 <= length && w + 3 * kBlock64 <= stop) {
        const unsigned char* p = src + i;
        const __m512i v = Load(p);
        const __m512i next = Load(p + 1);
        const std::uint64_t leads = PairLeads64(InRange(v, 0x81, 0x9F) | InRange(v, 0xE0, 0xFC), carry);
        const std::uint64_t trails = (leads << 1) | carry;
        const std::uint64_t single = ~(leads | trails);
        const std::uint64_t cr = Eq(v, kCr) & single;
        const std::uint64_t crOfCrLf = cr & Eq(next, kLf);
        const __m512i b = _mm512_mask_blend_epi8(trails, v, BytesBefore(src, i, v));
        const __m512i t = _mm512_mask_blend_epi8(trails, next, v);
        const __m512i plain = _mm512_mask_blend_epi8(cr & ~crOfCrLf, v, Set(kLf));
        const __m512i converted = SjisPairs(plain, b, t, leads, trails, 0xFF);
        const std::uint64_t keep = ~crOfCrLf;
        const std::uint64_t kana = InRange(v, 0xA1, 0xDF) & single;
        w += StoreWithByteBefore(dst + w, _mm512_maskz_compress_epi8(keep, converted), __builtin_popcountll(keep),
                                 _pext_u64(kana, keep), 0x8E);
        i += kBlock64;
        carry = leads >> 63;
    }
    i -= static_cast<std::ptrdiff_t>(carry);
    w -= static_cast<std::ptrdiff_t>(carry);
    return {i, w};
}

// The escape sequence for a change of mode at byte `at` of a block, then the block's
// converted bytes from there on, `moved` bytes further on than before it.
VELTO_AVX512 void WriteChange(unsigned char* dst, std::ptrdiff_t& out, int at, int moved, std::uint64_t kanjiBytes,
                              __m512i converted) {
    static constexpr unsigned char kToKanji[4] = {0x1B, '$', 'B', 0};
    static constexpr unsigned char kToAscii[4] = {0x1B, '(', 'B', 0};
    std::memcpy(dst + out + at, at < 64 && ((kanjiBytes >> at) & 1u) ? kToKanji : kToAscii, 4);
    out += moved;
    Store(dst + out + at, From(converted, at));
}

// A block of ASCII, double-byte characters and CR LF is converted whole and written in
// runs of one mode with the escape sequence before each; it stops short at half-width
// katakana and at lone CRs and LFs (made CR LF), which go to the caller's steps.
VELTO_AVX512 BlockProgress JisEncode(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length,
                                     std::ptrdiff_t stop, std::ptrdiff_t i, std::ptrdiff_t w, int& modeInOut) {
    if (modeInOut != 0 && modeInOut != 1)
        return {i, w};
    std::uint64_t mode = static_cast<std::uint64_t>(modeInOut); // 1: the byte before was in a pair
    std::uint64_t carry = 0;     // byte 0 is the trail byte of a pair begun in the block before
    std::uint64_t pendingCr = 0; // byte 0 is the LF of a CR LF begun in the block before
    // A block reads the byte after it (at most the terminator). It writes 64 bytes and
    // 3 for each of up to 43 changes of mode, and its last run's store 63 more (a change
    // that is not there up to 67 past the changes).
    while (i + kBlock64 <= length && w + 5 * kBlock64 <= stop) {
        const unsigned char* p = src + i;
        const __m512i v = Load(p);
        const __m512i next = Load(p + 1);
        const std::uint64_t candidates = InRange(v, 0x81, 0x9F) | InRange(v, 0xE0, 0xFC);
        const std::uint64_t leads = PairLeads64(candidates, carry);
        const std::uint64_t trails = (leads << 1) | carry;
        const std::uint64_t kanjiBytes = leads | trails;
        const std::uint64_t cr = Eq(v, kCr) & ~kanjiBytes, lf = Eq(v, kLf) & ~kanjiBytes;
        const std::uint64_t stops =
            (InRange(v, 0xA1, 0xDF) & ~kanjiBytes) | (cr & ~Eq(next, kLf)) | (lf & ~((cr << 1) | pendingCr));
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
        const __m512i converted = SjisPairs(v, b, t, leads, trails, 0x7F);
        Store(dst + w, converted);
        std::ptrdiff_t out = w;
        // The first changes without a branch (most blocks have no more than four): one
        // that is not there writes past the block's output, which the next block or
        // step writes over, and moves nothing.
        for (int k = 0; k < 4; ++k) {
            const int at = Lowest(changes);
            changes &= changes - 1;
            WriteChange(dst, out, at, at < 64 ? 3 : 0, kanjiBytes, converted);
        }
        while (changes != 0) {
            const int at = __builtin_ctzll(changes);
            changes &= changes - 1;
            WriteChange(dst, out, at, 3, kanjiBytes, converted);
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
    modeInOut = static_cast<int>(mode);
    return {i, w};
}

} // namespace

__attribute__((target(VELTO_AVX512_TARGET))) BlockProgress CrEncodeBlocksAvx512(const unsigned char* src, unsigned char* dst,
                                                                               std::ptrdiff_t length, std::ptrdiff_t stop,
                                                                               std::ptrdiff_t i, std::ptrdiff_t w) {
    return CrEncode(src, dst, length, stop, i, w);
}

__attribute__((target(VELTO_AVX512_TARGET))) BlockProgress EucEncodeBlocksAvx512(const unsigned char* src, unsigned char* dst,
                                                                                std::ptrdiff_t length, std::ptrdiff_t stop,
                                                                                std::ptrdiff_t i, std::ptrdiff_t w) {
    return EucEncode(src, dst, length, stop, i, w);
}

__attribute__((target(VELTO_AVX512_TARGET))) BlockProgress JisEncodeBlocksAvx512(const unsigned char* src, unsigned char* dst,
                                                                                std::ptrdiff_t length, std::ptrdiff_t stop,
                                                                                std::ptrdiff_t i, std::ptrdiff_t w, int& mode) {
    return JisEncode(src, dst, length, stop, i, w, mode);
}

#else

BlockProgress CrEncodeBlocksAvx512(const unsigned char*, unsigned char*, std::ptrdiff_t, std::ptrdiff_t, std::ptrdiff_t i,
                                   std::ptrdiff_t w) {
    return {i, w};
}
BlockProgress EucEncodeBlocksAvx512(const unsigned char*, unsigned char*, std::ptrdiff_t, std::ptrdiff_t, std::ptrdiff_t i,
                                    std::ptrdiff_t w) {
    return {i, w};
}
BlockProgress JisEncodeBlocksAvx512(const unsigned char*, unsigned char*, std::ptrdiff_t, std::ptrdiff_t, std::ptrdiff_t i,
                                    std::ptrdiff_t w, int&) {
    return {i, w};
}

#endif

} // namespace velto::detail
