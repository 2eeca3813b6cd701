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

// The same over 16 bytes from a step boundary; bit 16 is the carry out.
inline unsigned PairLeads(unsigned mask) {
    const unsigned low = kPairLeads8[0][mask & 0xFF];
    const unsigned high = kPairLeads8[low >> 8][(mask >> 8) & 0xFF];
    return (low & 0xFF) | (high << 8);
}

} // namespace velto::detail
