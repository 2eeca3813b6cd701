// Run with LANG=ja_JP.UTF-8: after the start-up's locale set-up, the toolkit's own
// button texts and the system's reasons come in Japanese.
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <libintl.h>

#include "platform/DesktopLocale.h"

namespace velto {
namespace {

TEST(DesktopLocale, ToolkitButtonsAndSystemReasonsAreJapanese) {
    ASSERT_STREQ(std::getenv("LANG"), "ja_JP.UTF-8");
    UseDesktopLocale();
    // The labels GTK gives the buttons of a Yes/No/Cancel question.
    EXPECT_STREQ(dgettext("gtk30", "_No"), "いいえ(_N)");
    EXPECT_STREQ(dgettext("gtk30", "_Cancel"), "キャンセル(_C)");
    EXPECT_STREQ(dgettext("gtk30", "_Yes"), "はい(_Y)");
    EXPECT_EQ(std::string(std::strerror(ENOSPC)), "デバイスに空き領域がありません");
    EXPECT_EQ(std::string(std::strerror(ENOENT)), "そのようなファイルやディレクトリはありません");
}

} // namespace
} // namespace velto
