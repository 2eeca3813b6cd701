#include <clocale>
#include <string>

#include <gtest/gtest.h>

#include "bridge/SjisBridge.h"
#include "platform/TimeStamp.h"

namespace velto {
namespace {

const wxDateTime kWhen(21, wxDateTime::Jul, 2003, 14, 5, 9);

TEST(TimeStamp, TheThreeFormatsAndJapaneseText) {
    const struct {
        const char* style;
        const char* stamp; // UTF-8 of the expected working text
    } cases[] = {
        {"%H:%M %Y/%m/%d", "14:05 2003/07/21"},
        {"%Y/%m/%d %H:%M", "2003/07/21 14:05"},
        {"%Y/%m/%d", "2003/07/21"},
        {"%Y年%m月%d日（%S秒）", "2003年07月21日（09秒）"},
        {"100%% %", "100% %"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(FormatTimeStamp(wxString::FromUTF8(c.style), kWhen), Utf8ToSjis(c.stamp));
    }
}

TEST(TimeStamp, TheUsersLocaleDoesNotChangeTheStamp) {
    // On a Japanese desktop "%a" would be 月 and "%EY" the era year; the stamp keeps
    // the C locale's reading, so a stored style gives the same text everywhere.
    const char* const japanese[] = {"ja_JP.UTF-8", "ja_JP.utf8"};
    const std::string before = std::setlocale(LC_ALL, nullptr);
    bool set = false;
    for (const char* name : japanese)
        if (!set && std::setlocale(LC_ALL, name))
            set = true;
    if (!set)
        GTEST_SKIP() << "no Japanese locale here (the end-to-end run generates one)";
    const std::string stamp = FormatTimeStamp("%a %b %EY %Oe %p|%x", kWhen);
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(stamp, "Mon Jul 2003 21 PM|07/21/03");
}

TEST(TimeStamp, OddCodesGiveASaneResult) {
    // Whatever the C library makes of them, nothing crashes, asserts or grows.
    for (const char* style : {"%Q", "%E", "%O", "%5", "%-", "%Ez", "%999999999Y", "%#%^%_", "%\xe6\xbc\xa2"}) {
        SCOPED_TRACE(style);
        const std::string stamp = FormatTimeStamp(wxString::FromUTF8(style), kWhen);
        EXPECT_LE(stamp.size(), kMaxTimeStampBytes);
        EXPECT_EQ(SjisToUtf8(stamp).find("\xef\x9e"), std::string::npos) << "no stray bytes";
    }
    EXPECT_EQ(FormatTimeStamp("%Y%Q", kWhen).substr(0, 4), "2003");
}

TEST(TimeStamp, LongExpansionsAreCutAtAWholeCharacter) {
    wxString manyCodes;
    for (int i = 0; i < 1000; ++i)
        manyCodes += "%Y/%m/%d ";
    const std::string a = FormatTimeStamp(manyCodes, kWhen);
    EXPECT_LE(a.size(), kMaxTimeStampBytes);
    EXPECT_GT(a.size(), kMaxTimeStampBytes - 16);
    EXPECT_EQ(a.substr(0, 11), "2003/07/21 ");

    // 1000 double-byte characters do not fit; the cut leaves whole ones.
    const std::string b =
        FormatTimeStamp(wxString::FromUTF8("漢") + wxString('x', 1) + wxString(wxUniChar(0x6F22), 999), kWhen);
    EXPECT_LE(b.size(), kMaxTimeStampBytes);
    EXPECT_EQ(Utf8ToSjis(SjisToUtf8(b)), b);
    EXPECT_EQ(b.back(), '\xbf'); // the trail byte of 漢 (0x8A 0xBF)
}

} // namespace
} // namespace velto
