#pragma once
// The kanji pair arithmetic shared by the EUC and JIS converters, one pair at a time,
// and where pairs begin in a block. Each vector width has its own form of the
// arithmetic (portable/Blocks16.h, avx2/PairArithmetic.h, avx512/PairArithmetic.h),
// which must give the same bytes.
#include <cstdint>
#include <type_traits>

#include "codec/SjisLead.h"

namespace velto::detail {

// An EUC-form pair (lead b, trail t; JIS bytes ORed with 0x80) to Shift_JIS. The
// subtraction is made on the 16-bit value, so a small trail byte borrows from the high byte.
inline std::uint16_t EucPairToSjis(unsigned b, unsigned t) {
    const unsigned hi = ((b - 1) >> 1) + (b <= 0xDE ? 0x31u : 0x71u);
    const unsigned adj = (b & 1) == 0 ? 0x02u : (t <= 0xDF ? 0x61u : 0x60u);
    return static_cast<std::uint16_t>(hi * 256 + t - adj);
}

inline constexpr std::uint16_t kEucGeta = 0xA2AE;
inline constexpr std::uint16_t kJisMask = 0x7F7F; // EUC form to JIS form
inline constexpr unsigned char kSjisGeta[2] = {0x81, 0xAC};

// A Shift_JIS pair to its EUC form; codes from 0xF09F up become the geta mark.
inline std::uint16_t SjisPairToEuc(unsigned b, unsigned t) {
    if (b * 256 + t >= 0xF09F)
        return kEucGeta;
    const unsigned base = b <= 0x9F ? 0x6100u : 0xE100u;
    const unsigned adj = t <= 0x7E ? 0x61u : (t <= 0x9E ? 0x60u : 0x102u);
    return static_cast<std::uint16_t>(b * 512 - base + t + adj);
}

// Which bytes of a block begin a pair when it is taken step by step, given the bytes
// that may begin or end one (bit k for byte k of `pairable`) and whether byte 0 ends a
// pair begun before (carry, 0 or 1): in each run of pairable bytes the pairs begin at
// the run's first byte and every second one after. The top bit set means a pair runs
// over into the next block. Mask is the block's bit mask (16, 32 or 64 bits in an
// unsigned type at least that wide).
template <class Mask>
[[gnu::always_inline]] inline Mask PairLeads(Mask pairable, Mask carry) {
    static_assert(std::is_unsigned_v<Mask>);
    constexpr Mask kEven = static_cast<Mask>(0x5555555555555555ULL);
    const Mask m = pairable & ~carry;
    const Mask starts = m & ~static_cast<Mask>(m << 1);
    // Adding the start bit of each run that starts at an even place clears the run; the
    // carry out of the top is lost, as it must be.
    const Mask oddRuns = static_cast<Mask>(m + (starts & kEven)) & m;
    const Mask evenRuns = m ^ oddRuns;
    return (evenRuns & kEven) | (oddRuns & static_cast<Mask>(~kEven));
}

} // namespace velto::detail
