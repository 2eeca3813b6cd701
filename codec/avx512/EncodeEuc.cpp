// The EUC-JP encoder's 64-byte loop. Blocks follow each other at a fixed stride, so the next
// one need not wait for this one: a pair or a CR LF may run over into the next block,
// which takes its rest; when the loop ends there, it hands back the step that began it.
#include "codec/avx512/Kernels.h"

#if defined(VELTO_CODEC_X86_KERNELS)
#include "codec/avx512/Begin.h"
#include "codec/avx512/PairArithmetic.h"
#include "codec/avx512/Vectors.h"

namespace velto::detail::avx512 {

// Working text to EUC-JP: pairs converted in place, the CR of each CR LF packed out
// and a lone CR made LF, and 0x8E spread in before each half-width katakana. Every
// byte but a lost lead byte (without a trail byte, or from 0xF0) has a place here, so
// a block never stops short; the loop ends before a block with such a lead byte. Only a pair may run over into
// the next block (a CR LF's CR goes whether or not the loop ends before its LF: the
// LF alone gives the same LF).
BlockProgress EncodeEucBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                              std::ptrdiff_t i, std::ptrdiff_t w) {
    std::uint64_t carry = 0; // byte 0 is the trail byte of a pair begun in the block before
    // A block reads the byte after it (at most the terminator) and writes up to 128 bytes.
    while (i + kBlock64 <= length && w + 3 * kBlock64 <= stop) {
        const unsigned char* p = src + i;
        const __m512i v = Load(p);
        const __m512i next = Load(p + 1);
        const SjisClasses classes = ClassesOf(v);
        const std::uint64_t leads = PairLeads(classes.leadClass, carry);
        // A lead byte without a trail byte or from 0xF0 is lost: the steps' to write and count.
        if ((leads &
             ((classes.notTrail >> 1) | std::uint64_t{!IsSjisTrailByte(p[kBlock64])} << 63 | AtLeast(v, 0xF0))) != 0)
            break;
        const std::uint64_t trails = (leads << 1) | carry;
        const std::uint64_t single = ~(leads | trails);
        const std::uint64_t cr = Eq(v, kCr) & single;
        const std::uint64_t crOfCrLf = cr & Eq(next, kLf);
        const __m512i b = _mm512_mask_blend_epi8(trails, v, BytesBefore(src, i, v));
        const __m512i t = _mm512_mask_blend_epi8(trails, next, v);
        const __m512i plain = _mm512_mask_blend_epi8(cr & ~crOfCrLf, v, Set(kLf));
        const __m512i converted = SjisToEuc(plain, b, t, leads, trails, 0xFF);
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

} // namespace velto::detail::avx512

#include "codec/avx512/End.h"
#endif
