#include "codec/Utf8Check.h"

#include "codec/portable/Blocks16.h"

namespace velto {
namespace {

using namespace detail;

// A lead byte of three that takes any two continuation bytes: not E0 (overlong
// forms) nor ED (surrogates).
inline bool IsFreeThreeByteLead(unsigned b) { return b >= 0xE1 && b <= 0xEF && b != 0xED; }

// The length of the valid sequence at p (at most `left` bytes there), 0 when invalid.
int SequenceLength(const unsigned char* p, std::ptrdiff_t left) {
    const unsigned b = p[0];
    int need;
    unsigned low = 0x80, high = 0xBF; // the second byte's range
    if (b >= 0xC2 && b <= 0xDF) {
        need = 1;
    } else if (b >= 0xE0 && b <= 0xEF) {
        need = 2;
        if (b == 0xE0)
            low = 0xA0; // overlong below U+0800
        else if (b == 0xED)
            high = 0x9F; // surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        need = 3;
        if (b == 0xF0)
            low = 0x90; // overlong below U+10000
        else if (b == 0xF4)
            high = 0x8F; // beyond U+10FFFF
    } else {
        return 0;
    }
    if (left < need + 1 || p[1] < low || p[1] > high)
        return 0;
    for (int k = 2; k <= need; ++k)
        if ((p[k] & 0xC0) != 0x80)
            return 0;
    return need + 1;
}

} // namespace

bool LooksLikeUtf8(const unsigned char* data, std::ptrdiff_t n) {
    bool multiByte = false;
    std::ptrdiff_t i = 0;
    while (i < n) {
        // ASCII goes four blocks at a time; Shift_JIS and EUC-JP fail at their first character.
        while (i + 4 * kBlock <= n && (MaskHigh(data + i) | MaskHigh(data + i + kBlock) |
                                       MaskHigh(data + i + 2 * kBlock) | MaskHigh(data + i + 3 * kBlock)) == 0)
            i += 4 * kBlock;
        while (i + kBlock <= n && MaskHigh(data + i) == 0)
            i += kBlock;
        if (i >= n)
            break;
        if (data[i] < 0x80) {
            ++i;
            continue;
        }
        // Kana and kanji: three bytes under a lead byte that limits neither follower.
        if (IsFreeThreeByteLead(data[i]) && i + 2 < n && ((data[i + 1] ^ 0x80) | (data[i + 2] ^ 0x80)) < 0x40) {
            multiByte = true;
            i += 3;
            continue;
        }
        const int length = SequenceLength(data + i, n - i);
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
        const int length = data[i] < 0x80 ? 1 : SequenceLength(data + i, n - i);
        if (length == 0)
            break;
        i += length;
    }
    return i;
}

} // namespace velto
