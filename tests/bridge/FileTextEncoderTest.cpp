// The block encoder against the whole text encoded at once, cut at every offset, and the
// UTF-8 save's table walk against the character-by-character one it replaced.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bridge/FileText.h"
#include "bridge/FileTextEncoder.h"
#include "bridge/SjisBridge.h"
#include "codec/Conversion.h"
#include "codec/Decode.h"
#include "codec/Kernels.h"
#include "codec/SjisLead.h"

namespace velto {
namespace {

// The UTF-8 save one character at a time from the bridge's public pieces: a pair the
// table holds (one character where its two bytes alone are two), a duplicate of code
// page 932 as the character it is shown as, a lent code as its character.
std::string utf8ByCharacter(const std::string& text, const CodeLending* lending, bool crLf) {
    std::string out;
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b == '\r' && !crLf && i + 1 < n && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        if (IsSjisLeadByte(b) && i + 1 < n) {
            const auto code = static_cast<std::uint16_t>(b << 8 | static_cast<unsigned char>(text[i + 1]));
            const char32_t lent = lending && b >= 0xF0 ? lending->CharacterOf(code) : 0;
            std::string pair = lent ? Utf8OfCodePoint(lent) : SjisToUtf8(text.substr(i, 2));
            for (const PrivateRepresentation& shown : PrivateRepresentations())
                if (pair == shown.utf8 && shown.shown[0] != 'x')
                    pair = shown.shown;
            if (pair != SjisToUtf8(text.substr(i, 1)) + SjisToUtf8(text.substr(i + 1, 1))) {
                out += pair;
                i += 2;
                continue;
            }
        }
        out += SjisToUtf8(text.substr(i, 1));
        ++i;
    }
    return out;
}

// Working text with what a block's edge can cut: pairs whose trail byte is lead-class,
// CR LF, a lone CR and LF, half-width katakana, IBM extensions and user-defined codes
// (lost to EUC-JP and JIS), a code lent to 𠮷, a duplicate of code page 932 (0x8790),
// pairs the table lacks, and a lead byte without its trail at the end.
std::string fixture(CodeLending& lending) {
    const std::uint16_t lent = lending.Lend(U'𠮷');
    std::string text = "ab\r\n\x88\x9F\x88\xE0\r\xB1\xB2\n\x93\xFA\x96\x7B\xFA\x40\xF0\x40 \x87\x90\x85\x81@";
    text += static_cast<char>(lent >> 8);
    text += static_cast<char>(lent & 0xFF);
    text += "\r\n\xE0\x40\xE0\x81\x81\xFC\x0D\x0D\x0A\x82";
    return text;
}

struct Target {
    TextFormat format;
    Utf8Form form;
};
constexpr Target kTargets[] = {
    {kFormatWindows, {}},          {kFormatUnix, {}},           {kFormatNetwork, {}}, {kFormatMac, {}},
    {kFormatUtf8, {false, false}}, {kFormatUtf8, {true, true}},
};

std::string whole(const std::string& text, const Target& target, const CodeLending& lending) {
    ByteBuffer buffer = AllocateBuffer(static_cast<std::ptrdiff_t>(text.size()) + 1);
    std::memcpy(buffer.data.get(), text.data(), text.size() + 1);
    buffer.size = static_cast<std::ptrdiff_t>(text.size());
    const ByteBuffer bytes = EncodeDocumentText(std::move(buffer), target.format, target.form, lending);
    return std::string(reinterpret_cast<const char*>(bytes.data.get()), static_cast<std::size_t>(bytes.size));
}

// The text in blocks of `size` bytes after a first block of `first`, each block in a
// buffer of its own with a byte after it that is not the next block's.
std::string inBlocks(const std::string& text, std::size_t first, std::size_t size, FileTextEncoder& encoder,
                     bool countOnly = false) {
    std::string out;
    std::size_t at = 0;
    for (std::size_t n = first; at < text.size() || at == 0; n = size) {
        n = std::min(n, text.size() - at);
        std::vector<unsigned char> block(text.begin() + static_cast<std::ptrdiff_t>(at),
                                         text.begin() + static_cast<std::ptrdiff_t>(at + n));
        block.push_back(0x40); // a trail byte: nothing may read it
        at += n;
        const bool last = at == text.size();
        if (countOnly) {
            encoder.Count(block.data(), static_cast<std::ptrdiff_t>(n), last);
        } else {
            const auto bytes = encoder.Encode(block.data(), static_cast<std::ptrdiff_t>(n), last);
            out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        }
        if (last)
            break;
    }
    return out;
}

void expectSameLosses(const GetaLoss& a, const GetaLoss& b, const std::string& where) {
    EXPECT_EQ(a.count, b.count) << where;
    EXPECT_EQ(a.firstLine, b.firstLine) << where;
    ASSERT_EQ(a.sampleCount, b.sampleCount) << where;
    for (int k = 0; k < a.sampleCount; ++k)
        EXPECT_EQ(a.samples[k], b.samples[k]) << where;
}

TEST(FileTextEncoder, BlocksGiveTheWholeTextsBytesAndLossesAtEveryCut) {
    for (const bool lends : {false, true}) {
        CodeLending lending;
        std::string text = fixture(lending);
        if (!lends)
            lending.Clear();
        for (const Target& target : kTargets) {
            const std::string expected = whole(text, target, lending);
            const GetaLoss expectedLoss =
                CountDocumentLosses(reinterpret_cast<const unsigned char*>(text.data()),
                                    static_cast<std::ptrdiff_t>(text.size()), target.format, lending);
            for (std::size_t size = 1; size <= 3; ++size) {
                for (std::size_t first = 0; first <= text.size(); ++first) {
                    const std::string where = std::string(FormatLabel(target.format, target.form)) +
                                              (lends ? " lent" : "") + " first " + std::to_string(first) + " then " +
                                              std::to_string(size);
                    FileTextEncoder encoder(target.format, target.form, lending);
                    EXPECT_EQ(inBlocks(text, first, size, encoder), expected) << where;
                    expectSameLosses(encoder.Losses(), expectedLoss, where);
                    FileTextEncoder counter(target.format, target.form, lending);
                    inBlocks(text, first, size, counter, true);
                    expectSameLosses(counter.Losses(), expectedLoss, where + " counting");
                }
            }
        }
    }
}

// Without a lent code, the whole text's bytes and losses are the codec's own.
// Only a format that loses characters of its own, or a lent character, needs the
// losses counted: UTF-8 never does.
TEST(FileTextEncoder, MayLoseOnlyWhereAFormatOrALentCodeCan) {
    CodeLending none;
    CodeLending some;
    some.Lend(U'😀');
    const struct {
        TextFormat format;
        bool withNone, withSome;
    } cases[] = {
        {kFormatWindows, false, true}, {kFormatMac, false, true},   {kFormatUnix, true, true},
        {kFormatNetwork, true, true},  {kFormatUtf8, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        FileTextEncoder withNone(c.format, Utf8Form(), none);
        FileTextEncoder withSome(c.format, Utf8Form(), some);
        withNone.LendingIsComplete();
        withSome.LendingIsComplete();
        EXPECT_EQ(withNone.MayLose(), c.withNone);
        EXPECT_EQ(withSome.MayLose(), c.withSome);
        FileTextEncoder unsure(c.format, Utf8Form(), none);
        EXPECT_EQ(unsure.MayLose(), c.format != kFormatUtf8) << "a later block may lend a code";
    }
}

TEST(FileTextEncoder, WholeTextIsTheCodecsAndTheCharacterWalks) {
    CodeLending lending;
    std::string text = fixture(lending);
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const auto n = static_cast<std::ptrdiff_t>(text.size());
    EXPECT_EQ(whole(text, {kFormatUtf8, {true, false}}, lending), utf8ByCharacter(text, &lending, true));
    lending.Clear();
    for (const TextFormat format : {kFormatUnix, kFormatNetwork, kFormatMac}) {
        const ByteBuffer codec = EncodeWorkingText(p, n, format);
        EXPECT_EQ(whole(text, {format, {}}, lending),
                  std::string(reinterpret_cast<const char*>(codec.data.get()), static_cast<std::size_t>(codec.size)));
        expectSameLosses(CountDocumentLosses(p, n, format, lending), CountEncodeLosses(p, n, format),
                         FormatLabel(format));
    }
}

// A file's own bytes held whole, whose lone CRs and LFs the working text has as CR LF,
// give the working text's bytes and losses, the line of the first loss counted over
// line breaks of every kind.
TEST(FileTextEncoder, BytesHeldWholeGiveTheirWorkingTextsBytesAndLosses) {
    const std::string file = "a\rb\nc\r\n\r\r\n\x88\x9F\r\x88\xE0\n\xB1\r\r\xFA\x40\n\x82\r\x93\xFA\xF0\x40";
    std::string text(2 * file.size() + 1, '\0');
    text.resize(static_cast<std::size_t>(
        DecodeToWorkingText(kFormatWindows, reinterpret_cast<const unsigned char*>(file.c_str()),
                            reinterpret_cast<unsigned char*>(text.data()), static_cast<std::ptrdiff_t>(file.size()),
                            static_cast<std::ptrdiff_t>(text.size()))));
    CodeLending none;
    for (const TextFormat format : {kFormatUnix, kFormatNetwork, kFormatMac}) {
        const Target target{format, {}};
        const std::string expected = whole(text, target, none);
        const GetaLoss expectedLoss = CountDocumentLosses(reinterpret_cast<const unsigned char*>(text.data()),
                                                          static_cast<std::ptrdiff_t>(text.size()), format, none);
        for (std::size_t size = 1; size <= 3; ++size) {
            for (std::size_t first = 0; first <= file.size(); ++first) {
                const std::string where = std::string(FormatLabel(format)) + " first " + std::to_string(first) +
                                          " then " + std::to_string(size);
                for (const bool countOnly : {false, true}) {
                    FileTextEncoder encoder(format, {}, none);
                    ASSERT_TRUE(encoder.TakesAnyLineBreak());
                    encoder.LendingIsComplete();
                    encoder.TextHeldFrom(reinterpret_cast<const unsigned char*>(file.c_str()));
                    EXPECT_EQ(inBlocks(file, first, size, encoder, countOnly), countOnly ? "" : expected) << where;
                    expectSameLosses(encoder.Losses(), expectedLoss, where + (countOnly ? " counting" : ""));
                }
            }
        }
    }
}

// On every kernel table, over random working text cut at random places (long enough for
// the wide loops) and over every double-byte code: the UTF-8 save's table walk gives
// what the walk one character at a time gives, and every format's blocks its whole text.
TEST(FileTextEncoder, RandomCutsOnEveryKernelTable) {
    std::string codes;
    for (unsigned code = 0x8140; code <= 0xFCFC; ++code)
        if (IsSjisLeadByte(code >> 8) && (code & 0xFF) >= 0x40) {
            codes += static_cast<char>(code >> 8);
            codes += static_cast<char>(code & 0xFF);
            codes += "a\r\n";
        }
    std::mt19937 random(26);
    const std::string pieces[] = {"abcdefghijklmnopqrstu",   "\r",       "\n",       "\x82",     "\xA0",
                                  "\x88\x9F\x88\xE0",        "\xB1\xB2", "\xFA\x40", "\x87\x90", "\x80",
                                  "\x93\xFA\x96\x7B\x8C\xEA"};
    std::string mixed;
    for (int k = 0; k < 20000; ++k)
        mixed += pieces[random() % std::size(pieces)];
    // The first loss far behind the first blocks, after line breaks of every kind.
    std::string late;
    for (int k = 0; k < 4000; ++k)
        late += pieces[random() % 3];
    late += "\x93\xFA\xF0\x40\x81" + mixed;
    CodeLending none;
    const detail::KernelTable& before = detail::Kernels();
    for (const detail::KernelTable* table : detail::KernelTables()) {
        if (!detail::MissingCpuFeatures(*table).empty())
            continue;
        detail::UseKernels(*table);
        for (const std::string* text : {&codes, &mixed, &late}) {
            const auto* p = reinterpret_cast<const unsigned char*>(text->data());
            const auto n = static_cast<std::ptrdiff_t>(text->size());
            for (const Target& target : kTargets) {
                const std::string where = std::string(table->name) + " " + FormatLabel(target.format, target.form);
                const std::string expected =
                    target.format == kFormatUtf8
                        ? (target.form.bom ? "\xEF\xBB\xBF" : "") + utf8ByCharacter(*text, nullptr, target.form.crLf)
                        : whole(*text, target, none);
                FileTextEncoder encoder(target.format, target.form, none);
                EXPECT_TRUE(inBlocks(*text, random() % 4096, 1 + random() % 8192, encoder) == expected) << where;
                // The EUC and JIS encoders count their losses in the same walk.
                expectSameLosses(encoder.Losses(), CountEncodeLosses(p, n, target.format), where);
            }
        }
    }
    detail::UseKernels(before);
}

} // namespace
} // namespace velto
