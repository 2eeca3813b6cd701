// The Network format's 32-byte encoding loop. Its text changes mode every few
// characters, so the loop converts a whole block and writes its runs with the escape
// sequence before each. Anything else returns to the caller's steps.
#include "codec/avx2/Kernels.h"

#if defined(VELTO_CODEC_X86_KERNELS)
#include "codec/avx2/Begin.h"
#include "codec/avx2/PairArithmetic.h"
#include "codec/avx2/Vectors.h"

namespace velto::detail::avx2 {

namespace {

// The escape sequence for a change of mode at byte `at` of a block, then the block's
// converted bytes from there on, `moved` bytes further on than before it.
[[gnu::always_inline]] inline void WriteChange(unsigned char* dst, std::ptrdiff_t& out, int at, int moved,
                                               std::uint32_t kanjiBytes, const unsigned char* converted) {
    std::memcpy(dst + out + at, ((std::uint64_t{kanjiBytes} >> at) & 1u) ? kToKanji : kToAscii, 4);
    out += moved;
    Store(dst + out + at, Load(converted + (at & (kBlock32 - 1))));
}

} // namespace

BlockProgress EncodeJisBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                              std::ptrdiff_t i, std::ptrdiff_t w, JisMode& mode) {
    // Half-width katakana are left to the caller's runs of them.
    if ((mode != JisMode::kAscii && mode != JisMode::kKanji) || (src[i] >= 0xA1 && src[i] <= 0xDF))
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
        const std::uint32_t leads = PairLeads(SjisLeadBytes(v), 0u);
        const std::uint32_t trails = leads << 1;
        const std::uint32_t kanjiBytes = leads | trails;
        const std::uint32_t cr = Mask(Eq(v, 0x0D)) & ~trails, lf = Mask(Eq(v, 0x0A)) & ~trails;
        const std::uint32_t nextLf = Mask(Eq(next, 0x0A));
        // Steps of their own: half-width katakana and other bytes from 0x80 up outside
        // pairs, lost lead bytes (without a trail byte, or from 0xF0: the steps count
        // them), and lone CRs and LFs (made CR LF). No
        // pair and no CR LF runs over the block's end: the block ends before it.
        const std::uint32_t own = (Mask(v) & ~kanjiBytes) | (leads & (~SjisTrailBytes(next) | Mask(AtLeast(v, 0xF0)))) |
                                  (cr & ~nextLf) | (lf & ~(cr << 1));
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
        const __m256i conv = SjisToEuc(v, b, t, leadBytes, trailBytes, 0x7F);
        _mm256_store_si256(reinterpret_cast<__m256i*>(converted), conv);
        Store(dst + w, conv);
        std::ptrdiff_t out = w;
        // The first changes without a branch (most blocks have no more than three): one
        // that is not there writes past the block's output, which the next block or
        // step writes over, and moves nothing.
        for (int k = 0; k < 3; ++k) {
            const int at = LowestOf32(changes);
            changes &= changes - 1;
            WriteChange(dst, out, at, at < kBlock32 ? kEscapeLength : 0, kanjiBytes, converted);
        }
        while (changes != 0) {
            const int at = __builtin_ctz(changes);
            changes &= changes - 1;
            WriteChange(dst, out, at, kEscapeLength, kanjiBytes, converted);
        }
        mode = ((kanjiBytes >> (n - 1)) & 1u) ? JisMode::kKanji : JisMode::kAscii;
        w = out + n;
        i += n;
    }
    return {i, w};
}

} // namespace velto::detail::avx2

#include "codec/avx2/End.h"
#endif
