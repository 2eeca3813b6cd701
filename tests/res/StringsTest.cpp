// The string table: the texts that are formats or lists are checked by using them.
#include <gtest/gtest.h>
#include <wx/defs.h>
#include <wx/string.h>
#include <wx/tokenzr.h>

#include "res/CommandIds.h"
#include "res/Strings.h"

namespace velto {
namespace {

wxString utf8(const char* text) { return wxString::FromUTF8(text); }

TEST(Strings, StatusFormatsProduceThePaneTexts) {
    const wxString ideographicSpaces(wxUniChar(0x3000), 3);
    // Numbers are padded to five digits but never cut: 12 becomes 00012, while 100000 keeps its
    // six digits. The three ideographic spaces at the end belong to the stored text.
    EXPECT_EQ(wxString::Format(LoadString(IDS_LINE_COLUMN), 12, 5), utf8("00012行、00005列") + ideographicSpaces);
    EXPECT_EQ(wxString::Format(LoadString(IDS_LINE_COLUMN), 100000, 1), utf8("100000行、00001列") + ideographicSpaces);

    // Bytes are shifted down to KB before formatting: 1048576 >> 10 is 1024. The argument types
    // must suit the conversions in the stored formats, here an unsigned and a double.
    const struct {
        wxString actual;
        const char* expected;
    } cases[] = {
        {wxString::Format(LoadString(IDS_EDIT_SIZE_FORMAT), 1048576u >> 10), "  1024 KB）"},
        {wxString::Format(LoadString(IDS_MEMORY_FORMAT), 64.0), "64.000 MB"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.actual, utf8(c.expected));
}

TEST(Strings, StandardCommandsAreKeyedByTheirWxIds) {
    // The stored text is a prompt, a line feed and a short name; LoadPrompt gives only the part
    // before the line feed.
    EXPECT_EQ(LoadString(wxID_SAVE), utf8("作業中のファイルを保存\n保存"));
    EXPECT_EQ(LoadPrompt(wxID_SAVE), utf8("作業中のファイルを保存"));
    // A string without a short name is its own prompt.
    EXPECT_EQ(LoadPrompt(ID_START_CALCULATOR), utf8("電卓を起動する"));
    // The recent-file ids are consecutive, and all nine share one prompt.
    for (int id = wxID_FILE1; id <= wxID_FILE9; ++id)
        EXPECT_EQ(LoadPrompt(id), utf8("指定のファイルを開く")) << id;
    // Commands without a prompt, and unknown ids, give nothing.
    EXPECT_TRUE(LoadString(ID_DATE_TIME).empty());
    EXPECT_TRUE(LoadString(ID_CONVERT_NARROW_ALNUM).empty());
    EXPECT_TRUE(LoadPrompt(123456).empty());
}

TEST(Strings, ListsSplitIntoTheirFields) {
    // The 0 turns off wxSplit's escape character, so a backslash would be plain text. Empty fields
    // are kept, which holds the later ones at their fixed positions.
    const wxArrayString doc = wxSplit(LoadString(IDS_DOC_STRINGS), '\n', 0);
    ASSERT_EQ(doc.size(), 7u);
    EXPECT_EQ(doc[0], "Velto");
    EXPECT_TRUE(doc[1].empty());
    EXPECT_EQ(doc[3], utf8("テキスト文書(*.txt)"));
    EXPECT_EQ(doc[4], ".txt");

    // Description and pattern lines in pairs, each ended by a line feed.
    const wxString types = LoadString(IDS_FILE_TYPES);
    EXPECT_TRUE(types.EndsWith("\n"));
    // The final line feed comes off first, or it would add an empty seventh field. Six lines make
    // three pairs; indexes 2 and 3 are the second.
    const wxArrayString lines = wxSplit(types.BeforeLast('\n'), '\n', 0);
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2], utf8("HTML文書(*.htm/html)"));
    EXPECT_EQ(lines[3], ".htm*");
}

TEST(Strings, EveryMessageAndPaneTextIsPresent) {
    const int ids[] = {
        IDS_BAD_LINE_BREAK, IDS_SEARCH_END,          IDS_DROP_ONE_FILE,    IDS_CALC_FAILED,    IDS_EDIT_READ_FAILED,
        IDS_NUL_FOUND,      IDS_SAVE_BEFORE_BROWSER, IDS_SAME_COLOR,       IDS_FILE_TOO_LARGE, IDS_APP_TITLE,
        IDS_READY,          IDS_HELP_TITLE,          IDS_KANJI_MODE,       IDS_FORMAT_UNIX,    IDS_FORMAT_WINDOWS,
        IDS_FORMAT_MAC,     IDS_FORMAT_NETWORK,      IDS_INDICATOR_KANA,   IDS_INDICATOR_CAPS, IDS_INDICATOR_NUM,
        IDS_INDICATOR_SCRL, IDS_ALL_FILES,           IDS_HOME_PAGE,        IDS_MAIL_LINK,      IDS_WORD_WRAP_MODE,
        IDS_PREVIEW_CLOSE,  IDS_WINDOW_SIZE,         IDS_WINDOW_TASK_LIST,
    };
    // An unknown id loads as an empty string, so this catches a missing entry without fixing its
    // wording.
    for (int id : ids)
        EXPECT_FALSE(LoadString(id).empty()) << id;
    EXPECT_TRUE(LoadString(IDS_MAIL_LINK).StartsWith("mailto:"));
#ifndef __WINDOWS__
    EXPECT_FALSE(LoadString(IDS_CALC_FAILED).Contains("calc.exe")) << "a program this system does not have";
#endif
    EXPECT_TRUE(LoadString(IDS_HOME_PAGE).StartsWith("http"));
}

} // namespace
} // namespace velto
