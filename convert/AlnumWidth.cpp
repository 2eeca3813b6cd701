#include "convert/AlnumWidth.h"

#include <array>
#include <cstdint>

#include "convert/SjisBytes.h"

namespace velto {
namespace {

// Full-width code for each byte 0x20 to 0x7E, indexed by (byte - 0x20). Digits and
// letters follow 0x821F + byte (upper case and digits) and 0x8220 + byte (lower case).
constexpr std::array<std::uint16_t, 95> kWideCode = {
    0x8140, // 0x20 space -> ideographic space
    0x8149, // 0x21 !  -> ！
    0x8168, // 0x22 "  -> ”
    0x8194, // 0x23 #  -> ＃
    0x8190, // 0x24 $  -> ＄
    0x8193, // 0x25 %  -> ％
    0x8195, // 0x26 &  -> ＆
    0x8166, // 0x27 '  -> ’
    0x8169, // 0x28 (  -> （
    0x816A, // 0x29 )  -> ）
    0x8196, // 0x2A *  -> ＊
    0x817B, // 0x2B +  -> ＋
    0x8143, // 0x2C ,  -> ，
    0x817C, // 0x2D -  -> －
    0x8144, // 0x2E .  -> ．
    0x815E, // 0x2F /  -> ／
    0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256, 0x8257, 0x8258, // 0x30-0x39 0-9 -> ０-９
    0x8146, // 0x3A :  -> ：
    0x8147, // 0x3B ;  -> ；
    0x8183, // 0x3C <  -> ＜
    0x8181, // 0x3D =  -> ＝
    0x8184, // 0x3E >  -> ＞
    0x8148, // 0x3F ?  -> ？
    0x8197, // 0x40 @  -> ＠
    0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266, 0x8267, 0x8268, 0x8269,
    0x826A, 0x826B, 0x826C, // 0x41-0x4D A-M -> Ａ-Ｍ
    0x826D, 0x826E, 0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276,
    0x8277, 0x8278, 0x8279, // 0x4E-0x5A N-Z -> Ｎ-Ｚ
    0x816D, // 0x5B [  -> ［
    0x818F, // 0x5C \  -> ￥
    0x816E, // 0x5D ]  -> ］
    0x814F, // 0x5E ^  -> ＾
    0x8151, // 0x5F _  -> ＿
    0x8165, // 0x60 `  -> ‘
    0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287, 0x8288, 0x8289, 0x828A,
    0x828B, 0x828C, 0x828D, // 0x61-0x6D a-m -> ａ-ｍ
    0x828E, 0x828F, 0x8290, 0x8291, 0x8292, 0x8293, 0x8294, 0x8295, 0x8296, 0x8297,
    0x8298, 0x8299, 0x829A, // 0x6E-0x7A n-z -> ｎ-ｚ
    0x816F, // 0x7B {  -> ｛
    0x8162, // 0x7C |  -> ｜
    0x8170, // 0x7D }  -> ｝
    0x8160, // 0x7E ~  -> ～
};

// ASCII byte for each full-width code 0x8140 to 0x819E, indexed by (code - 0x8140),
// one line per 16 codes; 0 leaves the character unchanged.
constexpr std::uint16_t kNarrowFirst = 0x8140;
constexpr std::uint16_t kNarrowLast = 0x819E;
constexpr std::array<unsigned char, kNarrowLast - kNarrowFirst + 1> kNarrowByte = {
    ' ',  0,   0,   ',', '.', 0,   ':',  ';', '?', '!', 0,   0,   '\'', '`', 0,
    '^', // 0x8140: 　、。，．・：；？！゛゜´｀¨＾
    0,    '_', 0,   0,   0,   0,   0,    0,   0,   0,   0,   0,   '-',  0,   '/',
    0, // 0x8150: ￣＿ヽヾゝゞ〃仝々〆〇ー―‐／＼
    '~',  0,   '|', 0,   0,   '`', '\'', '"', '"', '(', ')', 0,   0,    '[', ']',
    '{', // 0x8160: ～∥｜…‥‘’“”（）〔〕［］｛
    '}',  '<', '>', 0,   0,   0,   0,    0,   0,   0,   0,   '+', '-',  0,   0,
    0, // 0x8170: ｝〈〉《》「」『』【】＋－±× (0x817F unused)
    0,    '=', 0,   '<', '>', 0,   0,    0,   0,   0,   0,   0,   0,    0,   0,
    '\\', // 0x8180: ÷＝≠＜＞≦≧∞∴♂♀°′″℃￥
    '$',  0,   0,   '%', '#', '&', '*',  '@', 0,   0,   0,   0,   0,    0,   0, // 0x8190: ＄￠￡％＃＆＊＠§☆★○●◎◇
};

// The ASCII byte for a full-width code, or 0 when it has none. Every range starts
// with the lead byte 0x81 or 0x82, so a single byte followed by anything never matches.
unsigned char NarrowByte(unsigned code) {
    if (code >= kNarrowFirst && code <= kNarrowLast)
        return kNarrowByte[code - kNarrowFirst];
    const unsigned trail = code & 0xFF;
    if ((code >= 0x824F && code <= 0x8258) || (code >= 0x8260 && code <= 0x8279))
        return static_cast<unsigned char>(trail - 0x1F);
    if (code >= 0x8281 && code <= 0x829A)
        return static_cast<unsigned char>(trail - 0x20);
    return 0;
}

} // namespace

std::ptrdiff_t NarrowAlnum(const unsigned char* src, unsigned char* dst) {
    unsigned char* out = dst;
    while (*src != 0) {
        const unsigned char b = *src;
        // src[1] may be the terminator; then the code lies in none of the ranges.
        const unsigned char narrow = NarrowByte(b * 256u + src[1]);
        if (narrow != 0) {
            *out++ = narrow;
            src += 2;
        } else if (!CopyCharacter(src, out)) {
            break;
        }
    }
    *out = 0;
    return out - dst;
}

std::ptrdiff_t WidenAlnum(const unsigned char* src, unsigned char* dst) {
    unsigned char* out = dst;
    while (*src != 0) {
        const unsigned char b = *src;
        if (b >= 0x20 && b <= 0x7E) {
            out = PutSjisCode(out, kWideCode[b - 0x20]);
            src += 1;
        } else if (!CopyCharacter(src, out)) {
            break;
        }
    }
    *out = 0;
    return out - dst;
}

} // namespace velto
