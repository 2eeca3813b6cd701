// The five conversions of the selected text, through their menu commands.
#include <string>

#include "bridge/SjisBridge.h"
#include "document/CVeltoDoc.h"
#include "res/CommandIds.h"
#include "tests/app/AppFixture.h"

namespace velto::test {
namespace {

using ConvertTest = AppFixture;

// Selection positions in these tests are byte offsets into the Shift_JIS text, so sizes are taken
// after this conversion: half-width ｱ is one byte, full-width ア two.
std::string sjis(const char* utf8) { return Utf8ToSjis(utf8); }

constexpr int kConversions[] = {ID_CONVERT_KANA, ID_CONVERT_NARROW_ALNUM, ID_CONVERT_WIDEN_ALNUM, ID_CONVERT_TAG_UPPER,
                                ID_CONVERT_TAG_LOWER};

struct ConvertCase {
    const char* name;
    int command;
    std::string before; // the selection, between the unselected ends "<" and ">"
    std::string after;
};

TEST_F(ConvertTest, SelectionIsReplacedAsOneUndoableEditWithTheCaretAfterIt) {
    // Tabs and line breaks inside a selection must come through each conversion unchanged. ﾜﾞ has
    // no joined form in the expected text, so its mark becomes a full-width character of its own.
    const ConvertCase cases[] = {
        {"kana joins its marks", ID_CONVERT_KANA, sjis("ｶﾞｷﾞ\tﾊﾟ\r\nｰｳﾞﾜﾞ"), sjis("ガギ\tパ\r\nーヴワ゛")},
        {"kana grows to twice", ID_CONVERT_KANA, sjis("ｱｲｳ"), sjis("アイウ")},
        {"narrow", ID_CONVERT_NARROW_ALNUM, sjis("ＡＢ\t１　ｃ\r\n漢"), sjis("AB\t1 c\r\n漢")},
        {"widen", ID_CONVERT_WIDEN_ALNUM, sjis("a b\t1\r\nｶ"), sjis("ａ　ｂ\t１\r\nｶ")},
        {"tags upper", ID_CONVERT_TAG_UPPER, "<a href=\"x.html\">Top\r\n\t</a>", "<A HREF=\"x.html\">Top\r\n\t</A>"},
        {"tags lower", ID_CONVERT_TAG_LOWER, "ef> <TABLE BORDER=1>\r\n", "ef> <table border=1>\r\n"},
        {"nothing to change", ID_CONVERT_NARROW_ALNUM, sjis("漢字"), sjis("漢字")},
    };
    Start();
    for (const ConvertCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The ends outside the selection stay as they are, even where a conversion
        // would take them in: the tag opened before the selection is not upper-cased.
        const std::string head = "<b", tail = sjis("ﾞ>");
        // The mark in the tail directly follows the selection: in the ｱｲｳ case, a conversion
        // reading past the end would join it to ｳ and give ヴ.
        edit()->SetText(head + c.before + tail);
        edit()->SetSel(0, 0);
        for (int id : kConversions)
            EXPECT_FALSE(UpdateRule(id).first) << "nothing selected: " << id;
        const auto start = static_cast<TextPos>(head.size());
        edit()->SetSel(start, start + static_cast<TextPos>(c.before.size()));
        for (int id : kConversions)
            EXPECT_TRUE(UpdateRule(id).first) << id;

        Command(c.command);
        EXPECT_EQ(Text(), head + c.after + tail);
        TextPos s = 0, e = 0;
        edit()->GetSel(s, e);
        // The caret follows the converted length, not the selected one: ｱｲｳ is selected as 2 to 5,
        // becomes six bytes, and leaves the caret at 8.
        EXPECT_EQ(s, start + static_cast<TextPos>(c.after.size()));
        EXPECT_EQ(e, s);
        EXPECT_FALSE(UpdateRule(c.command).first);
        // This holds for the case with nothing to change too: replacing text with equal text still
        // counts as an edit.
        EXPECT_TRUE(doc()->IsModified());

        // One undo has to bring back the whole text, so a replacement recorded as two steps would
        // fail here.
        Command(wxID_UNDO);
        EXPECT_EQ(Text(), head + c.before + tail);
    }
}

TEST_F(ConvertTest, KanaCutFromItsMarkConvertsOnlyWhatIsSelected) {
    Start();
    const std::string text = sjis("ｱｶﾞ");
    edit()->SetText(text);
    edit()->SetSel(0, 2); // ｱｶ, the voiced mark outside
    Command(ID_CONVERT_KANA);
    EXPECT_EQ(Text(), sjis("アカﾞ"));
}

TEST_F(ConvertTest, ResultBeyondTheLimitIsRefusedWithTheTooLargeMessage) {
    SetSetting(kLimitText, 10);
    Start();
    {
        edit()->SetText(sjis("ｱｲｳｴｵ")); // widens to exactly the limit
        edit()->SetSel(0, -1);
        MessageRecorder messages;
        Command(ID_CONVERT_KANA);
        EXPECT_TRUE(messages.ids.empty());
        EXPECT_EQ(Text(), sjis("アイウエオ"));
    }
    edit()->SetText(sjis("ｱｲｳｴｵｶ"));
    // The limit applies to the whole text, not the converted part: five selected kana become 10
    // bytes, and the unselected first one makes 11.
    edit()->SetSel(1, 6);
    MessageRecorder messages;
    Command(ID_CONVERT_KANA);
    EXPECT_EQ(messages.ids, std::vector<int>{IDS_FILE_TOO_LARGE});
    EXPECT_EQ(Text(), sjis("ｱｲｳｴｵｶ"));
    TextPos s = 0, e = 0;
    edit()->GetSel(s, e);
    EXPECT_EQ(s, 1);
    EXPECT_EQ(e, 6);
    // The accepted conversion above modified the document, so this also depends on SetText
    // clearing the flag.
    EXPECT_FALSE(doc()->IsModified());
}

} // namespace
} // namespace velto::test
