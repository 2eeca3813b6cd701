#include "codec/Utf8Check.h"

#include "codec/Kernels.h"
#include "codec/portable/Blocks16.h"

namespace velto {

using namespace detail;

namespace {

// A lead byte of three that takes any two continuation bytes: not E0 (overlong
// forms) nor ED (surrogates).
inline bool IsFreeThreeByteLead(unsigned b) { return b >= 0xE1 && b <= 0xEF && b != 0xED; }

} // namespace

bool LooksLikeUtf8(const unsigned char* data, std::ptrdiff_t n) {
    const Utf8Verdict verdict = CheckUtf8(data, n);
    return verdict.valid && verdict.multiByte;
}

Utf8Verdict CheckUtf8(const unsigned char* data, std::ptrdiff_t n) {
    bool multiByte = false;
    std::ptrdiff_t i = 0;
    if (const Utf8CheckLoop wide = Kernels().checkUtf8) {
        i = wide(data, n, multiByte);
        if (i < 0)
            return {false, false};
    }
    while (i < n) {
        if (data[i] < 0x80) {
            // ASCII goes four blocks at a time; Shift_JIS and EUC-JP fail at their first
            // character. A short run (a line's end between kanji) ends in its first block.
            while (i + 4 * kBlock <= n && (MaskHigh(data + i) | MaskHigh(data + i + kBlock) |
                                           MaskHigh(data + i + 2 * kBlock) | MaskHigh(data + i + 3 * kBlock)) == 0)
                i += 4 * kBlock;
            while (i + kBlock <= n) {
                const unsigned high = MaskHigh(data + i);
                if (high != 0) {
                    i += LowestBit(high);
                    break;
                }
                i += kBlock;
            }
            while (i < n && data[i] < 0x80)
                ++i;
            continue;
        }
        // Kana and kanji: three bytes under a lead byte that limits neither follower,
        // in a run of their own. The tests are combined so that a run costs one branch
        // a character.
        if (IsFreeThreeByteLead(data[i]) && i + 2 < n && ((data[i + 1] ^ 0x80) | (data[i + 2] ^ 0x80)) < 0x40) {
            multiByte = true;
            i += 3;
            while (i + 2 < n) {
                const unsigned b = data[i];
                const bool free = (b - 0xE1u < 15u) & (b != 0xED);
                if (!(free & (((data[i + 1] ^ 0x80) | (data[i + 2] ^ 0x80)) < 0x40)))
                    break;
                i += 3;
            }
            continue;
        }
        const int length = ReadUtf8Sequence(data + i, n - i).length;
        if (length == 0)
            return {false, multiByte};
        multiByte = true;
        i += length;
    }
    return {true, multiByte};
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
