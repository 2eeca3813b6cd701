// The three decoders: line breaks, NULs dropped, the characters and escape sequences of
// each encoding, and the stop short of the capacity.
#include "codec/Decode.h"
#include "CodecRun.h"

#include <gtest/gtest.h>

namespace velto {
namespace {

using test::B;
using test::Bytes;
using test::Convert;
using test::Converter;
using test::Hex;

// Feeds short byte strings to the Shift_JIS, EUC and JIS decoders and compares the output with
// literal bytes: Shift_JIS text whose line breaks are CR LF. The tables of cases go through
// CheckAll, where the capacity plays no part. The last two tests set the capacity themselves, one
// through Convert and one by calling the decoders directly. The suite is repeated for each kernel
// table, so the same expected bytes bind them all and a table that differs fails under its own
// name.
struct Case {
    const char* name;
    Converter decode;
    Bytes in;
    Bytes out;
};

// Comparing hex text makes a failure readable, and EXPECT_EQ lets the remaining rows run after one
// has failed, with the case name telling them apart.
void CheckAll(const std::vector<Case>& cases) {
    for (const Case& c : cases)
        EXPECT_EQ(Hex(Convert(c.decode, c.in)), Hex(c.out)) << c.name;
}

class Decode : public test::EveryKernelTable {};

// One table serves the three decoders because the rule for breaks and NULs does not depend on the
// encoding. In CR CR LF the first CR is a break of its own and the second pairs with the LF, so
// two breaks come out, not three.
TEST_P(Decode, LineBreaksAndNulsInEveryDecoder) {
    for (Converter decode : {&DecodeSjis, &DecodeEuc, &DecodeJis}) {
        CheckAll({
            {"mixed breaks", decode, B({0x61, 0x0D, 0x62, 0x0A, 0x63, 0x0D, 0x0A}),
             B({0x61, 0x0D, 0x0A, 0x62, 0x0D, 0x0A, 0x63, 0x0D, 0x0A})},
            {"final lone cr", decode, B({0x61, 0x0D}), B({0x61, 0x0D, 0x0A})},
            {"cr cr lf", decode, B({0x0D, 0x0D, 0x0A}), B({0x0D, 0x0A, 0x0D, 0x0A})},
            {"nul vanishes", decode, B({0x61, 0x00, 0x62}), B({0x61, 0x62})},
            {"empty", decode, {}, {}},
        });
    }
}

// The two-byte EUC cases follow the row arithmetic. A4 A2 is row 24, cell 22 without the high
// bits: the even row gives trail 22 + 7E = A0 and lead 82. DF A1 is the odd row 5F, with trail 21
// + 1F = 40, and its lead would be A0, so it jumps over the half-width katakana range to E0.
TEST_P(Decode, SjisAndEucExamples) {
    CheckAll({
        {"sjis copied", &DecodeSjis, B({0x82, 0xA0, 0xB1, 0x80, 0xFF}), B({0x82, 0xA0, 0xB1, 0x80, 0xFF})},
        {"euc half-width", &DecodeEuc, B({0x8E, 0xB1}), B({0xB1})},
        {"euc supplementary", &DecodeEuc, B({0x8F, 0xB0, 0xA1}), B({0x81, 0xAC})},
        {"euc supplementary cut by a line break", &DecodeEuc, B({0x8F, 0x0D, 0x0A, 0x61}),
         B({0x81, 0xAC, 0x0D, 0x0A, 0x61})},
        {"euc supplementary cut after its second byte", &DecodeEuc, B({0x8F, 0xB0, 0x61}), B({0x81, 0xAC, 0x61})},
        {"euc a4a2", &DecodeEuc, B({0xA4, 0xA2}), B({0x82, 0xA0})},
        {"euc a1a1", &DecodeEuc, B({0xA1, 0xA1}), B({0x81, 0x40})},
        {"euc b0a1", &DecodeEuc, B({0xB0, 0xA1}), B({0x88, 0x9F})},
        {"euc dfa1", &DecodeEuc, B({0xDF, 0xA1}), B({0xE0, 0x40})},
        {"euc feFE", &DecodeEuc, B({0xFE, 0xFE}), B({0xEF, 0xFC})},
        {"euc other bytes copied", &DecodeEuc, B({0x80, 0xA0, 0xFF, 0x7F}), B({0x80, 0xA0, 0xFF, 0x7F})},
    });
}

// A character cut short by a byte that cannot continue it (the end of the file, a line
// break, ASCII, a NUL) is the geta mark, and the byte after it is read on its own.
TEST_P(Decode, EucCutCharacters) {
    // Odd and even leads are both tried because the row's parity selects the trail formula. In 8E
    // E0 A1 only the 8E is lost: E0 A1 is still read as a pair and gives E0 9F.
    CheckAll({
        {"final lead", &DecodeEuc, B({0xA4, 0xA2, 0xA4, 0xA4, 0xCC}), B({0x82, 0xA0, 0x82, 0xA2, 0x81, 0xAC})},
        {"lead before a line break", &DecodeEuc, B({0xA4, 0x0A, 0x61}), B({0x81, 0xAC, 0x0D, 0x0A, 0x61})},
        {"lead before a NUL", &DecodeEuc, B({0x61, 0xA4, 0x00, 0x62}), B({0x61, 0x81, 0xAC, 0x62})},
        {"even lead, trail 02", &DecodeEuc, B({0xA4, 0x02, 0x62}), B({0x81, 0xAC, 0x02, 0x62})},
        {"odd lead, trail 61", &DecodeEuc, B({0xA1, 0x61, 0x62}), B({0x81, 0xAC, 0x61, 0x62})},
        {"lead before 8E katakana", &DecodeEuc, B({0xB0, 0x8E, 0xB1}), B({0x81, 0xAC, 0xB1})},
        {"final 8E", &DecodeEuc, B({0x61, 0x8E}), B({0x61, 0x81, 0xAC})},
        {"8E then NUL", &DecodeEuc, B({0x61, 0x8E, 0x00, 0x62}), B({0x61, 0x81, 0xAC, 0x62})},
        {"8E before a kanji lead", &DecodeEuc, B({0x8E, 0xE0, 0xA1}), B({0x81, 0xAC, 0xE0, 0x9F})},
        {"final 8F and one byte", &DecodeEuc, B({0x61, 0x8F, 0xB0}), B({0x61, 0x81, 0xAC})},
    });
}

// Escape sequences change a mode that decides how later bytes are read. An unknown ESC in kanji
// mode is copied alone and the next two bytes still form a pair: 5A 5A becomes 9D D8. Half-width
// mode sets the high bit on what it reads, so 31 becomes B1 and an unmatched 1B becomes 9B.
TEST_P(Decode, JisExamples) {
    CheckAll({
        {"kanji", &DecodeJis, B({0x1B, 0x24, 0x42, 0x24, 0x22, 0x1B, 0x28, 0x42}), B({0x82, 0xA0})},
        {"esc $ @", &DecodeJis, B({0x1B, 0x24, 0x40, 0x24, 0x22}), B({0x82, 0xA0})},
        {"half-width", &DecodeJis, B({0x1B, 0x28, 0x49, 0x31}), B({0xB1})},
        {"supplementary D", &DecodeJis, B({0x1B, 0x24, 0x28, 0x44, 0x30, 0x21}), B({0x81, 0xAC})},
        {"supplementary P", &DecodeJis, B({0x1B, 0x24, 0x28, 0x50, 0x30, 0x21, 0x21, 0x21}),
         B({0x81, 0xAC, 0x81, 0xAC})},
        {"esc & @ skipped", &DecodeJis, B({0x1B, 0x26, 0x40, 0x1B, 0x24, 0x42, 0x24, 0x22}), B({0x82, 0xA0})},
        {"line break returns to ascii", &DecodeJis, B({0x1B, 0x24, 0x42, 0x24, 0x22, 0x0A, 0x24, 0x22}),
         B({0x82, 0xA0, 0x0D, 0x0A, 0x24, 0x22})},
        {"final esc copied", &DecodeJis, B({0x61, 0x1B}), B({0x61, 0x1B})},
        {"esc ( then end: no match, copied", &DecodeJis, B({0x1B, 0x28}), B({0x1B, 0x28})},
        {"esc $ ( then end", &DecodeJis, B({0x1B, 0x24, 0x28}), B({0x1B, 0x24, 0x28})},
        {"esc K kanji, esc A ascii", &DecodeJis, B({0x1B, 0x4B, 0x24, 0x22, 0x1B, 0x41, 0x61}), B({0x82, 0xA0, 0x61})},
        {"esc, any byte, @ is a sequence that keeps the mode", &DecodeJis, B({0x1B, 0x4B, 0x40, 0x24, 0x22}),
         B({0x24, 0x22})},
        {"esc ( J ascii", &DecodeJis, B({0x1B, 0x24, 0x42, 0x1B, 0x28, 0x4A, 0x24}), B({0x24})},
        {"unknown esc in kanji mode is itself", &DecodeJis, B({0x1B, 0x24, 0x42, 0x1B, 0x5A, 0x5A}),
         B({0x1B, 0x9D, 0xD8})},
        {"half-width mode ors esc", &DecodeJis, B({0x1B, 0x28, 0x49, 0x1B, 0x5A}), B({0x9B, 0xDA})},
        {"nul dropped in kanji mode", &DecodeJis, B({0x1B, 0x24, 0x42, 0x00, 0x24, 0x22}), B({0x82, 0xA0})},
        {"SO and SI are ordinary", &DecodeJis, B({0x0E, 0x0F}), B({0x0E, 0x0F})},
        {"kanji lead last is the geta mark", &DecodeJis, B({0x1B, 0x24, 0x42, 0x24}), B({0x81, 0xAC})},
    });
}

TEST_P(Decode, CapacityRuleStopsAndStillTerminates) {
    // A step runs only while 4 bytes are left; line breaks write 2 bytes each.
    const Bytes lfs(10, 0x0A);
    for (Converter decode : {&DecodeSjis, &DecodeEuc, &DecodeJis}) {
        // After three breaks 6 bytes are written and only 2 of the 8 are left, so the fourth does
        // not start. Capacity 9 leaves 3 and stops at the same place; capacity 10 leaves exactly 4
        // and allows one more.
        EXPECT_EQ(Convert(decode, lfs, 8).size(), 6u); // steps at 0, 2, 4
        EXPECT_EQ(Convert(decode, lfs, 9).size(), 6u);
        EXPECT_EQ(Convert(decode, lfs, 10).size(), 8u);
        EXPECT_EQ(Convert(decode, B("abcdef"), 4).size(), 1u);
        EXPECT_EQ(Convert(decode, B("abcdef"), 1).size(), 0u);
        // A long run, so the block paths meet the limit too.
        const Bytes text(1000, 'a');
        // One-byte characters stop with 3 bytes unused, hence cap - 3. At 1003 the last of the
        // 1000 characters starts with exactly 4 bytes left, so the whole run just fits.
        for (std::ptrdiff_t cap : {5, 17, 21, 100, 1003, 1004, 1005})
            EXPECT_EQ(static_cast<std::ptrdiff_t>(Convert(decode, text, cap).size()),
                      std::min<std::ptrdiff_t>(1000, cap - 3))
                << cap;
    }
}

// With no room even for the terminator, the decoder must return 0 and leave the output alone. The
// single guard byte stands where the first output byte would go.
TEST_P(Decode, ZeroCapacityWritesNothing) {
    const unsigned char src[] = {0x61, 0x00};
    unsigned char guard = 0xEE;
    for (Converter decode : {&DecodeSjis, &DecodeEuc, &DecodeJis}) {
        EXPECT_EQ(decode(src, &guard, 1, 0), 0);
        EXPECT_EQ(guard, 0xEE);
    }
}

// Without this instantiation the TEST_P bodies above would have no parameters to run with.
VELTO_ON_EVERY_KERNEL_TABLE(Decode);

} // namespace
} // namespace velto
