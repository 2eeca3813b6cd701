#include <gtest/gtest.h>

#include <string>

#include "tests/convert/ConvertTestSupport.h"

namespace velto::test {
namespace {

// Each half-width kana alone, in rows of the byte's high nibble; the expected
// characters go through iconv so a mistyped code in the table shows up.
TEST(WidenHalfKana, WidensEveryHalfWidthKanaAlone) {
    struct Row {
        unsigned first;
        const char* fullWidth;
    };
    const Row rows[] = {
        {0xA1, "。「」、・ヲァィゥェォャュョッ"},
        {0xB0, "ーアイウエオカキクケコサシスセソ"},
        {0xC0, "タチツテトナニヌネノハヒフヘホマ"},
        {0xD0, "ミムメモヤユヨラリルレロワン゛゜"},
    };
    for (const Row& row : rows) {
        const std::string expected = Sjis(row.fullWidth);
        for (std::size_t i = 0; i * 2 < expected.size(); ++i) {
            const std::string in(1, static_cast<char>(row.first + i));
            EXPECT_EQ(Kana(in), expected.substr(i * 2, 2)) << std::hex << "byte 0x" << row.first + i;
        }
    }
}

// Every kana with a voiced or semi-voiced form, followed by its mark.
TEST(WidenHalfKana, JoinsKanaWithSoundMark) {
    struct Case {
        const char* halfWidth;
        const char* fullWidth;
    };
    const Case cases[] = {
        {"ｳﾞ", "ヴ"}, {"ｶﾞ", "ガ"}, {"ｷﾞ", "ギ"}, {"ｸﾞ", "グ"}, {"ｹﾞ", "ゲ"}, {"ｺﾞ", "ゴ"}, {"ｻﾞ", "ザ"},
        {"ｼﾞ", "ジ"}, {"ｽﾞ", "ズ"}, {"ｾﾞ", "ゼ"}, {"ｿﾞ", "ゾ"}, {"ﾀﾞ", "ダ"}, {"ﾁﾞ", "ヂ"}, {"ﾂﾞ", "ヅ"},
        {"ﾃﾞ", "デ"}, {"ﾄﾞ", "ド"}, {"ﾊﾞ", "バ"}, {"ﾋﾞ", "ビ"}, {"ﾌﾞ", "ブ"}, {"ﾍﾞ", "ベ"}, {"ﾎﾞ", "ボ"},
        {"ﾊﾟ", "パ"}, {"ﾋﾟ", "ピ"}, {"ﾌﾟ", "プ"}, {"ﾍﾟ", "ペ"}, {"ﾎﾟ", "ポ"},
    };
    for (const Case& c : cases) {
        const std::string in = Sjis(c.halfWidth);
        ASSERT_EQ(in.size(), 2u);
        EXPECT_EQ(Kana(in), Sjis(c.fullWidth)) << c.halfWidth;
    }
}

TEST(WidenHalfKana, SoundMarkNotAbsorbedStandsAlone) {
    struct Case {
        const char* halfWidth;
        const char* fullWidth;
    };
    const Case cases[] = {
        {"ﾜﾞ", "ワ゛"}, // no voiced form
        {"ｶﾟ", "カ゜"}, // voiced form only
        {"ｱﾞ", "ア゛"},
        {"ﾞ", "゛"}, // at the start
        {"ﾟｶ", "゜カ"},
        {"ﾞﾞ", "゛゛"}, // doubled
        {"ｶﾞﾞ", "ガ゛"}, // the first mark is taken, the second stands alone
        {"ﾊﾟﾟ", "パ゜"},
        {"ﾊﾞﾟ", "バ゜"},
        {"aﾞ", "a゛"}, // after a one-byte character
        {"アﾞ", "ア゛"}, // after a full-width character
        {"ｶ\r\nﾞ", "カ\r\n゛"}, // a line break between
        {"ｰ", "ー"},
        {"ｶﾞｯｺｳ ﾊﾟﾝ", "ガッコウ パン"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Kana(Sjis(c.halfWidth)), Sjis(c.fullWidth)) << c.halfWidth;
}

// Double-byte characters are copied whole, so a trail byte in the kana range is
// neither widened nor joined with a mark after it.
TEST(WidenHalfKana, CopiesOtherCharactersUnchanged) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"", ""},
        {"Hello, world!\t\r\n", "Hello, world!\t\r\n"},
        {"\x01\x7F\x80\xA0\xFD\xFE\xFF", "\x01\x7F\x80\xA0\xFD\xFE\xFF"},
        {"\x88\xA2", "\x88\xA2"}, // 阿, trail byte 0xA2
        {"\x88\xB6\xDE", "\x88\xB6\x81\x4A"}, // trail 0xB6, then a mark of its own
        {"\x88\xDE\xDF", "\x88\xDE\x81\x4B"}, // trail equal to a mark
        {"\x83\x4B\xDE", "\x83\x4B\x81\x4A"}, // full-width ガ does not take a mark
        {"\xE0\xDE\xFC\xDF", "\xE0\xDE\xFC\xDF"}, // the last lead byte of each range
        {"\x9F\xB1\xB1", "\x9F\xB1\x83\x41"}, // 0x9F is a lead byte, the next 0xB1 is kana
    };
    for (const Case& c : cases)
        EXPECT_EQ(Kana(c.in), c.out) << ::testing::PrintToString(c.in);
}

TEST(WidenHalfKana, LeadByteBeforeTerminatorIsCopiedAlone) {
    EXPECT_EQ(Kana("\x88"), "\x88");
    EXPECT_EQ(Kana("\xB6\x88"), Sjis("カ") + "\x88");
    EXPECT_EQ(Kana("a\xFC"), "a\xFC");
}

} // namespace
} // namespace velto::test
