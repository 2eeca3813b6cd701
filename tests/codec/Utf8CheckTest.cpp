// UTF-8 recognised: real UTF-8 text is, Shift_JIS and EUC-JP text is not, and
// neither is text that is valid UTF-8 only because it is ASCII.
#include "codec/Utf8Check.h"

#include <gtest/gtest.h>

#include "CodecRun.h"

#include <algorithm>
#include <random>
#include <string>

namespace velto {
namespace {

bool Check(const std::string& s) {
    return LooksLikeUtf8(reinterpret_cast<const unsigned char*>(s.data()), static_cast<std::ptrdiff_t>(s.size()));
}

TEST(Utf8Check, RecognisesUtf8AndNothingElse) {
    const std::string ascii(100, 'a');
    struct Case {
        const char* name;
        std::string bytes;
        bool utf8;
    } cases[] = {
        {"japanese utf-8", "日本語のテキスト\n", true},
        {"after a long ascii run", ascii + "é" + ascii, true},
        {"four-byte sequence", "\xF0\x9F\x98\x80", true},
        {"plain ascii", ascii + "\r\n", false},
        {"empty", "", false},
        {"shift_jis", ascii + "\x93\xFA\x96\x7B\x8C\xEA\r\n", false},
        {"euc-jp", ascii + "\xC6\xFC\xCB\xDC\xB8\xEC\n", false},
        {"half-width kana", "\xB1\xB2\xB3", false},
        {"cut short at the end", "日本\xE8\xAA", false},
        {"overlong", "\xC0\xAF", false},
        {"overlong three bytes", "\xE0\x80\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"beyond u+10ffff", "\xF4\x90\x80\x80", false},
        {"lone continuation", "a\x80", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Check(c.bytes), c.utf8) << c.name;
}

class Utf8CheckTables : public test::EveryKernelTable {};

// Random mixes of the sequences whose second byte is limited (E0, ED, F0, F4), cut
// anywhere, short and past several vector blocks: on every table the check agrees with
// the walk one sequence at a time.
TEST_P(Utf8CheckTables, AgreesWithTheWalkOfWholeSequences) {
    const char* pieces[] = {"a",
                            "日",
                            "\xE0\xA0\x80",
                            "\xED\x9F\xBF",
                            "\xEF\xBF\xBF",
                            "\xF0\x90\x80\x80",
                            "\xF4\x8F\xBF\xBF",
                            "\xC3\xA9",
                            "\r\n",
                            "\xE0\x9F\xBF",
                            "\xED\xA0\x80",
                            "\xE3\x81",
                            "\x80"};
    const int valid = 9; // the pieces before this are valid UTF-8 on their own
    std::mt19937 random(25);
    for (int round = 0; round < 4000; ++round) {
        std::string s;
        // Short mixes of every piece, and long ones of valid pieces with one byte at
        // most made anything.
        const bool long_ = round % 2 == 1;
        const int count = static_cast<int>(random() % (long_ ? 120 : 12));
        for (int k = 0; k < count; ++k)
            s += pieces[random() % (long_ ? valid : sizeof pieces / sizeof pieces[0])];
        if (long_ && !s.empty() && random() % 2 == 0)
            s[random() % s.size()] = static_cast<char>(random() % 256);
        s.resize(s.size() - random() % 2 * std::min<std::size_t>(s.size(), 1));
        const auto* p = reinterpret_cast<const unsigned char*>(s.data());
        const auto n = static_cast<std::ptrdiff_t>(s.size());
        const bool walked = ValidUtf8Prefix(p, n) == n && std::any_of(s.begin(), s.end(), [](char c) {
                                return static_cast<unsigned char>(c) >= 0x80;
                            });
        ASSERT_EQ(Check(s), walked) << s;
        ASSERT_EQ(CheckUtf8(p, n).valid, ValidUtf8Prefix(p, n) == n) << s;
    }
}

VELTO_ON_EVERY_KERNEL_TABLE(Utf8CheckTables);

} // namespace
} // namespace velto
