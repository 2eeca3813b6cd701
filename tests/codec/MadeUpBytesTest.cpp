// The converters write no byte that the text did not hold: a lead byte without a trail
// byte, a character cut short at the end of a file and a control byte inside a JIS
// kanji run each become the geta mark, and what follows is read on its own. Every case
// also goes through Network and Unix and back twice: the second pass changes nothing.
#include "CodecRun.h"
#include "codec/Conversion.h"
#include "codec/Decode.h"
#include "codec/Encode.h"
#include "codec/GetaCount.h"
#include "codec/TextFormat.h"
#include "codec/reference/Reference.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace velto {
namespace {

using test::B;
using test::Bytes;
using test::Convert;
using test::Converter;
using test::Hex;

const Bytes kGetaEuc = B({0xA2, 0xAE});
const Bytes kGetaSjis = B({0x81, 0xAC});
const Bytes kToKanji = B({0x1B, 0x24, 0x42});
const Bytes kToAscii = B({0x1B, 0x28, 0x42});

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

bool HasNul(const Bytes& bytes) { return std::find(bytes.begin(), bytes.end(), 0) != bytes.end(); }

std::ptrdiff_t Losses(const Bytes& working, TextFormat format) {
    Bytes text = working;
    text.push_back(0);
    return CountEncodeLosses(text.data(), static_cast<std::ptrdiff_t>(working.size()), format).count;
}

// Working text out to Network and Unix and back, twice: the second pass gives the first's text.
void ExpectStableRoundTrips(const Bytes& working, const std::string& name) {
    const struct { Converter encode, decode; } ways[] = {{&EncodeJis, &DecodeJis}, {&EncodeEuc, &DecodeEuc}};
    for (const auto& way : ways) {
        const Bytes once = Convert(way.decode, Convert(way.encode, working));
        EXPECT_EQ(Hex(Convert(way.decode, Convert(way.encode, once))), Hex(once)) << name;
        EXPECT_EQ(Losses(once, kFormatNetwork), 0) << name;
    }
}

class MadeUpBytes : public test::EveryKernelTable {};

// Each byte after the lead byte 0x95, then "A" and CR LF: a trail byte pairs, anything
// else leaves the lead byte as the geta mark and is converted as if it stood alone.
TEST_P(MadeUpBytes, EveryByteAfterALead) {
    const Bytes rest = B({'A', 0x0D, 0x0A});
    for (int t = 0; t < 256; ++t) {
        const std::string name = "trail " + std::to_string(t);
        const Bytes after = Cat({B({t}), rest});
        const Bytes working = Cat({B({0x95}), after});
        const Bytes unix = Convert(&EncodeEuc, working), network = Convert(&EncodeJis, working);
        const bool trail = t >= 0x40 && t <= 0xFC && t != 0x7F;
        if (trail) {
            ASSERT_EQ(unix.size(), 4u) << name;
            EXPECT_TRUE(unix[0] >= 0xA1 && unix[1] >= 0xA1) << name;
            EXPECT_EQ(Hex(network), Hex(Cat({kToKanji, B({unix[0] & 0x7F, unix[1] & 0x7F}), kToAscii, B("A\r\n")})))
                << name;
        } else {
            EXPECT_EQ(Hex(unix), Hex(Cat({kGetaEuc, Convert(&EncodeEuc, after)}))) << name;
            EXPECT_EQ(Hex(network), Hex(Cat({kToKanji, B({0x22, 0x2E}), kToAscii, Convert(&EncodeJis, after)})))
                << name;
        }
        EXPECT_EQ(Losses(working, kFormatUnix), trail ? 0 : 1) << name;
        EXPECT_EQ(Losses(working, kFormatNetwork), trail ? 0 : 1) << name;
        EXPECT_EQ(Losses(working, kFormatWindows) + Losses(working, kFormatMac), 0) << name;
        // The Mac format keeps the lead byte as it is.
        EXPECT_EQ(Convert(&EncodeCr, working), Cat({B({0x95}), Convert(&EncodeCr, after)})) << name;
        if (t != 0) {
            EXPECT_FALSE(HasNul(unix)) << name;
            EXPECT_FALSE(HasNul(network)) << name;
            ExpectStableRoundTrips(working, name);
        }
    }
}

// The same at every place of a longer text, so that the wide loops meet the lead byte
// at each offset of their blocks, and a lead byte that ends the text.
TEST_P(MadeUpBytes, LeadsWithoutTrailAtEveryPlaceOfALongText) {
    Bytes filler;
    for (int k = 0; k < 40; ++k)
        filler.insert(filler.end(), {0x82, 0xA0, 'a', 0x88, 0x9F});
    for (const int t : {0x00, 0x01, 0x0A, 0x0D, 0x1B, 0x20, 0x3F, 0x7F, 0xFD, 0xFF}) {
        for (std::size_t at = 0; at < 140; ++at) {
            Bytes text(filler.begin(), filler.begin() + static_cast<std::ptrdiff_t>(at));
            // Leave no lead byte of the filler without its trail byte.
            if (!text.empty() && (text.back() == 0x82 || text.back() == 0x88))
                text.pop_back();
            text.push_back(0x95);
            const Bytes cutHere = text;
            text.push_back(static_cast<unsigned char>(t));
            text.insert(text.end(), filler.begin(), filler.end());
            const std::string name = std::to_string(t) + " at " + std::to_string(at);
            for (const Bytes& working : {text, cutHere}) {
                EXPECT_EQ(Hex(Convert(&EncodeEuc, working)), Hex(Convert(&reference::EncodeEuc, working))) << name;
                EXPECT_EQ(Hex(Convert(&EncodeJis, working)), Hex(Convert(&reference::EncodeJis, working))) << name;
                EXPECT_EQ(Losses(working, kFormatUnix), 1) << name;
            }
            const Bytes unix = Convert(&EncodeEuc, cutHere);
            EXPECT_EQ(Hex(Bytes(unix.end() - 2, unix.end())), Hex(kGetaEuc)) << name;
            if (t != 0) {
                EXPECT_FALSE(HasNul(Convert(&EncodeJis, text))) << name;
            }
        }
    }
}

struct DecodeCase {
    const char* name;
    TextFormat format;
    Bytes file;
    Bytes working;
    std::ptrdiff_t geta; // counted for the load warning
};

void CheckDecodes(const std::vector<DecodeCase>& cases) {
    for (const DecodeCase& c : cases) {
        Bytes file = c.file;
        file.push_back(0);
        GetaLoss lost;
        const ByteBuffer text =
            DecodeFileBytes(file.data(), static_cast<std::ptrdiff_t>(c.file.size()), c.format, &lost);
        const Bytes working(text.data.get(), text.data.get() + text.size);
        EXPECT_EQ(Hex(working), Hex(c.working)) << c.name;
        EXPECT_EQ(lost.count, c.geta) << c.name;
        ExpectStableRoundTrips(working, c.name);
    }
}

TEST_P(MadeUpBytes, CutCharactersAtTheEndOfAFile) {
    CheckDecodes({
        {"euc lead last", kFormatUnix, B({0xA4, 0xA2, 0xA4, 0xA4, 0xCC}), Cat({B({0x82, 0xA0, 0x82, 0xA2}), kGetaSjis}),
         1},
        {"euc katakana mark last", kFormatUnix, B({'a', 0x8E}), Cat({B("a"), kGetaSjis}), 1},
        {"euc supplementary cut", kFormatUnix, B({'a', 0x8F, 0xB0}), Cat({B("a"), kGetaSjis}), 1},
        {"jis first byte last", kFormatNetwork, Cat({kToKanji, B({0x24, 0x22, 0x24})}),
         Cat({B({0x82, 0xA0}), kGetaSjis}), 1},
        {"jis supplementary cut", kFormatNetwork, B({0x1B, 0x24, 0x28, 0x44, 0x30}), kGetaSjis, 1},
    });
}

// The mail body that once turned every following line into kanji garbage.
TEST_P(MadeUpBytes, JisLineWithAnOddByteBeforeItsBreak) {
    const std::string tail = "plain ascii after a cut kanji\r\nmore\r\n";
    CheckDecodes({{"mail", kFormatNetwork, B("\x1B$B$3$s\x1B(B\r\nabc\r\n\x1B$B!\r\n" + tail),
                   Cat({B("\x82\xB1\x82\xF1\r\nabc\r\n"), kGetaSjis, B("\r\n" + tail)}), 1}});
}

// A control byte (below 0x21) between pairs, inside a pair and before the escape back:
// it is itself, a first byte before it is the geta mark, and a line break ends kanji mode.
TEST_P(MadeUpBytes, ControlBytesAtEachPointOfAJisKanjiRun) {
    for (const int control : {0x09, 0x0D, 0x0A, 0x00, 0x20, 0x1B, 0x0E}) {
        const bool lineBreak = control == 0x0D || control == 0x0A;
        const Bytes itself = lineBreak ? B("\r\n") : control == 0 ? Bytes{} : B({control});
        const Bytes c = B({control});
        SCOPED_TRACE(control);
        CheckDecodes({
            {"between pairs", kFormatNetwork, Cat({kToKanji, B("$\""), c, B("$\""), kToAscii}),
             Cat({B({0x82, 0xA0}), itself, lineBreak ? B("$\"") : B({0x82, 0xA0})}), 0},
            {"inside a pair", kFormatNetwork, Cat({kToKanji, B("$"), c, B("\"$\""), kToAscii}),
             Cat({kGetaSjis, itself, lineBreak ? B("\"$\"") : B({0x81, 0xA2, 0x81, 0xAC})}), lineBreak ? 1 : 2},
            {"before the escape back", kFormatNetwork, Cat({kToKanji, B("$\""), c, kToAscii, B("a")}),
             Cat({B({0x82, 0xA0}), itself, B("a")}), 0},
        });
    }
    // The same inside long kanji runs, where the wide loops take them, at every offset.
    for (const int control : {0x0D, 0x0A, 0x09, 0x00}) {
        for (std::size_t at = 0; at < 140; ++at) {
            Bytes file = kToKanji;
            for (std::size_t k = 0; k < 200; ++k)
                file.push_back(k == at ? static_cast<unsigned char>(control)
                                       : static_cast<unsigned char>(0x30 + k % 7));
            file.insert(file.end(), kToAscii.begin(), kToAscii.end());
            file.insert(file.end(), {'x', 0x0D, 0x0A});
            EXPECT_EQ(Hex(Convert(&DecodeJis, file)), Hex(Convert(&reference::DecodeJis, file)))
                << control << " at " << at;
        }
    }
}

VELTO_ON_EVERY_KERNEL_TABLE(MadeUpBytes);

} // namespace
} // namespace velto
