#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/convert/ConvertTestSupport.h"

namespace velto::test {
namespace {

// The space and the 32 symbols: the code widening writes, and the other code that
// also narrows to the same byte (0 when there is none).
struct SymbolPair {
    char ascii;
    unsigned wide;
    unsigned alsoNarrows;
};

const SymbolPair kSymbols[] = {
    {' ', 0x8140, 0},      {'!', 0x8149, 0}, {'"', 0x8168, 0x8167},  {'#', 0x8194, 0},      {'$', 0x8190, 0},
    {'%', 0x8193, 0},      {'&', 0x8195, 0}, {'\'', 0x8166, 0x814C}, {'(', 0x8169, 0},      {')', 0x816A, 0},
    {'*', 0x8196, 0},      {'+', 0x817B, 0}, {',', 0x8143, 0},       {'-', 0x817C, 0x815C}, {'.', 0x8144, 0},
    {'/', 0x815E, 0},      {':', 0x8146, 0}, {';', 0x8147, 0},       {'<', 0x8183, 0x8171}, {'=', 0x8181, 0},
    {'>', 0x8184, 0x8172}, {'?', 0x8148, 0}, {'@', 0x8197, 0},       {'[', 0x816D, 0},      {'\\', 0x818F, 0},
    {']', 0x816E, 0},      {'^', 0x814F, 0}, {'_', 0x8151, 0},       {'`', 0x8165, 0x814D}, {'{', 0x816F, 0},
    {'|', 0x8162, 0},      {'}', 0x8170, 0}, {'~', 0x8160, 0},
};

TEST(AlnumWidth, SymbolsConvertBothWays) {
    for (const SymbolPair& s : kSymbols) {
        const std::string ascii(1, s.ascii);
        EXPECT_EQ(Widen(ascii), Code(s.wide)) << ascii;
        EXPECT_EQ(Narrow(Code(s.wide)), ascii) << ascii;
        if (s.alsoNarrows != 0) {
            // Narrowing then widening lands on the other full-width form.
            EXPECT_EQ(Narrow(Code(s.alsoNarrows)), ascii) << ascii;
            EXPECT_EQ(Widen(Narrow(Code(s.alsoNarrows))), Code(s.wide)) << ascii;
        }
    }
}

// Every other code of 0x8140 to 0x819E has no half-width form, among them ＼ 0x815F.
TEST(AlnumWidth, OtherSymbolCodesStayFullWidth) {
    std::set<unsigned> narrowing;
    for (const SymbolPair& s : kSymbols) {
        narrowing.insert(s.wide);
        if (s.alsoNarrows != 0)
            narrowing.insert(s.alsoNarrows);
    }
    ASSERT_EQ(narrowing.size(), 39u);
    for (unsigned code = 0x8140; code <= 0x819E; ++code) {
        if (narrowing.count(code) == 0) {
            EXPECT_EQ(Narrow(Code(code)), Code(code)) << std::hex << code;
        }
    }
    EXPECT_EQ(Narrow(Code(0x813F)), Code(0x813F));
    EXPECT_EQ(Narrow(Code(0x819F)), Code(0x819F));
}

TEST(AlnumWidth, LettersAndDigitsAtTheEndsOfTheirRanges) {
    struct Case {
        char ascii;
        unsigned wide;
    };
    const Case cases[] = {{'0', 0x824F}, {'9', 0x8258}, {'A', 0x8260}, {'Z', 0x8279}, {'a', 0x8281}, {'z', 0x829A}};
    for (const Case& c : cases) {
        const std::string ascii(1, c.ascii);
        EXPECT_EQ(Widen(ascii), Code(c.wide)) << ascii;
        EXPECT_EQ(Narrow(Code(c.wide)), ascii) << ascii;
    }
    // Just outside each range: Greek, Cyrillic and unassigned codes stay.
    for (unsigned code : {0x824Eu, 0x8259u, 0x825Fu, 0x827Au, 0x8280u, 0x829Bu, 0x839Fu, 0x8440u})
        EXPECT_EQ(Narrow(Code(code)), Code(code)) << std::hex << code;
    EXPECT_EQ(Widen("Velto 2"), Sjis("Ｖｅｌｔｏ　２"));
    EXPECT_EQ(Narrow(Sjis("Ｖｅｌｔｏ　２")), "Velto 2");
}

// A double-byte character is taken whole: its trail byte is never read as ASCII,
// and a trail byte 0x81 or 0x82 never starts a code of its own.
TEST(AlnumWidth, DoubleByteCharactersAreNeverSplit) {
    struct Case {
        std::string in;
        std::string narrowed;
        std::string widened;
    };
    const Case cases[] = {
        {"\x83\x41", "\x83\x41", "\x83\x41"}, // ア, trail 'A'
        {"\x83\x61", "\x83\x61", "\x83\x61"}, // ヂ, trail 'a'
        {"\x82\x60", "A", "\x82\x60"}, // Ａ
        {"\x88\x81\x40", "\x88\x81@", "\x88\x81\x81\x97"}, // trail 0x81, then '@'
        {"\x88\x82\x60", "\x88\x82`", "\x88\x82\x81\x65"}, // trail 0x82, then '`'
        {"\x88\xA2\x83\x40", "\x88\xA2\x83\x40", "\x88\xA2\x83\x40"}, // kanji and katakana
        {"\xB1\xDE\xA1", "\xB1\xDE\xA1", "\xB1\xDE\xA1"}, // half-width kana
        {"\t\r\n\x01\x7F\x80\xA0\xFF", "\t\r\n\x01\x7F\x80\xA0\xFF", "\t\r\n\x01\x7F\x80\xA0\xFF"},
        {"", "", ""},
        {"\x82", "\x82", "\x82"}, // a lead byte before the terminator
        {"A\x81", "A\x81", "\x82\x60\x81"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Narrow(c.in), c.narrowed) << ::testing::PrintToString(c.in);
        EXPECT_EQ(Widen(c.in), c.widened) << ::testing::PrintToString(c.in);
    }
}

} // namespace
} // namespace velto::test
