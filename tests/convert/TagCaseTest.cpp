#include <gtest/gtest.h>

#include <string>

#include "tests/convert/ConvertTestSupport.h"

namespace velto::test {
namespace {

struct TagCaseCase {
    std::string in;
    bool upper;
    std::string out;
};

TEST(NormalizeTagCase, Examples) {
    const TagCaseCase cases[] = {
        {R"(<a href="Index.html">Top</a>)", true, R"(<A HREF="Index.html">Top</A>)"},
        {R"(<a href=Index.html>)", true, R"(<A HREF=INDEX.HTML>)"},
        {R"(<TABLE BORDER=1 WIDTH="100%">)", false, R"(<table border=1 width="100%">)"},
        {R"(<a title='Hi'>)", true, R"(<A TITLE='HI'>)"},
        {R"(<img alt="a>b" src=x>c)", true, R"(<IMG ALT="a>b" SRC=X>c)"},
        {R"(<<a>b>c)", true, R"(<<A>B>c)"},
        {R"(a>b<c>)", true, R"(a>b<C>)"},
        {R"(x<b y)", true, R"(x<B Y)"},
        {R"(5" <b>x)", true, R"(5" <b>x)"},
        {R"(5" "<b>x)", true, R"(5" "<B>x)"},
        {R"(ef> <b>)", true, R"(ef> <B>)"},
        {R"(<P>Text</P>)", false, R"(<p>Text</p>)"},
        {"<a b=\"<c>\" d>e", true, "<A B=\"<c>\" D>e"},
        {"", true, ""},
    };
    for (const TagCaseCase& c : cases)
        EXPECT_EQ(TagCase(c.in, c.upper), c.out) << c.in << (c.upper ? " upper" : " lower");
}

// Double-byte characters are copied whole and leave depth and quotes alone, even
// when the trail byte is a letter, '<', '>' or '"'.
TEST(NormalizeTagCase, DoubleByteCharactersAreCopiedWhole) {
    const TagCaseCase cases[] = {
        {"<\x83\x41>", false, "<\x83\x41>"}, // ア, trail 'A'
        {"<\x83\x61>", true, "<\x83\x61>"}, // ヂ, trail 'a'
        {"<\x82\x81\x82\x60>", true, "<\x82\x81\x82\x60>"}, // full-width ａ and Ａ
        {"\x81\x3C"
         "a>b",
         true,
         "\x81\x3C"
         "a>b"}, // trail '<' outside a tag
        {"<a\x81\x3E"
         "b>c",
         true,
         "<A\x81\x3E"
         "B>c"}, // trail '>' inside a tag
        {"<a\x81\x22"
         "b>c",
         true,
         "<A\x81\x22"
         "B>c"}, // trail '"' inside a tag
        {"\x81\x22<b>", true, "\x81\x22<B>"}, // trail '"' outside a tag
        {"<\xE0\x61\xFC\x3E"
         "b>",
         true,
         "<\xE0\x61\xFC\x3E"
         "B>"}, // lead bytes of the upper range
        {"<\xB1\x80\xA0\xFD 1a\xFF>", true, "<\xB1\x80\xA0\xFD 1A\xFF>"}, // other single bytes
        {"<a\x88", true, "<A\x88"}, // lead byte before the terminator
    };
    for (const TagCaseCase& c : cases)
        EXPECT_EQ(TagCase(c.in, c.upper), c.out) << ::testing::PrintToString(c.in);
}

// Every call starts outside any tag and quote.
TEST(NormalizeTagCase, NoStateCarriesOverBetweenCalls) {
    EXPECT_EQ(TagCase("<a \"b", true), "<A \"b");
    EXPECT_EQ(TagCase("c> <d>", true), "c> <D>");
}

} // namespace
} // namespace velto::test
