// velto-conv's conversion in process: streamed in blocks of every small size, it writes
// what the whole-file road (decode all, count, encode all) writes, with the same notes.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "ConvText.h"
#include "bridge/FileText.h"

namespace velto::conv {
namespace {

InputBytes inputOf(const std::string& bytes) {
    InputBytes file;
    file.buffer = AllocateBuffer(static_cast<std::ptrdiff_t>(bytes.size()) + 1);
    std::memcpy(file.buffer.data.get(), bytes.data(), bytes.size() + 1);
    file.buffer.size = static_cast<std::ptrdiff_t>(bytes.size());
    return file;
}

// The whole-file road: the file decoded whole, then encoded whole; `saveLoss` gets what
// the encoding loses.
std::string wholeRoad(const std::string& bytes, TextFormat from, TextFormat to, Utf8Form toForm,
                      GetaLoss* saveLoss = nullptr) {
    CodeLending lending;
    lending.SetKeepsEveryCodePoint(from == kFormatUtf8);
    GetaLoss lost;
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.c_str());
    ByteBuffer text = DecodeDocumentFile(data, static_cast<std::ptrdiff_t>(bytes.size()), from, lending, lost);
    if (saveLoss)
        *saveLoss = CountDocumentLosses(text.data.get(), text.size, to, lending);
    const ByteBuffer out = EncodeDocumentText(std::move(text), to, toForm, lending);
    return std::string(reinterpret_cast<const char*>(out.data.get()), static_cast<std::size_t>(out.size));
}

struct Converted {
    bool ok;
    bool wrote;
    std::string bytes;
    std::string notes;
};

Converted convert(const std::string& bytes, const ConvertRequest& request, std::ptrdiff_t block) {
    const InputBytes file = inputOf(bytes);
    Notes notes{"f", {}};
    Converted c{false, false, {}, {}};
    c.ok = ConvertText(
        request, file,
        [&](const fileio::ContentWriter& write) {
            c.wrote = true;
            c.bytes.clear();
            return write([&](const void* data, std::size_t size) {
                c.bytes.append(static_cast<const char*>(data), size);
                return true;
            });
        },
        notes, block);
    c.notes = notes.text;
    return c;
}

// Shift_JIS with what a block edge cuts: pairs whose trail is lead-class, CR LF, kana,
// an IBM extension (lost to EUC-JP and JIS) and a kanji run that JIS escapes.
const std::string kSjis =
    "ab\r\n\x93\xFA\x96\x7B\x8C\xEA\r\n\xB1\xB2\xB3 \x88\x9F\x88\xE0\xFA\x40 x\r\n\x81\x60\x82\xA0\x82\xA2\r\n";
// The same behind lone CRs and LFs, which the working text has as CR LF, and with a lead
// byte without its trail; and in the Mac format's line breaks.
const std::string kSjisLoneBreaks = "a\rb\n\r\r\n\x88\x9F\n\x82\r\n" + kSjis;
const std::string kSjisCr = "a\rb\r\x93\xFA\xFA\x40\r\x81\r\x88\x9F\r\xF0\x40\r";

TEST(ConvText, StreamedBlocksWriteWhatTheWholeFileRoadWrites) {
    // Every source form of the same text, made by the whole road.
    const Utf8Form lf{false, false}, bomCrLf{true, true};
    const std::string euc = wholeRoad(kSjis, kFormatWindows, kFormatUnix, {});
    const std::string jis = wholeRoad(kSjis, kFormatWindows, kFormatNetwork, {});
    const std::string utf8 = wholeRoad(kSjis, kFormatWindows, kFormatUtf8, lf) + "𠮷😀\n";
    const std::string utf8Bom = "\xEF\xBB\xBF" + wholeRoad(kSjis, kFormatWindows, kFormatUtf8, bomCrLf);
    struct Case {
        const char* name;
        const std::string& source;
        TextFormat from;
        ConvertRequest request;
        TextFormat to;
        Utf8Form toForm;
    };
    const Case cases[] = {
        {"SJIS -> EUC", kSjis, kFormatWindows, {kFormatUnix}, kFormatUnix, {}},
        {"SJIS -> JIS", kSjis, kFormatWindows, {kFormatNetwork}, kFormatNetwork, {}},
        {"SJIS -> UTF-8", kSjis, kFormatWindows, {std::nullopt, true}, kFormatUtf8, lf},
        {"SJIS -> MAC", kSjis, kFormatWindows, {kFormatMac}, kFormatMac, {}},
        {"SJIS lone breaks -> EUC", kSjisLoneBreaks, kFormatWindows, {kFormatUnix}, kFormatUnix, {}},
        {"SJIS lone breaks -> JIS", kSjisLoneBreaks, kFormatWindows, {kFormatNetwork}, kFormatNetwork, {}},
        {"SJIS CR -> EUC", kSjisCr, kFormatMac, {kFormatUnix, false, false, true}, kFormatUnix, {}},
        {"SJIS CR -> JIS", kSjisCr, kFormatMac, {kFormatNetwork, false, false, true}, kFormatNetwork, {}},
        {"SJIS CR -> WIN", kSjisCr, kFormatMac, {kFormatWindows, false, false, true}, kFormatWindows, {}},
        {"EUC -> SJIS", euc, kFormatUnix, {kFormatWindows}, kFormatWindows, {}},
        {"JIS -> SJIS", jis, kFormatNetwork, {kFormatWindows}, kFormatWindows, {}},
        {"JIS -> MAC", jis, kFormatNetwork, {kFormatMac}, kFormatMac, {}},
        {"UTF-8 -> SJIS", utf8, kFormatUtf8, {kFormatWindows}, kFormatWindows, {}},
        {"UTF-8 -> EUC", utf8, kFormatUtf8, {kFormatUnix}, kFormatUnix, {}},
        {"UTF-8 -> UTF-8", utf8, kFormatUtf8, {}, kFormatUtf8, lf},
        {"UTF-8 BOM CR LF -> itself", utf8Bom, kFormatUtf8, {}, kFormatUtf8, bomCrLf},
    };
    for (const Case& c : cases) {
        GetaLoss saveLoss;
        const std::string expected = wholeRoad(c.source, c.from, c.to, c.toForm, &saveLoss);
        const Converted whole = convert(c.source, c.request, kConvertBlock);
        ASSERT_TRUE(whole.ok) << c.name << whole.notes;
        EXPECT_TRUE(whole.bytes == expected) << c.name;
        // The count and the first line of the working text, however the bytes went.
        if (saveLoss.count > 0) {
            const std::string said = " 形式で表せない文字が " + std::to_string(saveLoss.count) +
                                     " 文字あり、〓 などに置き換えます（最初は " + std::to_string(saveLoss.firstLine) +
                                     " 行目";
            EXPECT_NE(whole.notes.find(said), std::string::npos) << c.name << ": " << whole.notes;
            ConvertRequest strict = c.request;
            strict.strict = true;
            for (const std::ptrdiff_t block : {std::ptrdiff_t{2}, kConvertBlock})
                EXPECT_NE(convert(c.source, strict, block).notes.find(said), std::string::npos) << c.name;
        }
        for (std::ptrdiff_t block = 1; block <= 9; ++block) {
            const Converted streamed = convert(c.source, c.request, block);
            EXPECT_TRUE(streamed.ok) << c.name << " " << block;
            EXPECT_TRUE(streamed.bytes == expected) << c.name << " in blocks of " << block;
            EXPECT_EQ(streamed.notes, whole.notes) << c.name << " in blocks of " << block;
        }
    }
}

TEST(ConvText, StrictWritesNothingWhenACharacterWouldBeLost) {
    ConvertRequest strict{kFormatUnix};
    strict.strict = true;
    for (const std::ptrdiff_t block : {std::ptrdiff_t{3}, kConvertBlock}) {
        const Converted refused = convert(kSjis, strict, block); // 0xFA40 has no EUC-JP code
        EXPECT_FALSE(refused.ok);
        EXPECT_FALSE(refused.wrote) << "the output was never opened";
        EXPECT_NE(refused.notes.find("1 文字あり"), std::string::npos) << refused.notes;
        EXPECT_NE(refused.notes.find("(--strict)"), std::string::npos);
        strict.to = kFormatWindows;
        const Converted kept = convert(kSjis, strict, block);
        EXPECT_TRUE(kept.ok && kept.wrote && kept.bytes == kSjis);
        strict.to = kFormatUnix;
    }
}

} // namespace
} // namespace velto::conv
