// The three encoders: each kind of character and line break, the stop short of the
// capacity, and the Network format's buffer size on its worst cases.
#include "codec/Encode.h"
#include "CodecRun.h"
#include "codec/Conversion.h"
#include "codec/Decode.h"
#include "codec/TextFormat.h"
#include "codec/reference/Reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace velto {
namespace {

using test::B;
using test::Bytes;
using test::Convert;
using test::Converter;
using test::Hex;

// Checks the encoders that turn Shift_JIS working text into the Mac, Unix and Network forms, first
// on short examples and then on whole buffers. The middle suites compare large outputs with the
// reference converters and tie the encoders' needs to the capacity that EncodeCapacity returns.
// The Conversion suite covers the functions that allocate their own buffers, including the one
// that takes over its input. Input is followed by a NUL that its size does not count, and the
// outputs are held to the same form. Each suite runs once per kernel table.
struct Case {
    const char* name;
    Bytes in;
    Bytes mac;
    Bytes unix;
    Bytes network;
};

class Encode : public test::EveryKernelTable {};

// F0 40 maps to 7F 21, the last row that fits seven bits, while F0 9F would need row 80 and
// becomes the geta mark 22 2E. Unix and Network take whatever follows a lead as its trail: in 82
// 0D 0A the 0D becomes 6E, and the 0A left over is a break of its own. The Mac form copies the 82
// and then folds CR LF into one CR. A final 82 reads the terminator as its trail, so the NUL after
// the input is part of the contract.
TEST_P(Encode, Examples) {
    const Case cases[] = {
        {"kanji crlf ascii", B({0x82, 0xA0, 0x0D, 0x0A, 0x61}), B({0x82, 0xA0, 0x0D, 0x61}),
         B({0xA4, 0xA2, 0x0A, 0x61}), B({0x1B, 0x24, 0x42, 0x24, 0x22, 0x1B, 0x28, 0x42, 0x0D, 0x0A, 0x61})},
        {"two kanji, one escape", B({0x82, 0xA0, 0x82, 0xA0}), B({0x82, 0xA0, 0x82, 0xA0}), B({0xA4, 0xA2, 0xA4, 0xA2}),
         B({0x1B, 0x24, 0x42, 0x24, 0x22, 0x24, 0x22, 0x1B, 0x28, 0x42})},
        {"half-width", B({0xB1}), B({0xB1}), B({0x8E, 0xB1}), B({0x1B, 0x28, 0x49, 0x31, 0x1B, 0x28, 0x42})},
        {"half-width then kanji goes directly", B({0xB1, 0x82, 0xA0}), B({0xB1, 0x82, 0xA0}),
         B({0x8E, 0xB1, 0xA4, 0xA2}), B({0x1B, 0x28, 0x49, 0x31, 0x1B, 0x24, 0x42, 0x24, 0x22, 0x1B, 0x28, 0x42})},
        {"geta from F09F", B({0xF0, 0x9F}), B({0xF0, 0x9F}), B({0xA2, 0xAE}),
         B({0x1B, 0x24, 0x42, 0x22, 0x2E, 0x1B, 0x28, 0x42})},
        {"geta from FCFC", B({0xFC, 0xFC}), B({0xFC, 0xFC}), B({0xA2, 0xAE}),
         B({0x1B, 0x24, 0x42, 0x22, 0x2E, 0x1B, 0x28, 0x42})},
        {"F040 by the arithmetic", B({0xF0, 0x40}), B({0xF0, 0x40}), B({0xFF, 0xA1}),
         B({0x1B, 0x24, 0x42, 0x7F, 0x21, 0x1B, 0x28, 0x42})},
        {"8140", B({0x81, 0x40}), B({0x81, 0x40}), B({0xA1, 0xA1}),
         B({0x1B, 0x24, 0x42, 0x21, 0x21, 0x1B, 0x28, 0x42})},
        {"889F", B({0x88, 0x9F}), B({0x88, 0x9F}), B({0xB0, 0xA1}),
         B({0x1B, 0x24, 0x42, 0x30, 0x21, 0x1B, 0x28, 0x42})},
        {"EFFC", B({0xEF, 0xFC}), B({0xEF, 0xFC}), B({0xFE, 0xFE}),
         B({0x1B, 0x24, 0x42, 0x7E, 0x7E, 0x1B, 0x28, 0x42})},
        {"lone lf", B({0x61, 0x0A, 0x62}), B({0x61, 0x0D, 0x62}), B({0x61, 0x0A, 0x62}), B({0x61, 0x0D, 0x0A, 0x62})},
        {"lone cr", B({0x61, 0x0D, 0x62}), B({0x61, 0x0D, 0x62}), B({0x61, 0x0A, 0x62}), B({0x61, 0x0D, 0x0A, 0x62})},
        {"lead takes a line break as trail", B({0x82, 0x0D, 0x0A}), B({0x82, 0x0D}), B({0xA3, 0x6E, 0x0A}),
         B({0x1B, 0x24, 0x42, 0x23, 0x6E, 0x1B, 0x28, 0x42, 0x0D, 0x0A})},
        {"final lead pairs with the terminator", B({0x82}), B({0x82}), B({0xA3, 0x61}),
         B({0x1B, 0x24, 0x42, 0x23, 0x61, 0x1B, 0x28, 0x42})},
        {"other bytes copied", B({0x80, 0xA0, 0xFD, 0xFF}), B({0x80, 0xA0, 0xFD, 0xFF}), B({0x80, 0xA0, 0xFD, 0xFF}),
         B({0x80, 0xA0, 0xFD, 0xFF})},
        {"plain ascii: no escape", B("abc\r\n"), B("abc\r"), B("abc\n"), B("abc\r\n")},
        {"empty", {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Hex(Convert(&EncodeCr, c.in)), Hex(c.mac)) << c.name;
        EXPECT_EQ(Hex(Convert(&EncodeEuc, c.in)), Hex(c.unix)) << c.name;
        EXPECT_EQ(Hex(Convert(&EncodeJis, c.in)), Hex(c.network)) << c.name;
    }
}

TEST_P(Encode, CapacityRules) {
    const Bytes text(100, 'a');
    // Mac and Unix: steps while 4 bytes are left.
    EXPECT_EQ(Convert(&EncodeCr, text, 10).size(), 7u);
    EXPECT_EQ(Convert(&EncodeEuc, text, 10).size(), 7u);
    // Network: steps while 9 bytes are left.
    EXPECT_EQ(Convert(&EncodeJis, text, 10).size(), 2u);
    // With 9 bytes one character is written and 8 remain, too few for a second step. The 9 covers
    // a 3-byte escape, a 2-byte character, the 3-byte return to ASCII and the NUL.
    EXPECT_EQ(Convert(&EncodeJis, text, 9).size(), 1u);
    EXPECT_EQ(Convert(&EncodeJis, text, 8).size(), 0u);
    // A stopped Network conversion still ends in ASCII mode.
    const Bytes kanji = B({0x82, 0xA0, 0x82, 0xA0, 0x82, 0xA0, 0x82, 0xA0});
    // The first kanji takes 5 bytes with its escape, leaving 8 of 13, so the second is not started
    // and the closing escape brings the output to 8 bytes.
    EXPECT_EQ(Hex(Convert(&EncodeJis, kanji, 13)), Hex(B({0x1B, 0x24, 0x42, 0x24, 0x22, 0x1B, 0x28, 0x42})));
    // One katakana takes 4 bytes with its escape, which again leaves 8, here from a capacity of
    // 12.
    EXPECT_EQ(Hex(Convert(&EncodeJis, B({0xB1, 0xB1}), 12)), Hex(B({0x1B, 0x28, 0x49, 0x31, 0x1B, 0x28, 0x42})));
}

// The largest outputs per input byte: 4.5 for the Network format (half-width
// katakana and line breaks in turn), 4 (katakana and ASCII), 2 for Unix (katakana).
Bytes Repeat(const Bytes& unit, std::size_t total) {
    Bytes out;
    // The unit must not be empty, or this loop would never end.
    while (out.size() < total)
        out.insert(out.end(), unit.begin(), unit.end());
    // The cut may split a unit or a character: 82 A0 0A repeated to 65536 bytes ends in a lone 82.
    out.resize(total);
    return out;
}

// A unit to repeat, the encoder under test, and the reference converter whose output it must equal
// in the given format.
struct WorstCase {
    const char* name;
    Bytes unit;
    TextFormat format;
    Converter encode;
    Converter reference;
    double bytesPerInputByte; // at least, so each case really outgrows 2n + 4096
};

class WholeEncode : public test::EveryKernelTable {};

// For B1 0A the Network form writes ESC ( I 31 and then ESC ( B 0D 0A, 9 bytes for 2, which is the
// 4.5. B1 61 gives 4 + 4 bytes for 2, and 82 A0 0A gives 5 + 5 for 3.
TEST_P(WholeEncode, WorstCasesAbove64KiBAreNeverCutShort) {
    const WorstCase cases[] = {
        {"katakana and LF", B({0xB1, 0x0A}), kFormatNetwork, &EncodeJis, &reference::EncodeJis, 4.5},
        {"katakana and CR", B({0xB1, 0x0D}), kFormatNetwork, &EncodeJis, &reference::EncodeJis, 4.5},
        {"katakana and ASCII", B({0xB1, 0x61}), kFormatNetwork, &EncodeJis, &reference::EncodeJis, 4},
        {"kanji and LF", B({0x82, 0xA0, 0x0A}), kFormatNetwork, &EncodeJis, &reference::EncodeJis, 3.3},
        {"katakana", B({0xB1}), kFormatUnix, &EncodeEuc, &reference::EncodeEuc, 2},
        {"LF", B({0x0A}), kFormatMac, &EncodeCr, &reference::EncodeCr, 1},
    };
    for (const WorstCase& c : cases)
        for (std::size_t n : {65535u, 65536u, 200001u, 1u << 20}) {
            const Bytes text = Repeat(c.unit, n);
            // The whole text as the reference converter gives it with room to spare.
            const Bytes expected = Convert(c.reference, text, 5 * static_cast<std::ptrdiff_t>(n) + 64);
            // Guards the test itself: a reference output that came out short would make the
            // comparisons below prove little.
            EXPECT_GE(static_cast<double>(expected.size()), c.bytesPerInputByte * static_cast<double>(n) - 8) << c.name;
            Bytes terminated = text;
            terminated.push_back(0);
            const ByteBuffer out = EncodeWorkingText(terminated.data(), static_cast<std::ptrdiff_t>(n), c.format);
            // An ASSERT, because the comparison that follows reads expected.size() bytes from out
            // and must not run when the sizes differ.
            ASSERT_EQ(out.size, static_cast<std::ptrdiff_t>(expected.size())) << c.name << " " << n;
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.data.get())) << c.name << " " << n;
            EXPECT_EQ(out.data[static_cast<std::size_t>(out.size)], 0);
            // The encoder alone in a guarded buffer of exactly the sized capacity.
            const std::ptrdiff_t capacity = EncodeCapacity(static_cast<std::ptrdiff_t>(n), c.format);
            EXPECT_EQ(Convert(c.encode, text, capacity), expected) << c.name << " " << n;
        }
}

class EncodeSizing : public test::EveryKernelTable {};

// Every mix of the three character sets and line breaks, at the sizing's bound.
TEST_P(EncodeSizing, NetworkSizingHoldsForEveryShortPattern) {
    // A zero second byte means the unit has one byte; the loop below leaves it out.
    const unsigned char units[][2] = {{0xB1, 0}, {0x0A, 0}, {0x0D, 0}, {0x61, 0}, {0x82, 0xA0}, {0x0D, 0x0A}};
    // The pattern number is read as three base-6 digits, lowest first, each choosing a unit.
    // Pattern 6 has the digits 0, 1, 0 and gives B1 0A B1.
    for (int pattern = 0; pattern < 6 * 6 * 6; ++pattern) {
        Bytes unit;
        for (int k = 0, p = pattern; k < 3; ++k, p /= 6)
            for (unsigned char b : units[p % 6])
                if (b)
                    unit.push_back(b);
        const Bytes text = Repeat(unit, 70001);
        const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(text.size());
        const Bytes expected = Convert(&reference::EncodeJis, text, 5 * n + 64);
        EXPECT_EQ(Convert(&EncodeJis, text, EncodeCapacity(n, kFormatNetwork)), expected) << Hex(unit);
    }
}

// Here n is 131072: the common rule gives 266240 bytes while the text needs 4.5n, or 589824. The
// extra 9 asked of EncodeCapacity is the room a Network step must still see before it runs.
TEST_P(EncodeSizing, NetworkNeedsMoreThanTheCommonRuleFrom64KiB) {
    const Bytes text = Repeat(B({0xB1, 0x0A}), 1 << 17);
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(text.size());
    // The common rule gives 2n + 4096, which would cut this text short.
    EXPECT_EQ(OutputCapacity(n), 2 * n + 4096);
    EXPECT_LT(static_cast<std::ptrdiff_t>(Convert(&EncodeJis, text, OutputCapacity(n)).size()), n * 9 / 2);
    EXPECT_GE(EncodeCapacity(n, kFormatNetwork), n * 9 / 2 + 9);
    EXPECT_EQ(EncodeCapacity(n, kFormatUnix), OutputCapacity(n));
    // Below 64 KiB the common rule is already large enough.
    EXPECT_EQ(OutputCapacity(65535), 8 * 65535 + 4096);
    EXPECT_EQ(EncodeCapacity(65535, kFormatNetwork), OutputCapacity(65535));
    // Even an empty text gets a buffer, so there is room for its terminator.
    EXPECT_EQ(OutputCapacity(0), 4096);
}

// At a quarter of the largest value, 4.5 times the size no longer fits the type, so the test asks
// only for a result above the input, which a wrapped negative number would fail.
TEST_P(EncodeSizing, HugeSizesDoNotOverflow) {
    const std::ptrdiff_t huge = std::numeric_limits<std::ptrdiff_t>::max() / 4;
    EXPECT_GT(OutputCapacity(huge), huge);
    EXPECT_GT(EncodeCapacity(huge, kFormatNetwork), huge);
    // 3 GiB: past every 32-bit counter.
    const std::ptrdiff_t big = std::ptrdiff_t{3} << 30;
    EXPECT_EQ(OutputCapacity(big), 2 * big + 4096);
    // The 1 makes up for the half that the integer division drops when the size is odd.
    EXPECT_EQ(EncodeCapacity(big, kFormatNetwork), big * 9 / 2 + 1 + 4096);
}

class Conversion : public test::EveryKernelTable {};

TEST_P(Conversion, DecodeAndEncodeWholeBuffers) {
    const Bytes file = B({0xA4, 0xA2, 0x0A, 0x8E, 0xB1, 0x0A, 0x00});
    // The size passed leaves out the trailing NUL, so 6 bytes are decoded.
    ByteBuffer text = DecodeFileBytes(file.data(), static_cast<std::ptrdiff_t>(file.size()) - 1, kFormatUnix);
    EXPECT_EQ(Hex(Bytes(text.data.get(), text.data.get() + text.size)),
              Hex(B({0x82, 0xA0, 0x0D, 0x0A, 0xB1, 0x0D, 0x0A})));
    EXPECT_EQ(text.capacity, OutputCapacity(6));
    const ByteBuffer unix = EncodeWorkingText(text.data.get(), text.size, kFormatUnix);
    EXPECT_EQ(Hex(Bytes(unix.data.get(), unix.data.get() + unix.size)), Hex(B({0xA4, 0xA2, 0x0A, 0x8E, 0xB1, 0x0A})));
    const ByteBuffer windows = EncodeWorkingText(text.data.get(), text.size, kFormatWindows);
    EXPECT_EQ(Hex(Bytes(windows.data.get(), windows.data.get() + windows.size)),
              Hex(Bytes(text.data.get(), text.data.get() + text.size)));
    // The pointer is the text's own terminator, so an empty input is still NUL-terminated. No
    // escape may be written when no character set was entered.
    const ByteBuffer empty = EncodeWorkingText(text.data.get() + text.size, 0, kFormatNetwork);
    EXPECT_EQ(empty.size, 0);
    EXPECT_EQ(empty.data[0], 0);
}

// A save hands its working text over: the Windows format gets the very buffer back,
// every format the same bytes as encoding a copy.
TEST_P(Conversion, TakingTheWorkingTextGivesTheSameBytes) {
    const Bytes working = B({0x82, 0xA0, 0x0D, 0x0A, 0xB1, 'a', 0x0D, 0x0A, 0x00});
    const auto n = static_cast<std::ptrdiff_t>(working.size()) - 1;
    // 7 is no format: it is saved as Windows, as an unknown value always was.
    for (const TextFormat format :
         {kFormatWindows, kFormatUnix, kFormatNetwork, kFormatMac, static_cast<TextFormat>(7)}) {
        ByteBuffer text = AllocateBuffer(n + 1);
        std::copy(working.begin(), working.end(), text.data.get());
        text.size = n;
        // Kept before the move, since text no longer holds the pointer afterwards.
        const unsigned char* held = text.data.get();
        const ByteBuffer copied = EncodeWorkingText(working.data(), n, format);
        const ByteBuffer taken = EncodeWorkingText(std::move(text), format);
        // The input gives up its buffer in each format, also where the result lies in a new one.
        EXPECT_EQ(text.data, nullptr) << format;
        ASSERT_EQ(taken.size, copied.size) << format;
        // The extra byte compares the terminators as well.
        EXPECT_TRUE(std::equal(taken.data.get(), taken.data.get() + taken.size + 1, copied.data.get())) << format;
        EXPECT_EQ(taken.data.get() == held, format == kFormatWindows || format == 7) << format;
    }
}

// Buffers of many megabytes have their pages faulted in by a helper while the converter
// fills them, and the pages past the text given back: the bytes must be exactly those
// of the converters run on their own, terminator included.
TEST_P(Conversion, LargeBuffersHoldExactlyWhatTheConvertersWrite) {
    Bytes euc;
    const Bytes line = B({0xA4, 0xA2, 'a', 0x8E, 0xB1, 0xB0, 0xA1, 0x0A});
    while (euc.size() < (std::size_t{24} << 20))
        euc.insert(euc.end(), line.begin(), line.end());
    // Taken before the NUL is appended, so n counts text only. The 8-byte line fills the 24 MiB
    // exactly, and no character is cut at the end.
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(euc.size());
    euc.push_back(0);
    const ByteBuffer text = DecodeFileBytes(euc.data(), n, kFormatUnix);
    Bytes alone(static_cast<std::size_t>(OutputCapacity(n)));
    const std::ptrdiff_t aloneSize = DecodeEuc(euc.data(), alone.data(), n, OutputCapacity(n));
    ASSERT_EQ(text.size, aloneSize);
    EXPECT_TRUE(std::equal(text.data.get(), text.data.get() + text.size + 1, alone.data()));

    for (const TextFormat format : {kFormatUnix, kFormatNetwork, kFormatMac}) {
        const ByteBuffer bytes = EncodeWorkingText(text.data.get(), text.size, format);
        const std::ptrdiff_t capacity = EncodeCapacity(text.size, format);
        Bytes encoded(static_cast<std::size_t>(capacity));
        // The same encoder and capacity as in the call above, but into a plain vector, so a
        // difference points to the buffer handling and not to the conversion.
        const std::ptrdiff_t encodedSize =
            EncodeFromWorkingText(format, text.data.get(), encoded.data(), text.size, capacity);
        ASSERT_EQ(bytes.size, encodedSize) << format;
        EXPECT_TRUE(std::equal(bytes.data.get(), bytes.data.get() + bytes.size + 1, encoded.data())) << format;
    }
    // The sample line uses bare LFs and characters that survive both ways, so encoding back to
    // Unix must restore the file byte for byte, including the NUL appended to it.
    const ByteBuffer unix = EncodeWorkingText(text.data.get(), text.size, kFormatUnix);
    EXPECT_TRUE(std::equal(unix.data.get(), unix.data.get() + unix.size + 1, euc.data()));
}

// Each suite needs its own instantiation; a new one in this file must be added here to run.
VELTO_ON_EVERY_KERNEL_TABLE(Encode);
VELTO_ON_EVERY_KERNEL_TABLE(WholeEncode);
VELTO_ON_EVERY_KERNEL_TABLE(EncodeSizing);
VELTO_ON_EVERY_KERNEL_TABLE(Conversion);

} // namespace
} // namespace velto
