// The bridge against glibc's own code page 932 converter as the reference.
#include <iconv.h>

#include <functional>
#include <optional>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "bridge/SjisBridge.h"
#include "codec/Kernels.h"

namespace velto {
namespace {

// glibc's CP932 as a second opinion: the UTF-8 of `bytes`, or nothing when they
// are not one valid character.
std::optional<std::string> referenceUtf8(const std::string& bytes) {
    iconv_t cd = iconv_open("UTF-8", "CP932");
    EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
    char out[16];
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char* o = out;
    size_t outLeft = sizeof out;
    const size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1) || inLeft != 0)
        return std::nullopt;
    return std::string(out, static_cast<size_t>(o - out));
}

// Runs body once with each kernel table this CPU runs in use, then puts back the one before.
void onEveryKernelTable(const std::function<void()>& body) {
    const detail::KernelTable& before = detail::Kernels();
    for (const detail::KernelTable* table : detail::KernelTables()) {
        if (!detail::MissingCpuFeatures(*table).empty())
            continue;
        SCOPED_TRACE(table->name);
        detail::UseKernels(*table);
        body();
    }
    detail::UseKernels(before);
}

bool isLead(unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

char32_t firstCodePoint(const std::string& utf8) {
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    if (p[0] < 0x80)
        return p[0];
    if (p[0] < 0xE0)
        return (p[0] & 0x1F) << 6 | (p[1] & 0x3F);
    if (p[0] < 0xF0)
        return (p[0] & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    return (p[0] & 0x07) << 18 | (p[1] & 0x3F) << 12 | (p[2] & 0x3F) << 6 | (p[3] & 0x3F);
}

void expectRoundTrip(const std::string& bytes) {
    const std::string utf8 = SjisToUtf8(bytes);
    EXPECT_EQ(Utf8LengthOfSjis(bytes), utf8.size());
    EXPECT_EQ(WorkingLength(utf8), bytes.size());
    EXPECT_EQ(Utf8ToSjis(utf8), bytes);
}

TEST(SjisBridge, EverySingleByteRoundTripsAndInvalidOnesArePrivate) {
    for (unsigned b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const std::string bytes(1, static_cast<char>(b));
        expectRoundTrip(bytes);
        const std::string utf8 = SjisToUtf8(bytes);
        const bool character = b < 0x80 || (b >= 0xA1 && b <= 0xDF);
        if (character)
            EXPECT_EQ(utf8, referenceUtf8(bytes).value_or("?"));
        else
            EXPECT_EQ(firstCodePoint(utf8), 0xF700 + b); // 0x80, 0xA0, 0xFD-0xFF and lone lead bytes
    }
}

TEST(SjisBridge, EveryValidDoubleByteCodeRoundTripsAsItsCharacter) {
    int valid = 0, duplicates = 0;
    for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
        if (!isLead(lead))
            continue;
        for (unsigned trail = 0; trail < 256; ++trail) {
            const std::string bytes{static_cast<char>(lead), static_cast<char>(trail)};
            SCOPED_TRACE(testing::Message() << std::hex << lead << ' ' << trail);
            expectRoundTrip(bytes); // also every invalid pair, as two private bytes
            const auto reference = referenceUtf8(bytes);
            if (!reference)
                continue;
            ++valid;
            const std::string utf8 = SjisToUtf8(bytes);
            if (utf8 == *reference)
                continue;
            // A code the converter writes back as another one: a private code point
            // shown as its character.
            ++duplicates;
            const char32_t cp = firstCodePoint(utf8);
            EXPECT_GE(cp, 0xF000u);
            EXPECT_LT(cp, 0xF700u);
            bool shown = false;
            for (const auto& rep : PrivateRepresentations())
                shown = shown || (rep.utf8 == utf8 && rep.shown == *reference);
            EXPECT_TRUE(shown);
        }
    }
    EXPECT_GT(valid, 7000); // the table was read from the converter
    EXPECT_GT(duplicates, 300); // NEC and IBM extensions appear twice in code page 932
    EXPECT_LT(duplicates, 1000);
}

TEST(SjisBridge, RandomBytesRoundTripExactly) {
    std::mt19937 random(932);
    std::string bytes(1 << 20, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random() & 0xFF);
    expectRoundTrip(bytes);
}

TEST(SjisBridge, TextAndInvalidBytesAtTheEdges) {
    const struct {
        const char* bytes;
        const char* utf8;
    } cases[] = {
        {"\x8a\xbf\x8e\x9a", "漢字"},
        {"a\r\n\xb1\xdd", "a\r\nｱﾝ"},
        {"\x81", "\xef\x9e\x81"}, // lone lead byte at the end
        {"\x81\x0d\x0a", "\xef\x9e\x81\r\n"}, // a lead byte never swallows a line break
        {"\x81\xac", "〓"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(SjisToUtf8(c.bytes), c.utf8);
        EXPECT_EQ(Utf8ToSjis(c.utf8), c.bytes);
    }
    // Invalid bytes are shown in the control as their hex value.
    bool shown = false;
    for (const auto& rep : PrivateRepresentations())
        shown = shown || (rep.utf8 == "\xef\x9e\x80" && rep.shown == "x80");
    EXPECT_TRUE(shown);
}

// The conversions copy ASCII a vector at a time and look pairs up in a table: on
// every kernel table this CPU runs, a long text of ASCII runs of every length between
// pairs, katakana and invalid bytes converts as its characters one by one do, and a
// piece cut at any place ends at a character boundary.
TEST(SjisBridge, VectorPathsGiveTheCharactersOneByOne) {
    std::mt19937 random(26);
    const std::string pieces[] = {"\x8a\xbf", "\xb1", "\x80", "\x81\r", "\x87\x40", "\xfa\x40", "\r\n", "\x82\xa0"};
    std::string text;
    std::string expected; // a lone lead byte is followed by a CR, so it takes no ASCII as its trail
    while (text.size() < 20000) {
        const std::string ascii(random() % 140, static_cast<char>('A' + random() % 26));
        const std::string& other = pieces[random() % std::size(pieces)];
        text += ascii + other;
        expected += ascii + SjisToUtf8(other);
    }
    onEveryKernelTable([&] {
        EXPECT_TRUE(SjisToUtf8(text) == expected);
        EXPECT_EQ(Utf8LengthOfSjis(text), expected.size());
        EXPECT_TRUE(Utf8ToSjis(expected) == text);

        std::string pieced;
        std::vector<char> out(3 * text.size());
        const auto* in = reinterpret_cast<const unsigned char*>(text.data());
        for (std::size_t pos = 0; pos < text.size();) {
            std::size_t length = 0;
            const std::size_t used =
                ConvertSjisToUtf8(in + pos, text.size() - pos, 1 + random() % 300, out.data(), &length);
            ASSERT_GT(used, 0u);
            pieced.append(out.data(), length);
            pos += used;
        }
        EXPECT_TRUE(pieced == expected);
    });
}

TEST(SjisBridge, UnholdableTextBecomesTheGetaMark) {
    const struct {
        const char* in;
        const char* out; // nullptr: unchanged
    } cases[] = {
        {"abc 漢字 ｱ", nullptr},
        {"\xef\x9e\x80", nullptr}, // a private byte: our own text pasted back
        {"a😀b", "a〓b"}, // beyond the BMP
        {"한국", "〓〓"}, // not in code page 932
        {"\xff"
         "a",
         "〓a"}, // invalid UTF-8
        {"¥", "\\"}, // the converter's one-way mapping, read back
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        std::string out = "untouched";
        const bool changed = MakeHoldable(c.in, out);
        EXPECT_EQ(changed, c.out != nullptr);
        EXPECT_EQ(out, c.out ? c.out : "untouched");
    }
    // The working text of anything unholdable that slips past is the geta mark too.
    EXPECT_EQ(Utf8ToSjis("😀"), "\x81\xac");
    // NUL never enters the working text, and is no geta mark either.
    std::string out;
    EXPECT_TRUE(MakeHoldable(std::string_view("ab\0cd", 5), out));
    EXPECT_EQ(out, "abcd");
    EXPECT_EQ(CountUnholdable(std::string_view("ab\0cd", 5)).count, 0u);
}

// The table road of the UTF-8 to working-text conversions against the character walk:
// every character of the BMP, alone and in random runs with ASCII between, on every
// kernel table. A character held on its own code (below the user-defined ones, read
// back as itself) is written as that code and stays as it is; the rest take the walk,
// whose lengths WorkingLength gives one by one.
TEST(SjisBridge, EveryCharacterInARunAsAlone) {
    std::mt19937 random(26);
    std::string text, working;
    std::size_t unholdable = 0;
    std::string holdable;
    for (char32_t cp = 0x80; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp < 0xE000)
            continue;
        const std::string u = Utf8OfCodePoint(cp);
        const std::uint16_t own = OwnCodeOf(cp);
        std::string code;
        if (own > 0xFF)
            code += static_cast<char>(own >> 8);
        if (own != 0)
            code += static_cast<char>(own & 0xFF);
        std::string alone;
        if (own != 0 && own < CodeLending::kFirstCode && SjisToUtf8(code) == u) {
            ASSERT_EQ(Utf8ToSjis(u), code) << std::hex << static_cast<unsigned>(cp);
            ASSERT_FALSE(MakeHoldable(u, alone)) << std::hex << static_cast<unsigned>(cp);
        }
        ASSERT_EQ(Utf8ToSjis(u).size(), WorkingLength(u)) << std::hex << static_cast<unsigned>(cp);
        const std::string ascii(random() % 3 == 0 ? random() % 40 : 0, 'a');
        text += u + ascii;
        working += Utf8ToSjis(u) + ascii;
        unholdable += CountUnholdable(u).count;
        holdable += (MakeHoldable(u, alone) ? alone : u) + ascii;
    }
    onEveryKernelTable([&] {
        EXPECT_TRUE(Utf8ToSjis(text) == working);
        EXPECT_EQ(WorkingLength(text), working.size());
        EXPECT_EQ(CountUnholdable(text).count, unholdable);
        std::string made;
        EXPECT_TRUE(MakeHoldable(text, made));
        EXPECT_TRUE(made == holdable);
        // Cut at random places, never inside a character.
        std::string pieced;
        for (std::size_t at = 0; at < text.size();) {
            std::size_t end = std::min(text.size(), at + 1 + random() % 200);
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
                ++end;
            pieced += Utf8ToSjis(std::string_view(text).substr(at, end - at));
            at = end;
        }
        EXPECT_TRUE(pieced == working);
    });
}

TEST(SjisBridge, JisTwinsAreHeldAsTheirCodePage932Characters) {
    const struct {
        const char* jis;
        const char* code;
    } twins[] = {
        {"〜", "\x81\x60"}, {"‖", "\x81\x61"}, {"−", "\x81\x7C"}, {"¢", "\x81\x91"},
        {"£", "\x81\x92"},  {"¬", "\x81\xCA"}, {"—", "\x81\x5C"},
    };
    for (const auto& twin : twins) {
        SCOPED_TRACE(twin.jis);
        EXPECT_EQ(Utf8ToSjis(twin.jis), twin.code);
        std::string shown;
        ASSERT_TRUE(MakeHoldable(twin.jis, shown));
        EXPECT_EQ(shown, SjisToUtf8(twin.code)) << "the control shows what is saved";
        EXPECT_NE(shown, twin.jis);
        EXPECT_EQ(CountUnholdable(twin.jis).count, 0u);
    }
}

TEST(SjisBridge, BoundedOutputNeverEndsInHalfACharacter) {
    const std::string utf8 = "a漢字";
    char out[8] = {};
    std::size_t consumed = 0;
    EXPECT_EQ(Utf8ToSjis(utf8, out, 4, &consumed), 3u);
    EXPECT_EQ(consumed, 4u); // "a" and "漢"
    EXPECT_EQ(std::string(out, 3), "a\x8a\xbf");
    EXPECT_EQ(Utf8ToSjis(utf8, out, 0, &consumed), 0u);
}

} // namespace
} // namespace velto
