// Detection over a file given in blocks against detection over the whole file, with
// the block edges at every place.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "codec/TextFormat.h"
#include "codec/TextFormatScan.h"
#include "codec/Utf8Check.h"

namespace velto {
namespace {

const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.c_str()); }

// Each holds what an edge may cut: a CR LF, a pair or an escape sequence, a UTF-8
// sequence, the mark; and what decides the result late (the last break, the last
// marker, a NUL, an invalid byte).
const std::vector<std::string> kFiles = {
    "abc\r\n\x8A\xBF\x8E\x9A\r\nxyz\r\n",
    "abc\n\xB4\xC1\xBB\xFA\n\x8E\xB6\n",
    "ab\r\n\x1B$B4A\x1B(B\r\n" + std::string(1, '\0') + "z\r",
    "\xB4\xC1\r\n\x8A\xBF\n",
    "abc漢字\nｶﾅ𠮷\n",
    "abc漢字\r\nｶﾅ𠮷\r\n\n",
    "\xEF\xBB\xBF漢字\r\n\r😀",
    "\xEF\xBB\xBF\x82\xA0\r\n\n",
    "plain ascii\r\nonly\n",
    "漢字\n\xE6\xBC",
    "漢字\r",
    "",
    // The UTF-8 line-break mixes, some past a vector block: another kind first, last,
    // or in the middle, a CR LF cut by a block of 16.
    "漢字\r\nx\n",
    "\n漢字\r\n",
    "漢字\nx\r\n",
    "漢字 0123456789abcdef0123\r\n456789\rabcdef 0123456789\r\n",
    "漢字 0123456789ab\r\ncdef0123456789abcdef\n0123456789abcdef\r\n",
    "漢字 0123456789abcdef0123456789abcdef\n0123456789abcdef\n",
    "漢字 0123456789abcdef0123456789abcdef\r\n0123456789abcdef\r\n",
};

void expectSame(const TextFormatScan& expected, const TextFormatScan& got) {
    for (const bool mac : {false, true}) {
        const Classification a = expected.Result(mac), b = got.Result(mac);
        EXPECT_EQ(b.format, a.format);
        EXPECT_EQ(b.warnNul, a.warnNul);
        EXPECT_EQ(b.warnLineBreak, a.warnLineBreak);
        EXPECT_EQ(b.utf8, a.utf8);
    }
    EXPECT_EQ(got.LooksLikeUtf8(), expected.LooksLikeUtf8());
    EXPECT_EQ(got.HasNul(), expected.HasNul());
    EXPECT_EQ(got.Form(), expected.Form());
}

void add(TextFormatScan& scan, const std::string& file, std::size_t from, std::size_t to) {
    const std::string block = file.substr(from, to - from); // followed by its NUL
    scan.Add(U(block), static_cast<std::ptrdiff_t>(block.size()));
}

TEST(TextFormatScan, BlocksCutAnywhereDetectAsTheWholeFile) {
    for (const std::string& file : kFiles) {
        SCOPED_TRACE(file);
        TextFormatScan whole;
        add(whole, file, 0, file.size());
        EXPECT_EQ(whole.LooksLikeUtf8(), LooksLikeUtf8(U(file), static_cast<std::ptrdiff_t>(file.size())));
        // The whole file at once, which looks at the line breaks only for UTF-8.
        for (const bool mac : {false, true}) {
            const Classification a = whole.Result(mac),
                                 b = DetectTextFormat(U(file), static_cast<std::ptrdiff_t>(file.size()), mac);
            EXPECT_EQ(b.format, a.format);
            EXPECT_EQ(b.warnNul, a.warnNul);
            EXPECT_EQ(b.warnLineBreak, a.warnLineBreak);
            EXPECT_EQ(b.utf8, a.utf8);
        }
        if (whole.Result(true).format == kFormatUtf8) {
            EXPECT_EQ(whole.Form(), Utf8FormOf(U(file), static_cast<std::ptrdiff_t>(file.size())));
        }
        for (std::size_t cut = 0; cut <= file.size(); ++cut) {
            SCOPED_TRACE(cut);
            TextFormatScan two;
            add(two, file, 0, cut);
            add(two, file, cut, file.size());
            expectSame(whole, two);
        }
        TextFormatScan bytes;
        for (std::size_t at = 0; at < file.size(); ++at)
            add(bytes, file, at, at + 1);
        expectSame(whole, bytes);
    }
}

} // namespace
} // namespace velto
