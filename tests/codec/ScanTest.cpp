// The format scan and the classification table.
#include "codec/Scan.h"
#include "CodecRun.h"
#include "codec/TextFormat.h"
#include "codec/reference/Reference.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>
#include <vector>

namespace velto {
namespace {

using test::B;
using test::Bytes;
using test::Hex;

// Checks how raw bytes are sorted into a text format, first in separate steps and then as a whole.
// Byte tables go through ScanKanjiCode, whose kanji code, line break and flags are compared with
// fixed values and with reference::Scan; ClassifyTextFormat is then fed such codes directly, and
// DetectTextFormat is given whole texts, UTF-8 included. Each buffer handed to a scan carries a
// zero byte after its counted length. Tests on the KanjiScan and Detection fixtures take a kernel
// table as parameter, while those of ClassifyTextFormat and FormatLabel are plain tests.
struct ScanCase {
    const char* name;
    Bytes data;
    int kanjiCode;
    int lineBreak;
    int flags;
};

// The -1 starting values lie outside the codes 0 to 3 that the tables expect, so an output the
// scan left unwritten fails the comparison instead of passing as 0.
struct ScanResult {
    KanjiCode kanjiCode = static_cast<KanjiCode>(-1);
    LineBreak lineBreak = static_cast<LineBreak>(-1);
    int flags = -1;
};

// Scans a copy with a zero appended but passes the length without it. A CR as the last counted
// byte makes the scan look one byte further for an LF, so that byte must exist; were it counted,
// every case would come back with the NUL flag.
ScanResult ScanOf(const Bytes& data) {
    Bytes terminated = data;
    terminated.push_back(0);
    ScanResult r;
    r.flags = ScanKanjiCode(terminated.data(), static_cast<std::ptrdiff_t>(data.size()), r.kanjiCode, r.lineBreak);
    return r;
}

class KanjiScan : public test::EveryKernelTable {};

TEST_P(KanjiScan, Table) {
    // The numbers are the raw enum values: kanji code 0 none, 1 JIS, 2 Shift_JIS, 3 EUC; line
    // break 0 none, 1 LF, 2 CR, 3 CR LF; flags 2 when a NUL is present. Together the rows fix the
    // precedence: an ESC beats EUC bytes on either side of it, but between an ESC and a Shift_JIS
    // marker the later one decides. So 82 A0 1B 28 42 gives 1, and 1B 28 42 82 A0 gives 2.
    const ScanCase cases[] = {
        {"empty", {}, 0, 0, 0},
        {"ascii lf", B("ab\ncd\n"), 0, 1, 0},
        {"ascii crlf", B("ab\r\ncd\r\n"), 0, 3, 0},
        {"ascii cr", B("ab\rcd\r"), 0, 2, 0},
        {"ascii no break", B("abc"), 0, 0, 0},
        {"last break wins: crlf then lf", B("a\r\nb\r\nc\n"), 0, 1, 0},
        {"last break wins: lf then crlf", B("a\nb\r\n"), 0, 3, 0},
        {"final lone cr reads the terminator", B("a\r\nb\r"), 0, 2, 0},
        {"cr cr lf", B("a\r\r\n"), 0, 3, 0},
        {"lf cr", B("a\n\r"), 0, 2, 0},
        {"sjis kanji 82 A0 (trail is an EUC byte)", B({0x82, 0xA0}), 2, 0, 0},
        {"sjis trail in 81-9F counts as sjis", B({0xE0, 0x9F}), 2, 0, 0},
        {"sjis E0-FC lead with high trail only: euc", B({0xE0, 0xA1, 0xFC, 0xFC}), 3, 0, 0},
        {"half-width katakana only: euc", B({0xB1, 0xB2, 0x0A}), 3, 1, 0},
        {"euc early, 0x85 late: sjis", B({0xA4, 0xA2, 0x61, 0x85}), 2, 0, 0},
        {"esc after the last sjis byte: jis", B({0x82, 0xA0, 0x1B, 0x28, 0x42}), 1, 0, 0},
        {"esc before the first sjis byte: sjis", B({0x1B, 0x28, 0x42, 0x82, 0xA0}), 2, 0, 0},
        {"euc then esc: jis", B({0xA4, 0xA2, 0x1B}), 1, 0, 0},
        {"esc then euc stays jis", B({0x1B, 0xA4, 0xA2}), 1, 0, 0},
        {"8E, 8F, 80, A0, FF count for nothing", B({0x8E, 0x8F, 0x80, 0xA0, 0xFF}), 0, 0, 0},
        {"8D and 90 are sjis markers", B({0x8D}), 2, 0, 0},
        {"nul flag", B({0x61, 0x00, 0x62, 0x0A}), 0, 1, 2},
        {"nul only", B({0x00}), 0, 0, 2},
    };
    for (const ScanCase& c : cases) {
        const ScanResult r = ScanOf(c.data);
        EXPECT_EQ(r.kanjiCode, c.kanjiCode) << c.name;
        EXPECT_EQ(r.lineBreak, c.lineBreak) << c.name;
        EXPECT_EQ(r.flags, c.flags) << c.name;
    }
}

TEST_P(KanjiScan, NegativeLengthLeavesZeros) {
    // The data holds an ESC and an LF, so reading any of it could show up as a non-zero code. The
    // outputs start at 7 to prove that the call itself writes the zeros.
    const unsigned char data[] = {0x1B, 0x0A, 0x00};
    auto kanjiCode = static_cast<KanjiCode>(7);
    auto lineBreak = static_cast<LineBreak>(7);
    EXPECT_EQ(ScanKanjiCode(data, -1, kanjiCode, lineBreak), 0);
    EXPECT_EQ(kanjiCode, 0);
    EXPECT_EQ(lineBreak, 0);
}

// The scan works backwards in blocks of 16 and groups of 128 bytes; placing each
// marker at every offset of texts longer than several of them checks their edges
// against the byte-at-a-time rules.
TEST_P(KanjiScan, AgreesWithTheRulesAtEveryOffset) {
    const unsigned char markers[] = {0x1B, 0x85, 0xA4, 0x0A, 0x0D, 0x00, 0x8E, 0x9F, 0xFE, 0x80};
    std::vector<int> lengths;
    for (int len = 1; len <= 70; ++len)
        lengths.push_back(len);
    // These lengths fall just below, on and just above one and two groups of 128, or leave a
    // remainder: 143 is 128 + 15, and 401 is 3 * 128 + 17.
    for (int len : {127, 128, 129, 143, 255, 256, 257, 300, 401})
        lengths.push_back(len);
    // Both loops run over the same markers, so each ordered pair is tried, a marker with itself
    // included. The offset moves in steps of 3 or 5 to limit the work; since each length from 1 to
    // 70 is used, the distance from the end, where the scan starts, still takes every value in
    // that range.
    for (unsigned char m1 : markers)
        for (unsigned char m2 : markers)
            for (int len : lengths)
                for (int at = 0; at<len; at += len> 70 ? 5 : 3) {
                    Bytes data(static_cast<std::size_t>(len), 'x');
                    data[static_cast<std::size_t>(at)] = m1;
                    // The second marker lands on either side of the first: with length 128, offset
                    // 5 gives 40 and offset 20 gives 145 % 128 = 17. Where both offsets coincide,
                    // as they must at length 1, the second marker replaces the first.
                    data[static_cast<std::size_t>((at * 7 + 5) % len)] = m2;
                    // Added after the markers are placed and left out of len, so it serves as the
                    // terminator and not as a NUL in the text.
                    data.push_back(0);
                    KanjiCode k1;
                    LineBreak l1;
                    // The reference scan reports through plain ints and the real one through
                    // enums, hence the int{} conversions before the tuples are compared.
                    int k2, l2;
                    const int f1 = ScanKanjiCode(data.data(), len, k1, l1);
                    const int f2 = reference::Scan(data.data(), len, k2, l2);
                    ASSERT_EQ(std::make_tuple(int{k1}, int{l1}, f1), std::make_tuple(k2, l2, f2)) << Hex(data);
                }
}

TEST_P(KanjiScan, AgreesWithTheRulesOnRandomText) {
    // A fixed seed gives the same texts on each run and for each kernel table, so a failure can be
    // repeated.
    std::mt19937 random(7);
    const unsigned char alphabet[] = {0x0A, 0x0D, 0x00, 0x1B, 0x41, 0x82, 0xA0, 0xA4, 0xE0, 0x8E, 0x8F, 0x24, 0xFF};
    for (int round = 0; round < 3000; ++round) {
        // Zero is a possible length, leaving just the terminator in the buffer; the longest, 599,
        // spans four groups of 128 and a remainder.
        const int len = static_cast<int>(random() % 600);
        Bytes data;
        // About a quarter of the bytes take any value, the cast keeping the low eight bits. The
        // rest come from the alphabet, where sizeof equals the number of entries because each is
        // one byte.
        for (int k = 0; k < len; ++k)
            data.push_back(random() % 4 == 0 ? static_cast<unsigned char>(random())
                                             : alphabet[random() % sizeof alphabet]);
        data.push_back(0);
        KanjiCode k1;
        LineBreak l1;
        int k2, l2;
        const int f1 = ScanKanjiCode(data.data(), len, k1, l1);
        const int f2 = reference::Scan(data.data(), len, k2, l2);
        ASSERT_EQ(std::make_tuple(int{k1}, int{l1}, f1), std::make_tuple(k2, l2, f2)) << Hex(data);
    }
}

// The expectation with Mac permitted; the result with Mac refused is derived from it in the test.
// The warn field covers the line break warning alone.
struct ClassCase {
    int kanjiCode;
    int lineBreak;
    bool warn;
    TextFormat format;
};

TEST(ClassifyTextFormat, TableWithMacPermitted) {
    // All sixteen pairs of kanji code and line break are listed, so a changed rule shows up here
    // whichever pair it touches.
    const ClassCase table[] = {
        {0, 0, false, kFormatWindows}, {0, 1, false, kFormatUnix},    {0, 2, false, kFormatMac},
        {0, 3, false, kFormatWindows}, {1, 3, false, kFormatNetwork}, {1, 0, true, kFormatNetwork},
        {1, 1, true, kFormatNetwork},  {1, 2, true, kFormatNetwork},  {2, 0, false, kFormatWindows},
        {2, 3, false, kFormatWindows}, {2, 1, true, kFormatWindows},  {2, 2, false, kFormatMac},
        {3, 1, false, kFormatUnix},    {3, 0, true, kFormatUnix},     {3, 2, true, kFormatUnix},
        {3, 3, true, kFormatUnix},
    };
    for (const ClassCase& c : table) {
        for (bool useMac : {true, false}) {
            const Classification r =
                ClassifyTextFormat(static_cast<KanjiCode>(c.kanjiCode), static_cast<LineBreak>(c.lineBreak), 0, useMac);
            // Only rows that expect Mac depend on the permission. Row {2, 2} gives Mac without a
            // warning when permitted, and Windows with one when refused; row {2, 1} gives Windows
            // with a warning both times.
            const bool mac = c.format == kFormatMac;
            EXPECT_EQ(r.format, mac && !useMac ? kFormatWindows : c.format)
                << c.kanjiCode << "/" << c.lineBreak << " mac " << useMac;
            // The table never warns for a Mac result; the permission rule warns instead.
            EXPECT_EQ(r.warnLineBreak, c.warn || (mac && !useMac))
                << c.kanjiCode << "/" << c.lineBreak << " mac " << useMac;
            EXPECT_FALSE(r.warnNul);
        }
    }
}

TEST(ClassifyTextFormat, NulFlagWarnsBesideTheLineBreakWarning) {
    // Shift_JIS with LF already warns about its line break. Adding the NUL flag must raise the
    // second warning without hiding the first or changing the format.
    const Classification r = ClassifyTextFormat(kKanjiSjis, kBreakLf, kScanHasNul, false);
    EXPECT_TRUE(r.warnNul);
    EXPECT_TRUE(r.warnLineBreak);
    EXPECT_EQ(r.format, kFormatWindows);
}

class Detection : public test::EveryKernelTable {};

// Real text of each kanji code with each line break, through the scan and the table.
TEST_P(Detection, EachEncodingWithEachLineBreak) {
    // The three byte strings spell the same text. The EUC bytes are the JIS ones with the high bit
    // set, 46 7C becoming C6 FC, and the JIS string returns to ASCII before its final letter.
    const Bytes sjis = B({0x93, 0xFA, 0x96, 0x7B, 0x8C, 0xEA, 0x61}); // 日本語a
    const Bytes euc = B({0xC6, 0xFC, 0xCB, 0xDC, 0xB8, 0xEC, 0x61});
    const Bytes jis = B({0x1B, 0x24, 0x42, 0x46, 0x7C, 0x4B, 0x5C, 0x38, 0x6C, 0x1B, 0x28, 0x42, 0x61});
    const Bytes ascii = B("plain");
    struct Row {
        const char* name;
        Bytes line;
        TextFormat byBreak[4]; // none, LF, CR, CR LF
        bool warnByBreak[4];
    };
    const Row rows[] = {
        {"ascii", ascii, {kFormatWindows, kFormatUnix, kFormatMac, kFormatWindows}, {false, false, false, false}},
        {"sjis", sjis, {kFormatWindows, kFormatWindows, kFormatMac, kFormatWindows}, {false, true, false, false}},
        {"euc", euc, {kFormatUnix, kFormatUnix, kFormatUnix, kFormatUnix}, {true, false, true, true}},
        {"jis", jis, {kFormatNetwork, kFormatNetwork, kFormatNetwork, kFormatNetwork}, {true, true, true, false}},
    };
    // The order must match the columns of byBreak and warnByBreak, since lb indexes all three
    // arrays.
    const Bytes breaks[4] = {{}, B("\n"), B("\r"), B("\r\n")};
    for (const Row& row : rows)
        for (int lb = 0; lb < 4; ++lb) {
            Bytes data;
            for (int line = 0; line < 3; ++line) {
                data.insert(data.end(), row.line.begin(), row.line.end());
                data.insert(data.end(), breaks[lb].begin(), breaks[lb].end());
            }
            data.push_back(0);
            // The terminator is taken off again, so in the CR column the last counted byte is a CR
            // followed by the zero.
            const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(data.size()) - 1;
            const Classification allowed = DetectTextFormat(data.data(), n, true);
            EXPECT_EQ(allowed.format, row.byBreak[lb]) << row.name << " break " << lb;
            EXPECT_EQ(allowed.warnLineBreak, row.warnByBreak[lb]) << row.name << " break " << lb;
            EXPECT_FALSE(allowed.warnNul);
            const Classification refused = DetectTextFormat(data.data(), n, false);
            // Refusing Mac may alter only results that were Mac; the other branch holds every
            // other result to the same format and line break warning.
            if (row.byBreak[lb] == kFormatMac) {
                EXPECT_EQ(refused.format, kFormatWindows) << row.name;
                EXPECT_TRUE(refused.warnLineBreak) << row.name;
            } else {
                EXPECT_EQ(refused.format, allowed.format);
                EXPECT_EQ(refused.warnLineBreak, allowed.warnLineBreak);
            }
        }
}

TEST_P(Detection, WarningsOfTheEdgeCases) {
    struct Case {
        const char* name;
        Bytes data;
        TextFormat format;
        bool warnNul;
        bool warnLineBreak;
    };
    // In the half-width kana row both bytes are above A0 and no Shift_JIS marker appears, so the
    // text counts as EUC, and its CR LF then draws the warning.
    const Case cases[] = {
        {"empty", {}, kFormatWindows, false, false},
        {"sjis with nul and lf", B({0x82, 0xA0, 0x00, 0x0A}), kFormatWindows, true, true},
        {"mixed crlf then final lf", B("a\r\nb\n"), kFormatUnix, false, false},
        {"final lone cr, mac refused", B("a\r\nb\r"), kFormatWindows, false, true},
        {"half-width kana sjis file looks like euc", B({0xB1, 0xB2, 0x0D, 0x0A}), kFormatUnix, false, true},
    };
    for (const Case& c : cases) {
        Bytes data = c.data;
        data.push_back(0);
        const Classification r = DetectTextFormat(data.data(), static_cast<std::ptrdiff_t>(c.data.size()), false);
        EXPECT_EQ(r.format, c.format) << c.name;
        EXPECT_EQ(r.warnNul, c.warnNul) << c.name;
        EXPECT_EQ(r.warnLineBreak, c.warnLineBreak) << c.name;
    }
}

// The classification of `bytes` with the Mac format refused, as a load makes it.
Classification Classify(const std::string& bytes) {
    // The zero is appended as a one-character std::string because a "\0" literal would be taken as
    // an empty C string and add nothing. The length passed on comes from bytes, so the zero stays
    // uncounted.
    const Bytes data = B(bytes + std::string(1, '\0'));
    return DetectTextFormat(data.data(), static_cast<std::ptrdiff_t>(bytes.size()), false);
}

// UTF-8 comes before the scan: the mark, or valid UTF-8 beyond ASCII. Its form is
// the file's own; a line break not of that form is warned of.
TEST_P(Detection, Utf8ByMarkOrValidMultiByteText) {
    struct Case {
        const char* name;
        std::string data;
        bool bom;
        bool crLf;
        bool warnLineBreak;
    };
    // The last break sets crLf, so an LF after a CR LF gives false and a warning; lone CRs give
    // true and a warning. With no break at all the form falls back to kNativeCrLf. The literal
    // before "abc" is split because a hex escape swallows all hex digits that follow, and a, b and
    // c are such digits.
    const Case cases[] = {
        {"lf", "漢字\nx\n", false, false, false},
        {"crlf", "漢字\r\nx\r\n", false, true, false},
        {"mark, crlf", "\xEF\xBB\xBF漢\r\n", true, true, false},
        {"mark and ascii only",
         "\xEF\xBB\xBF"
         "abc\n",
         true, false, false},
        {"mark alone", "\xEF\xBB\xBF", true, Utf8Form::kNativeCrLf, false},
        {"no break", "😀", false, Utf8Form::kNativeCrLf, false},
        {"mixed, last lf", "漢\r\nx\n", false, false, true},
        {"lone cr", "漢\rx\r", false, true, true},
        {"mark before invalid bytes", "\xEF\xBB\xBF\x82\xA0\n", true, false, false},
    };
    for (const Case& c : cases) {
        const Classification r = Classify(c.data);
        EXPECT_EQ(r.format, kFormatUtf8) << c.name;
        EXPECT_EQ(r.utf8.bom, c.bom) << c.name;
        EXPECT_EQ(r.utf8.crLf, c.crLf) << c.name;
        EXPECT_EQ(r.warnLineBreak, c.warnLineBreak) << c.name;
    }
}

// Real Shift_JIS, EUC-JP and JIS text is never taken for UTF-8, short or made of
// half-width kana alone.
TEST_P(Detection, LegacyTextIsNotUtf8) {
    struct Case {
        const char* name;
        std::string data;
        TextFormat format;
    };
    // Each non-ASCII row breaks UTF-8 somewhere. Bytes 80 to BF, such as 82, 8A, A4 or B1, cannot
    // start a character. C3 BD C4 is the closest call: C3 BD is a valid pair, but C4 then needs a
    // continuation byte and meets CR. The JIS row has no byte above 7F, so it is not UTF-8 beyond
    // ASCII.
    const Case cases[] = {
        {"ascii", "abc\r\n", kFormatWindows},
        {"sjis half-width kana ｱｲｳｴｵ, crlf", "\xB1\xB2\xB3\xB4\xB5\r\n", kFormatUnix},
        {"sjis half-width kana ﾃｽﾄ", "\xC3\xBD\xC4\r\n", kFormatUnix},
        {"sjis はい", "\x82\xCD\x82\xA2", kFormatWindows},
        {"sjis 漢", "\x8A\xBF", kFormatWindows},
        {"sjis 日本語, lf", "\x93\xFA\x96\x7B\x8C\xEA\n", kFormatWindows},
        {"euc はい", "\xA4\xCF\xA4\xA4\n", kFormatUnix},
        {"euc 日本", "\xC6\xFC\xCB\xDC", kFormatUnix},
        {"euc half-width kana", "\x8E\xB1\x8E\xB2\n", kFormatUnix},
        {"jis 日本", "\x1B$BF|K\\\x1B(B\r\n", kFormatNetwork},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Classify(c.data).format, c.format) << c.name;
}

TEST(FormatLabel, StatusBarWords) {
    EXPECT_STREQ(FormatLabel(kFormatWindows), "WIN(SJIS/CRLF)");
    EXPECT_STREQ(FormatLabel(kFormatUnix), "UNIX(EUC/LF)");
    EXPECT_STREQ(FormatLabel(kFormatNetwork), "NET(JIS/CRLF)");
    EXPECT_STREQ(FormatLabel(kFormatMac), "MAC(SJIS/CR)");
    // The braced pair is crLf first and bom second, the reverse of the column order in the UTF-8
    // detection table above.
    EXPECT_STREQ(FormatLabel(kFormatUtf8, {false, false}), "UTF-8(LF)");
    EXPECT_STREQ(FormatLabel(kFormatUtf8, {true, false}), "UTF-8(CRLF)");
    EXPECT_STREQ(FormatLabel(kFormatUtf8, {true, true}), "UTF-8 BOM(CRLF)");
}

// Value-parameterized tests run only once their fixture is instantiated, so a new TEST_P fixture
// in this file needs its own line here.
VELTO_ON_EVERY_KERNEL_TABLE(KanjiScan);
VELTO_ON_EVERY_KERNEL_TABLE(Detection);

} // namespace
} // namespace velto
