#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tests/convert/ConvertTestSupport.h"

namespace velto::test {
namespace {

constexpr int kRounds = 3000;

// Texts of 0 to 300 bytes without NUL; half the bytes come from the values that
// steer the walks (lead bytes at the range ends, kana, sound marks, tag bytes, the
// codes' first bytes), the rest from 1 to 255.
std::string RandomText(std::mt19937& rng) {
    static const unsigned char kSteering[] = {0x81, 0x82, 0x83, 0x9F, 0xE0, 0xFC, 0xA1, 0xB6, 0xCA, 0xDE, 0xDF, 0x40,
                                              0x60, 0x9E, 0x9A, '<',  '>',  '"',  'a',  'Z',  ' ',  0x80, 0xFD};
    std::uniform_int_distribution<int> length(0, 300);
    std::uniform_int_distribution<int> anyByte(1, 255);
    std::uniform_int_distribution<std::size_t> steering(0, sizeof kSteering - 1);
    std::bernoulli_distribution pickSteering(0.5);
    std::string text(length(rng), '\0');
    for (char& c : text)
        c = static_cast<char>(pickSteering(rng) ? kSteering[steering(rng)] : anyByte(rng));
    return text;
}

TEST(TransformProperties, WidenThenNarrowGivesBackPrintableAscii) {
    std::mt19937 rng(20240603);
    std::uniform_int_distribution<int> length(0, 200);
    std::uniform_int_distribution<int> printable(0x20, 0x7E);
    for (int round = 0; round < kRounds; ++round) {
        std::string text(length(rng), '\0');
        for (char& c : text)
            c = static_cast<char>(printable(rng));
        const std::string wide = Widen(text);
        ASSERT_EQ(wide.size(), 2 * text.size());
        ASSERT_EQ(Narrow(wide), text);
    }
}

// The buffers RunTransform hands out are exactly the stated capacity, so any write
// past the bound or a missing NUL fails there; here the counts meet the bounds.
TEST(TransformProperties, OutputsStayWithinTheirBounds) {
    std::mt19937 rng(7);
    for (int round = 0; round < kRounds; ++round) {
        const std::string text = RandomText(rng);
        const std::size_t n = text.size();
        EXPECT_LE(Kana(text).size(), 2 * n);
        EXPECT_LE(Widen(text).size(), 2 * n);
        EXPECT_LE(Narrow(text).size(), n);
        EXPECT_EQ(TagCase(text, true).size(), n);
        EXPECT_EQ(TagCase(text, false).size(), n);
        if (HasFailure())
            FAIL() << "input " << ::testing::PrintToString(text);
    }
}

// Without tags in the text nothing changes, whatever else it holds.
TEST(TransformProperties, TagCaseLeavesTextWithoutTagsAlone) {
    std::mt19937 rng(11);
    for (int round = 0; round < kRounds; ++round) {
        std::string text = RandomText(rng);
        for (char& c : text) {
            if (c == '<')
                c = '(';
        }
        ASSERT_EQ(TagCase(text, true), text);
        ASSERT_EQ(TagCase(text, false), text);
    }
}

} // namespace
} // namespace velto::test
