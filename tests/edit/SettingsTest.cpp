// The settings store over a temporary file.
#include <wx/config.h>

#include "platform/Settings.h"
#include "tests/support/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

class SettingsTest : public testing::Test {
protected:
    void SetUp() override { ResetSettings(); }
};

TEST_F(SettingsTest, IntegersKeepTheir32Bits) {
    EXPECT_EQ(GetSettingInt("Absent", 42), 42);
    // The last two values have the top bit set and so are negative as int. The fallback 7 is not
    // in the list, so a lost key cannot pass for a stored one.
    for (const int value : {0, 1, -16, 1048576, -1, static_cast<int>(0xFF000000), static_cast<int>(0x80000000)}) {
        SCOPED_TRACE(value);
        EXPECT_TRUE(WriteSettingInt("Key", value));
        EXPECT_EQ(GetSettingInt("Key", 7), value);
    }
    // The file is written at once, under LastStatus.
    const std::string file = ReadFileBytes(SettingsFile());
    EXPECT_NE(file.find("[LastStatus]"), std::string::npos);
    EXPECT_NE(file.find("Key="), std::string::npos);

    // A number written as unsigned reads back as the same 32 bits.
    WriteFileBytes(SettingsFile(), "[LastStatus]\nBackColor=4278190080\n");
    // The file was rewritten outside the store, so it is opened again to read the new text.
    // 4278190080 is 0xFF000000, beyond the range of a signed 32-bit int, and is expected back as
    // -16777216.
    OpenSettingsStore(wxString::FromUTF8(SettingsFile().string()));
    EXPECT_EQ(GetSettingInt("BackColor", 0), static_cast<int>(0xFF000000));
    EXPECT_EQ(DecodeColor(static_cast<unsigned>(GetSettingInt("BackColor", 0))), 0x00FFFFFFu);
}

TEST_F(SettingsTest, StringsComeBackAsWritten) {
    EXPECT_EQ(GetSettingString("TimeStyle", "%H:%M %Y/%m/%d"), "%H:%M %Y/%m/%d");
    // An empty value must come back as empty, not as the fallback. The others hold outer spaces, a
    // $ name and % that must not be expanded, and the separators, backslash and quote that an ini
    // file could misread.
    for (const wxString& value : {wxString(""), wxString::FromUTF8("ＭＳ ゴシック"), wxString(" $HOME %Y "),
                                  wxString("a=b;c\\d\"e")}) {
        SCOPED_TRACE(value.utf8_string());
        WriteSettingString("FontName", value);
        EXPECT_EQ(GetSettingString("FontName", "default"), value);
    }
    // Reopening the store reads the same file back.
    OpenSettingsStore(wxString::FromUTF8(SettingsFile().string()));
    // The loop reused one key, so its last value is the one left.
    EXPECT_EQ(GetSettingString("FontName", "default"), "a=b;c\\d\"e");
}

TEST_F(SettingsTest, ColoursAreStoredAsComplements) {
    const struct {
        // A colour fills the low 24 bits, so its complement has 0xFF on top: 0x123456 becomes
        // 0xFFEDCBA9, and decoding clears that byte again.
        unsigned color, stored;
    } cases[] = {{0x000000, 0xFFFFFFFF}, {0xFFFFFF, 0xFF000000}, {0x123456, 0xFFEDCBA9}};
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeColor(c.color), c.stored);
        EXPECT_EQ(DecodeColor(c.stored), c.color);
    }
}

} // namespace
} // namespace velto::test
