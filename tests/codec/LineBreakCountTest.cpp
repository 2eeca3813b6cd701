// Line breaks counted a block at a time agree with a byte-by-byte count, wherever a
// CR LF falls and however many breaks a text holds (more than a byte's worth in each
// lane of the vector count).
#include <cstddef>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "codec/LineBreakCount.h"

namespace velto {
namespace {

LineBreakCounts countByBytes(const std::string& text) {
    LineBreakCounts counts{};
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++counts.crlf;
            ++i;
        } else if (text[i] == '\r') {
            ++counts.cr;
        } else if (text[i] == '\n') {
            ++counts.lf;
        }
    }
    return counts;
}

TEST(LineBreakCount, AgreesWithAByteByByteCount) {
    std::mt19937 random(26);
    const char alphabet[] = {'\r', '\n', 'a', '\x82'};
    for (const std::size_t size : {0u, 1u, 15u, 16u, 17u, 33u, 4096u, 255u * 16u + 7u, 70000u}) {
        for (const int breaksOnly : {0, 1}) {
            std::string text(size, 'a');
            for (char& c : text)
                c = alphabet[random() % (breaksOnly ? 2 : 4)];
            SCOPED_TRACE(testing::Message() << size << (breaksOnly ? " breaks only" : " mixed"));
            const LineBreakCounts got = CountLineBreaks(reinterpret_cast<const unsigned char*>(text.c_str()),
                                                        static_cast<std::ptrdiff_t>(text.size()));
            const LineBreakCounts want = countByBytes(text);
            EXPECT_EQ(got.crlf, want.crlf);
            EXPECT_EQ(got.lf, want.lf);
            EXPECT_EQ(got.cr, want.cr);
        }
    }
}

} // namespace
} // namespace velto
