#include "codec/Utf8Check.h"

#include "codec/portable/Blocks16.h"

namespace velto {

using namespace detail;

namespace {

// A lead byte of three that takes any two continuation bytes: not E0 (overlong
// forms) nor ED (surrogates).
inline bool IsFreeThreeByteLead(unsigned b) { return b >= 0xE1 && b <= 0xEF && b != 0xED; }

} // namespace

bool LooksLikeUtf8(const unsigned char* data, std::ptrdiff_t n) {
    bool multiByte = false;
    std::ptrdiff_t i = 0;
    while (i < n) {
        if (data[i] < 0x80) {
            // ASCII goes four blocks at a time; Shift_JIS and EUC-JP fail at their first character.
            while (i + 4 * kBlock <= n && (MaskHigh(data + i) | MaskHigh(data + i + kBlock) |
                                           MaskHigh(data + i + 2 * kBlock) | MaskHigh(data + i + 3 * kBlock)) == 0)
                i += 4 * kBlock;
            while (i + kBlock <= n && MaskHigh(data + i) == 0)
                i += kBlock;
            while (i < n && data[i] < 0x80)
                ++i;
            continue;
        }
        // Kana and kanji: three bytes under a lead byte that limits neither follower,
        // in a run of their own.
        if (IsFreeThreeByteLead(data[i]) && i + 2 < n && ((data[i + 1] ^ 0x80) | (data[i + 2] ^ 0x80)) < 0x40) {
            multiByte = true;
            i += 3;
            while (i + 2 < n && IsFreeThreeByteLead(data[i]) && ((data[i + 1] ^ 0x80) | (data[i + 2] ^ 0x80)) < 0x40)
                i += 3;
            continue;
        }
        const int length = ReadUtf8Sequence(data + i, n - i).length;
        if (length == 0)
            return false;
        multiByte = true;
        i += length;
    }
    return multiByte;
}

std::ptrdiff_t ValidUtf8Prefix(const unsigned char* data, std::ptrdiff_t n) {
    std::ptrdiff_t i = 0;
    while (i < n) {
        const int length = data[i] < 0x80 ? 1 : ReadUtf8Sequence(data + i, n - i).length;
        if (length == 0)
            break;
        i += length;
    }
    return i;
}

} // namespace velto
