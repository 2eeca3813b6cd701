// The face name that a LogFont can hold, as the editor and the font dialog store it.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "editor/LogFont.h"

namespace velto {
namespace {

std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

TEST(FaceName, IsCutToWholeUtf8CharactersWithinTheField) {
    const std::string a13 = Repeat("あ", 13); // 39 bytes
    const std::string fourByte = Repeat("𠀋", 10); // 40 bytes
    const struct {
        const char* what;
        std::string name;
        std::string expected;
    } cases[] = {
        {"short names stay whole", "Noto Sans Mono", "Noto Sans Mono"},
        {"the boundary falls exactly at 31", std::string("a") + a13, std::string("a") + a13.substr(0, 30)},
        {"31 bytes stay whole", a13.substr(0, 30) + "a", a13.substr(0, 30) + "a"},
        {"the boundary inside a three-byte character", a13 + "a", a13.substr(0, 30)},
        {"the boundary inside a four-byte character", fourByte, fourByte.substr(0, 28)},
        {"two-byte characters", Repeat("é", 20), Repeat("é", 15)},
        // Bytes that are not UTF-8 end the name: the field never holds an invalid string.
        {"a bad byte inside",
         "Noto\xFF"
         "Sans",
         "Noto"},
        {"continuation bytes only", std::string(40, '\x80'), ""},
        {"a character cut short before the end",
         "abc\xE3\x81"
         "def",
         "abc"},
        {"an overlong form", "ab\xC0\xAF", "ab"},
        {"a surrogate", "ab\xED\xA0\x80", "ab"},
        {"beyond U+10FFFF", "ab\xF4\x90\x80\x80", "ab"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(std::string(FitFaceName(c.name)), c.expected);
        LogFont font;
        std::memset(font.lfFaceName, 'x', sizeof font.lfFaceName);
        SetFaceName(font, c.name);
        EXPECT_EQ(std::string(FaceNameField(font)), c.expected);
        for (std::size_t i = c.expected.size(); i < sizeof font.lfFaceName; ++i)
            EXPECT_EQ(font.lfFaceName[i], '\0') << "padded with NUL at " << i;
    }
}

TEST(FaceName, AFieldFilledWithoutItsNulIsReadNoFurtherAndRefitted) {
    // 32 bytes and no NUL: ten あ and the first two bytes of い.
    LogFont font;
    const std::string bytes = Repeat("あ", 10) + std::string("い").substr(0, 2);
    ASSERT_EQ(bytes.size(), sizeof font.lfFaceName);
    std::memcpy(font.lfFaceName, bytes.data(), bytes.size());
    EXPECT_EQ(FaceNameField(font).size(), 32u);
    SetFaceName(font, FaceNameField(font));
    EXPECT_EQ(std::string(font.lfFaceName), Repeat("あ", 10));
}

} // namespace
} // namespace velto
