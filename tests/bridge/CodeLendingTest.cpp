// UTF-8 files over the lending table: what the working text holds of them, what a
// UTF-8 save gives back, and what the saves of the other formats lose.
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bridge/FileText.h"
#include "bridge/SjisBridge.h"

namespace velto {
namespace {

struct Loaded {
    CodeLending lending;
    std::string working;
    GetaLoss lost;
};

Loaded load(const std::string& file) {
    Loaded l;
    l.lending.SetKeepsEveryCodePoint(true);
    const ByteBuffer text =
        DecodeDocumentFile(reinterpret_cast<const unsigned char*>(file.c_str()),
                           static_cast<std::ptrdiff_t>(file.size()), kFormatUtf8, l.lending, l.lost);
    l.working.assign(reinterpret_cast<const char*>(text.data.get()), static_cast<std::size_t>(text.size));
    return l;
}

std::string save(const std::string& working, TextFormat format, const CodeLending& lending, Utf8Form form = {}) {
    ByteBuffer text = AllocateBuffer(static_cast<std::ptrdiff_t>(working.size()) + 1);
    working.copy(reinterpret_cast<char*>(text.data.get()), working.size());
    text.size = static_cast<std::ptrdiff_t>(working.size());
    text.data[text.size] = 0;
    const ByteBuffer bytes = EncodeDocumentText(std::move(text), format, form, lending);
    return std::string(reinterpret_cast<const char*>(bytes.data.get()), static_cast<std::size_t>(bytes.size));
}

GetaLoss losses(const std::string& working, TextFormat format, const CodeLending& lending) {
    return CountDocumentLosses(reinterpret_cast<const unsigned char*>(working.c_str()),
                               static_cast<std::ptrdiff_t>(working.size()), format, lending);
}

std::string crLf(const std::string& lf) {
    std::string out;
    for (char c : lf)
        out += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return out;
}

// Each kind of character that code page 932 lacks or holds differently, and the
// conflicts: a user-defined character (U+E000, F0 40) and the bridge's own private
// code points (U+F701, U+F000) in the file itself.
const std::string kEveryKind =
    "漢字 𠮷 😀 é ㋿ 한글 〜 \xC2\xA5 \xEE\x80\x80 \xEE\x9D\x97 \xEF\x9C\x81 \xEF\x80\x80 ｶﾅ 〓\n";

TEST(CodeLending, Utf8FilesComeBackByteForByteAndShowEachCharacter) {
    for (const bool mark : {false, true})
        for (const bool breaks : {false, true}) {
            const std::string lines = breaks ? crLf(kEveryKind + "x\n") : kEveryKind + "x\n";
            const std::string file = (mark ? "\xEF\xBB\xBF" : "") + lines;
            SCOPED_TRACE(file);
            Loaded l = load(file);
            EXPECT_EQ(l.lost.count, 0);
            EXPECT_EQ(l.working.size(), WorkingLength(crLf(kEveryKind + "x\n"), &l.lending));
            // What the control shows is the file's own text, with CR LF breaks.
            EXPECT_EQ(SjisToUtf8(l.working, &l.lending), crLf(kEveryKind + "x\n"));
            EXPECT_EQ(Utf8ToSjis(crLf(kEveryKind + "x\n"), &l.lending), l.working);
            EXPECT_EQ(save(l.working, kFormatUtf8, l.lending, {breaks, mark}), file);
        }
}

TEST(CodeLending, OtherFormatsCountLentCharactersAndWriteTheTwinsAsCodePage932Does) {
    Loaded l = load("〜𠮷\n😀𠮷\xEE\x80\x80\n");
    struct Case {
        TextFormat format;
        std::ptrdiff_t count;
    };
    // The user-defined character of the file is lost only where the format lacks
    // user-defined characters; the wave dash nowhere.
    for (const Case c : {Case{kFormatWindows, 3}, Case{kFormatMac, 3}, Case{kFormatUnix, 4}, Case{kFormatNetwork, 4}}) {
        const GetaLoss lost = losses(l.working, c.format, l.lending);
        EXPECT_EQ(lost.count, c.count) << c.format;
        EXPECT_EQ(lost.firstLine, 1) << c.format;
        ASSERT_GE(lost.sampleCount, 2) << c.format;
        EXPECT_EQ(CodeAsUtf8(lost.samples[0], &l.lending), "𠮷");
        EXPECT_EQ(CodeAsUtf8(lost.samples[1], &l.lending), "😀");
    }
    EXPECT_EQ(losses(l.working, kFormatUtf8, l.lending).count, 0);
    EXPECT_EQ(save(l.working, kFormatWindows, l.lending), "\x81\x60\x81\xAC\r\n\x81\xAC\x81\xAC\xF0\x40\r\n");
    EXPECT_EQ(save(l.working, kFormatUnix, l.lending), "\xA1\xC1\xA2\xAE\n\xA2\xAE\xA2\xAE\xFF\xA1\n");
}

// A code the text uses is never lent, and text entered later cannot take a code that
// was lent: it is lent one of its own.
TEST(CodeLending, UserDefinedCharactersOfTheTextKeepTheirCodes) {
    // A Windows document holding F0 40 itself: 😀 typed into it is lent another code.
    CodeLending windows;
    windows.MarkUsedIn("a\xF0\x40");
    std::string out;
    EXPECT_FALSE(MakeHoldable("😀", out, &windows));
    EXPECT_EQ(Utf8ToSjis("\xEE\x80\x80😀", &windows), "\xF0\x40\xF0\x41");

    // A UTF-8 document that lent F0 40 to 😀: U+E000 typed later is lent its own
    // code, a UTF-8 save writes both back, and a Windows save gives U+E000 its code.
    Loaded l = load("😀");
    ASSERT_EQ(l.working, "\xF0\x40");
    EXPECT_FALSE(MakeHoldable("\xEE\x80\x80", out, &l.lending));
    const std::string working = Utf8ToSjis("😀\xEE\x80\x80", &l.lending);
    EXPECT_EQ(working, "\xF0\x40\xF0\x41");
    EXPECT_EQ(save(working, kFormatUtf8, l.lending, {false, false}), "😀\xEE\x80\x80");
    EXPECT_EQ(save(working, kFormatWindows, l.lending), "\x81\xAC\xF0\x40");
    EXPECT_EQ(losses(working, kFormatWindows, l.lending).count, 1);
}

// Random valid UTF-8 from every plane, mixed with the code points that meet the
// bridge's own ranges, comes back byte for byte.
TEST(CodeLending, RandomUtf8ComesBack) {
    std::mt19937 random(25);
    const char32_t special[] = {0xE000, 0xE757, 0xF000, 0xF6FF, 0xF780, 0xF7FF, 0x301C, 0x2016, 0x2212,
                                0xA5,   0x203E, 0xFF5E, 0x3013, 0xFEFF, 0x0D,   0x0A,   0x7E};
    for (int round = 0; round < 200; ++round) {
        std::string file;
        for (int k = 0; k < 300; ++k) {
            char32_t cp;
            switch (random() % 4) {
            case 0: cp = special[random() % (sizeof special / sizeof special[0])]; break;
            case 1: cp = 0x3000 + random() % 0x7000; break; // kana and kanji
            case 2: cp = 0x20 + random() % 0x5F; break;
            default: cp = 0x80 + random() % 0x10FF80; break;
            }
            if (cp >= 0xD800 && cp <= 0xDFFF)
                cp = 0x4E00;
            // A lone CR or LF keeps its meaning only where every break is alike.
            if (cp == 0x0D)
                cp = 0x0A;
            file += Utf8OfCodePoint(cp);
        }
        Loaded l = load(file);
        ASSERT_EQ(l.lost.count, 0);
        const Utf8Form form = Utf8FormOf(reinterpret_cast<const unsigned char*>(file.data()),
                                         static_cast<std::ptrdiff_t>(file.size())); // U+FEFF first is the mark
        ASSERT_EQ(save(l.working, kFormatUtf8, l.lending, form), file) << round;
    }
}

// The twins keep their code points only where the document keeps every code point.
TEST(CodeLending, TwinsEnteredByTheUserFollowTheDocument) {
    std::string out;
    CodeLending legacy;
    ASSERT_TRUE(MakeHoldable("〜", out, &legacy));
    EXPECT_EQ(Utf8ToSjis(out, &legacy), "\x81\x60");
    EXPECT_TRUE(legacy.IsEmpty());
    CodeLending utf8;
    utf8.SetKeepsEveryCodePoint(true);
    EXPECT_FALSE(MakeHoldable("〜", out, &utf8));
    EXPECT_EQ(SjisToUtf8(Utf8ToSjis("〜", &utf8), &utf8), "〜");
}

// More distinct characters than free codes: the rest become 〓, counted with the
// line of the first, and text entered afterwards too.
TEST(CodeLending, ExhaustedTableWritesTheGetaMark) {
    std::string file = "\xEE\x80\x80\xEE\x80\x81\n"; // two codes the text uses itself
    const int distinct = CodeLending::kCodeCount - 2 + 3;
    for (int k = 0; k < distinct; ++k) {
        file += Utf8OfCodePoint(0xAC00 + static_cast<char32_t>(k)); // Hangul syllables
        if (k % 100 == 99)
            file += '\n';
    }
    Loaded l = load(file);
    EXPECT_EQ(l.lost.count, 3);
    EXPECT_EQ(l.lost.firstLine, 2 + (CodeLending::kCodeCount - 2) / 100);
    EXPECT_EQ(l.lending.LentCount(), static_cast<std::size_t>(CodeLending::kCodeCount - 2));
    std::string out;
    EXPECT_TRUE(MakeHoldable("😀", out, &l.lending));
    EXPECT_EQ(out, "〓");
    // Each lent character still comes back; the last three were lost.
    const std::string back = save(l.working, kFormatUtf8, l.lending, {false, false});
    EXPECT_EQ(back.substr(0, back.size() - 9), file.substr(0, file.size() - 9));
    EXPECT_EQ(back.substr(back.size() - 9), "〓〓〓");
}

// The text's own user-defined codes are found wherever they lie among other pairs,
// whose second byte may look like a user-defined code's first (81 F0), as a walk
// character by character from the start finds them.
TEST(CodeLending, MarkUsedInFindsEachUserDefinedCodeAsAWalkFromTheStartDoes) {
    const unsigned char alphabet[] = {0x41, 0x0A, 0x81, 0xF0, 0xF1, 0x40, 0xF9, 0xFC, 0xA0};
    // A pair or a code across the edge of the chunks the text is looked at in, the
    // chunk before holding no byte that may begin a code.
    const std::string a63(63, 'a');
    std::vector<std::string> texts = {a63 + "\x81\xF0\x40", a63 + "\xF0\x40", a63 + "\x81\x81\xF0\x40",
                                      a63.substr(1) + "\x81\x81\x81\xF0\x40", a63 + "\xF0"};
    std::mt19937 random(26);
    for (int round = 0; round < 300; ++round) {
        std::string text(static_cast<std::size_t>(random() % 400), 'a');
        // Long ASCII runs too, so whole chunks are passed over.
        const bool runs = round % 2 == 0;
        for (char& c : text)
            if (!runs || random() % 8 == 0)
                c = static_cast<char>(alphabet[random() % sizeof alphabet]);
        texts.push_back(text);
    }
    for (std::size_t round = 0; round < texts.size(); ++round) {
        const std::string& text = texts[round];
        std::vector<bool> expected(CodeLending::kCodeCount, false);
        CodeLending walked;
        for (std::size_t i = 0; i < text.size();) {
            const auto b = static_cast<unsigned char>(text[i]);
            const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
            if (!lead || i + 1 == text.size()) {
                ++i;
                continue;
            }
            walked.MarkUsed(static_cast<std::uint16_t>(b << 8 | static_cast<unsigned char>(text[i + 1])));
            i += 2;
        }
        CodeLending marked;
        marked.MarkUsedIn(text);
        // The codes marked show in which codes the next loans get.
        for (char32_t cp = 0x20000; cp < 0x20000 + 40; ++cp)
            ASSERT_EQ(marked.Lend(cp), walked.Lend(cp)) << round;
    }
}

} // namespace
} // namespace velto
