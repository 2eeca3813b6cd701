#pragma once
// Lookup table for the mixed blocks of the EUC converters (see ByteVectors.h).
#include <array>
#include <cstdint>

namespace velto::detail {

// kPairLeads8[carry][m]: for an 8-bit mask m of the bytes that begin a pair when a
// step meets them, the bytes that do begin one when the 8 bytes are taken step by
// step (the second byte of a pair never begins another); carry 1 means the first
// byte is the second byte of a pair begun before. Bit 8 of the entry is the carry
// out: the last byte begins a pair that ends in the next 8 bytes.
constexpr std::array<std::array<std::uint16_t, 256>, 2> MakePairLeads8() {
    std::array<std::array<std::uint16_t, 256>, 2> table{};
    for (unsigned carry = 0; carry < 2; ++carry)
        for (unsigned m = 0; m < 256; ++m) {
            unsigned found = 0;
            unsigned p = carry;
            while (p < 8) {
                if (m & (1u << p)) {
                    found |= 1u << p;
                    p += 2;
                } else {
                    p += 1;
                }
            }
            table[carry][m] = static_cast<std::uint16_t>(found | (p == 9 ? 0x100u : 0u));
        }
    return table;
}
inline constexpr auto kPairLeads8 = MakePairLeads8();

// kPairLeadBytes8[carry][m]: the lead bits of kPairLeads8[carry][m] as a byte mask,
// 0xFF in byte k where bit k is set, for the vector blocks.
constexpr std::array<std::array<std::uint64_t, 256>, 2> MakePairLeadBytes8() {
    std::array<std::array<std::uint64_t, 256>, 2> table{};
    for (unsigned carry = 0; carry < 2; ++carry)
        for (unsigned m = 0; m < 256; ++m)
            for (unsigned k = 0; k < 8; ++k)
                if (kPairLeads8[carry][m] & (1u << k))
                    table[carry][m] |= std::uint64_t{0xFF} << (8 * k);
    return table;
}
inline constexpr auto kPairLeadBytes8 = MakePairLeadBytes8();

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

// The same over 16 bytes from a step boundary; bit 16 is the carry out.
inline unsigned PairLeads(unsigned mask) {
    const unsigned low = kPairLeads8[0][mask & 0xFF];
    const unsigned high = kPairLeads8[low >> 8][(mask >> 8) & 0xFF];
    return (low & 0xFF) | (high << 8);
}

} // namespace velto::detail
