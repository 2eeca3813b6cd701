// The characters a load or a save writes as the geta mark: counted, with the first
// one's line, and never a 〓 that the text already held.
#include "codec/GetaCount.h"
#include "codec/Conversion.h"
#include "codec/Encode.h"
#include "codec/TextFormat.h"
#include "tests/codec/CodecRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace velto {
namespace {

const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.c_str()); }
std::ptrdiff_t N(const std::string& s) { return static_cast<std::ptrdiff_t>(s.size()); }

GetaLoss Decoded(const std::string& file, TextFormat format) {
    GetaLoss lost;
    DecodeFileBytes(U(file), N(file), format, &lost);
    return lost;
}

TEST(GetaCount, DecodingCountsOnlyTheCharactersItReplaced) {
    struct Case {
        const char* name;
        std::string file;
        TextFormat format;
        std::ptrdiff_t count, line;
    } cases[] = {
        {"euc 0x8f on line 2",
         "a\n\x8F\xB0\xA1"
         "b\x8F\xB0\xA2",
         kFormatUnix, 2, 2},
        {"euc geta in the file", "\xA2\xAE\n\xA2\xAE", kFormatUnix, 0, 0},
        {"euc 0x8f as a trail byte cuts the lead", "\xA4\x8F", kFormatUnix, 2, 1},
        {"euc cut at the end", "\xA4\xA2\n\xCC", kFormatUnix, 1, 2},
        {"jis cut by a line break and at the end", "\x1B$B$3$s!\r\nabc\x1B$B!", kFormatNetwork, 2, 1},
        {"euc crlf lines", "a\r\nb\r\n\x8F\xA1\xA1", kFormatUnix, 1, 3},
        {"jis x 0212", "x\r\n\x1B$(D\x30\x21\x30\x22\x1B(B", kFormatNetwork, 2, 2},
        {"jis geta in the file", "\x1B$B\x22\x2E\x1B(B", kFormatNetwork, 0, 0},
        {"sjis never", "\x8F\xB0\xA1", kFormatWindows, 0, 0},
    };
    for (const Case& c : cases) {
        const GetaLoss lost = Decoded(c.file, c.format);
        EXPECT_EQ(lost.count, c.count) << c.name;
        EXPECT_EQ(lost.firstLine, c.line) << c.name;
    }
}

// Decoding a long file takes the vector paths too: a 0x8F far from the start is still
// counted once, on its line.
TEST(GetaCount, DecodingCountsBehindLongRuns) {
    std::string file;
    for (int line = 0; line < 300; ++line)
        file += "\xA4\xA2\xA4\xA4 abcdefghijklmnop \xC6\xFC\xCB\xDC\n";
    file += "\x8F\xB0\xA1\n";
    file += file;
    const GetaLoss lost = Decoded(file, kFormatUnix);
    EXPECT_EQ(lost.count, 2);
    EXPECT_EQ(lost.firstLine, 301);
}

// The line of an offset, across the vector loop's limit of 255 blocks a run and its
// tail, against a plain count: text full of LF bytes, so that a byte lane would
// overflow if the limit were wrong.
TEST(GetaCount, LineOfOffsetCountsEveryLf) {
    std::mt19937 random(26);
    std::string text(3 * 255 * 16 + 40, 'a');
    for (char& c : text)
        c = random() % 50 == 0 ? 'a' : '\n';
    for (const std::ptrdiff_t at : std::initializer_list<std::ptrdiff_t>{0, 1, 15, 16, 17, 255 * 16 - 1, 255 * 16,
                                                                         255 * 16 + 1, 2 * 255 * 16 + 5, N(text)})
        EXPECT_EQ(LineOfOffset(U(text), at), 1 + std::count(text.begin(), text.begin() + at, '\n')) << at;
}

TEST(GetaCount, EncodingCountsWhatEucAndJisCannotHold) {
    // ⅰ (IBM extension), a user-defined character, 髙, a 〓 of the text's own, and を,
    // whose trail byte 0xF0 is no lead; then lead bytes without a trail byte, before a
    // line break and at the end.
    const std::string text = "\x82\xF0\r\n\xFA\x40\xF0\x40\r\n\xFB\xFC\x81\xAC\xFA\x40\x95\r\n\xFA";
    for (const TextFormat format : {kFormatUnix, kFormatNetwork}) {
        const GetaLoss lost = CountEncodeLosses(U(text), N(text), format);
        EXPECT_EQ(lost.count, 6) << format;
        EXPECT_EQ(lost.firstLine, 2) << format;
        EXPECT_EQ(std::vector<std::uint16_t>(lost.samples, lost.samples + lost.sampleCount),
                  (std::vector<std::uint16_t>{0xFA40, 0xF040, 0xFBFC, 0x95, 0xFA}));
    }
    for (const TextFormat format : {kFormatWindows, kFormatMac})
        EXPECT_EQ(CountEncodeLosses(U(text), N(text), format).count, 0) << format;
    // What the encoder writes for them: the geta mark, or for 0xF040 bytes no reader takes back.
    unsigned char out[64];
    const std::string lost = "\xFA\x40\xF0\x40";
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), EncodeEuc(U(lost), out, 4, sizeof out)), "\xA2\xAE\xFF\xA1");
}

// The count agrees with a walk a step at a time over random text, across every
// place a pair can fall relative to the 64-byte chunks, on every kernel table.
class GetaCountKernels : public test::EveryKernelTable {};

TEST_P(GetaCountKernels, EncodingCountAgreesWithAStepWalk) {
    std::mt19937 random(16);
    const unsigned char pool[] = {'a', '\r', '\n', 0x82, 0xA0, 0xB1, 0xE0, 0xF0, 0xFA, 0xFC, 0x40, 0x9F, 0x7F, 0xFD};
    for (int round = 0; round < 400; ++round) {
        std::string text(random() % 300, 'a');
        for (char& ch : text)
            ch = static_cast<char>(pool[random() % sizeof pool]);
        // Lines as the editor shows them: every LF ends one, also one behind a lone lead byte.
        std::ptrdiff_t count = 0, firstLine = 0;
        for (std::size_t i = 0; i < text.size();) {
            const auto b = static_cast<unsigned char>(text[i]);
            if ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) {
                // A lead byte without a trail byte (0x40-0xFC but 0x7F) is lost on its own.
                const auto t = static_cast<unsigned char>(i + 1 < text.size() ? text[i + 1] : 0);
                const bool paired = t >= 0x40 && t <= 0xFC && t != 0x7F;
                if ((b >= 0xF0 || !paired) && count++ == 0)
                    firstLine = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(i), '\n');
                i += paired ? 2 : 1;
            } else {
                ++i;
            }
        }
        const GetaLoss lost = CountEncodeLosses(U(text), N(text), kFormatUnix);
        ASSERT_EQ(lost.count, count) << round;
        ASSERT_EQ(lost.firstLine, firstLine) << round;
    }
}

VELTO_ON_EVERY_KERNEL_TABLE(GetaCountKernels);

} // namespace
} // namespace velto
