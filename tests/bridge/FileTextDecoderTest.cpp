// The block decoder against the whole-file decoding: the same working text, lent
// codes and lost characters wherever the block edges fall, on every kernel table.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bridge/FileText.h"
#include "bridge/FileTextDecoder.h"
#include "bridge/SjisBridge.h"
#include "codec/Kernels.h"

namespace velto {
namespace {

// Long enough for the wide loops to take part of it.
const std::string kLine = "The quick brown fox jumps over the lazy dog 0123456789";

std::string breaks(const std::string& text, const std::string& lineBreak) {
    std::string out;
    for (char c : text)
        out += c == '\n' ? lineBreak : std::string(1, c);
    return out;
}

// Each form holds a pair, a line break, half-width katakana, a lead byte without its
// second byte, a NUL, and what the form has of its own (an escape sequence, a JIS X
// 0212 character, a 4-byte sequence and a user-defined character after it).
struct Form {
    const char* name;
    TextFormat format;
    std::string bytes;
};

std::vector<Form> forms() {
    const std::string sjis = kLine + "\nabc\x8A\xBF\x8E\x9A\n\xB6\xC5\x81\nx" + std::string(1, '\0') +
                             "y\xF0\x40\x81\x40\n\x82\xA0\x82\xA2" + kLine + "\x81";
    const std::string euc = kLine + "\nabc\xB4\xC1\xBB\xFA\n\x8E\xB6\x8E\xC5\xA4x\n\x8F\xB0\xA1z\xA4\xA2" +
                            std::string(1, '\0') + "\n" + kLine + "\xB4\xC1\xB4";
    const std::string jis = kLine + "\r\nabc\x1B$B4A;z\x1B(B\r\n\x1B(I6E\x1B(B\r\n\x1B$B0\r\n\x1B$(D0!\x1B(B" +
                            std::string(1, '\0') + "\x1B$B4A4A4A4A4A4A4A4A4A4A4A4A4A4A4A4A4A\x1B(B" + kLine;
    const std::string utf8 =
        kLine + "\nabc漢字\r\nｶﾅ〜𠮷\r\x82x" + std::string(1, '\0') + "\xEE\x80\x80😀\n" + kLine + "\xE6\xBC";
    return {
        {"SjisCrLf", kFormatWindows, breaks(sjis, "\r\n")},
        {"SjisLf", kFormatWindows, sjis},
        {"SjisCr", kFormatMac, breaks(sjis, "\r")},
        {"EucLf", kFormatUnix, euc},
        {"EucCrLf", kFormatUnix, breaks(euc, "\r\n")},
        {"JisCrLf", kFormatNetwork, jis},
        {"Utf8", kFormatUtf8, utf8},
        {"Utf8Bom", kFormatUtf8, "\xEF\xBB\xBF" + breaks(utf8, "\r\n")},
    };
}

const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.c_str()); }

struct Decoded {
    std::string text;
    std::string utf8; // each block shown on its own, as the edit control is given it
    GetaLoss lost;
    CodeLending lending;
};

Decoded whole(const Form& form) {
    Decoded d;
    const ByteBuffer text = DecodeDocumentFile(U(form.bytes), static_cast<std::ptrdiff_t>(form.bytes.size()),
                                               form.format, d.lending, d.lost);
    d.text.assign(reinterpret_cast<const char*>(text.data.get()), static_cast<std::size_t>(text.size));
    d.utf8 = SjisToUtf8(d.text, &d.lending);
    return d;
}

// The file given in blocks whose ends are at `cuts` (ascending, inside the file), copied
// in or (`held`) decoded where they lie.
Decoded inBlocks(const Form& form, const std::vector<std::size_t>& cuts, bool held) {
    Decoded d;
    FileTextDecoder decoder(form.format, d.lending);
    std::size_t from = 0;
    std::vector<std::size_t> ends = cuts;
    ends.push_back(form.bytes.size());
    for (const std::size_t end : ends) {
        decoder.NoteOwnCharacters(U(form.bytes) + from, static_cast<std::ptrdiff_t>(end - from));
        from = end;
    }
    from = 0;
    for (std::size_t k = 0; k < ends.size(); ++k) {
        const unsigned char* bytes = U(form.bytes) + from;
        const auto n = static_cast<std::ptrdiff_t>(ends[k] - from);
        const bool last = k + 1 == ends.size();
        const std::string_view block = held ? decoder.DecodeHeld(bytes, n, last) : decoder.Decode(bytes, n, last);
        d.text.append(block);
        d.utf8 += SjisToUtf8(block, &d.lending);
        from = ends[k];
    }
    d.lost = decoder.Lost();
    return d;
}

void expectSame(const Decoded& expected, const Decoded& got) {
    EXPECT_EQ(got.text, expected.text);
    EXPECT_EQ(got.utf8, expected.utf8);
    EXPECT_EQ(got.lost.count, expected.lost.count);
    EXPECT_EQ(got.lost.firstLine, expected.lost.firstLine);
    EXPECT_EQ(got.lending.LentCount(), expected.lending.LentCount());
    for (std::uint16_t code = CodeLending::kFirstCode; code <= CodeLending::kLastCode; ++code)
        if (CodeLending::IsUserDefined(code)) {
            ASSERT_EQ(got.lending.CharacterOf(code), expected.lending.CharacterOf(code)) << std::hex << code;
        }
    // The codes marked used are skipped alike by the next loan.
    CodeLending a = expected.lending, b = got.lending;
    EXPECT_EQ(b.Lend(0x1F600 + 1), a.Lend(0x1F600 + 1));
}

class EveryTable : public ::testing::TestWithParam<const detail::KernelTable*> {
protected:
    void SetUp() override {
        if (const std::string missing = detail::MissingCpuFeatures(*GetParam()); !missing.empty())
            GTEST_SKIP() << "this CPU lacks " << missing;
        before_ = &detail::Kernels();
        detail::UseKernels(*GetParam());
    }
    void TearDown() override {
        if (before_)
            detail::UseKernels(*before_);
    }

private:
    const detail::KernelTable* before_ = nullptr;
};

TEST_P(EveryTable, TwoBlocksCutAtEveryOffsetGiveTheWholeFileDecoding) {
    for (const Form& form : forms()) {
        SCOPED_TRACE(form.name);
        const Decoded expected = whole(form);
        if (form.format != kFormatWindows && form.format != kFormatMac) {
            ASSERT_GT(expected.lost.count, 0); // the fixture loses a character, on its second line or later
        }
        for (std::size_t cut = 0; cut <= form.bytes.size(); ++cut) {
            SCOPED_TRACE(cut);
            for (const bool held : {false, true})
                expectSame(expected, inBlocks(form, {cut}, held));
        }
    }
}

TEST_P(EveryTable, SmallBlocksOfEverySizeGiveTheWholeFileDecoding) {
    for (const Form& form : forms()) {
        SCOPED_TRACE(form.name);
        const Decoded expected = whole(form);
        for (std::size_t size = 1; size <= 40; ++size) {
            SCOPED_TRACE(size);
            std::vector<std::size_t> cuts;
            for (std::size_t at = size; at < form.bytes.size(); at += size)
                cuts.push_back(at);
            for (const bool held : {false, true})
                expectSame(expected, inBlocks(form, cuts, held));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kernels, EveryTable, ::testing::ValuesIn(detail::KernelTables()),
                         [](const auto& info) { return std::string(info.param->name); });

TEST(FileTextDecoder, ReadSpaceTakesTheBlockWithoutACopy) {
    CodeLending lending;
    FileTextDecoder decoder(kFormatUnix, lending);
    const std::string file = "\xB4\xC1\n\xBB";
    unsigned char* space = decoder.ReadSpace(3);
    file.copy(reinterpret_cast<char*>(space), 3);
    std::string text(decoder.DecodeRead(3, false));
    space = decoder.ReadSpace(1);
    space[0] = static_cast<unsigned char>(file[3]);
    text += decoder.DecodeRead(1, true);
    EXPECT_EQ(text, "\x8A\xBF\r\n\x81\xAC"); // the pair, the break, a cut character as the geta mark
    EXPECT_EQ(decoder.Lost().count, 1);
    EXPECT_EQ(decoder.Lost().firstLine, 2);
}

} // namespace
} // namespace velto
