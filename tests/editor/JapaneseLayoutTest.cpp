// How Japanese text stands in the control: the default face lines full-width and
// half-width characters up in columns, and word wrap breaks at the window's edge.
#include <wx/stc/stc.h>

#include "editor/DefaultFace.h"
#include "editor/EditAppearance.h"
#include "tests/editor/EditFixture.h"

namespace velto::test {
namespace {

using JapaneseLayoutTest = EditFixture;

// The x at which the text of line `line` ends, in the control's pixels.
int lineEndX(wxStyledTextCtrl& control, int line) {
    return control.PointFromPosition(control.GetLineEndPosition(line)).x;
}

TEST_F(JapaneseLayoutTest, WithNoFaceStoredAFullWidthCharacterIsExactlyTwoHalfWidthOnes) {
    if (DefaultJapaneseFace().empty())
        GTEST_SKIP() << "no fixed-pitch face that draws kana here";
    CVeltoEdit* edit = MakeEdit();
    // As the view applies an empty FontName.
    EditAppearance appearance(*edit);
    appearance.ApplyFont(EditAppearance::FontDescription(0, 0, 0, wxString()));
    EXPECT_EQ(appearance.GetFont().GetFaceName(), DefaultJapaneseFace());
    EXPECT_STREQ(appearance.GetLogFont().lfFaceName, "") << "the description, and so the store, keeps naming no face";
    // Kana, kanji, full-width letters and symbols against ASCII, over a long line so
    // that a fraction of a pixel would show.
    edit->SetText(
        Sjis("あいうえおカキクケコ漢字全角ＡＢＣ＝＝＝＝＝＝\r\n"
             "abcdefghijklmnopqrstuvwxyz0123456789==========\r\n"));
    wxStyledTextCtrl& control = Control(*edit);
    const int full = lineEndX(control, 0) - control.PointFromPosition(0).x;
    const int half = lineEndX(control, 1) - control.PointFromPosition(control.PositionFromLine(1)).x;
    EXPECT_GT(half, 0);
    EXPECT_EQ(full, half) << "23 full-width characters against 46 half-width ones";
}

// A row ends at the edge, not at the last space before it; an indented line keeps
// text beside its indentation on its first row.
TEST_F(JapaneseLayoutTest, WordWrapBreaksAtTheEdgeBetweenAnyTwoCharacters) {
    CVeltoEdit* edit = MakeEdit();
    m_frame->SetClientSize(400, 300);
    m_frame->Show();
    edit->GetWindow().SetSize(0, 0, 400, 300);
    edit->SetWrapMode(CVeltoEdit::kWrapAtEdge);
    const char* cases[] = {
        "このような背景から生まれた Python の言語設計は、読みやすさを何よりも重んじるものになりました。",
        "        字下げした行も、折り返しの一行目に字下げだけが残ることはなく、右端まで文字が並びます。",
    };
    wxStyledTextCtrl& control = Control(*edit);
    for (const char* line : cases) {
        SCOPED_TRACE(line);
        edit->SetText(Sjis(line));
        DrainEvents(); // the control wraps while idle
        ASSERT_GE(control.WrapCount(0), 2);
        // The first row ends inside a run of Japanese characters: not after a space,
        // nor after the indentation alone.
        const int rowHeight = control.TextHeight(0);
        const int secondRow = control.PositionFromPoint(wxPoint(control.GetMarginWidth(0) + 1, rowHeight + 1));
        const wxString before = control.GetTextRange(control.PositionBefore(secondRow), secondRow);
        const wxString after = control.GetTextRange(secondRow, control.PositionAfter(secondRow));
        EXPECT_FALSE(before.IsAscii()) << "break after '" << before.utf8_string() << "'";
        EXPECT_FALSE(after.IsAscii()) << "break before '" << after.utf8_string() << "'";
    }
}

} // namespace
} // namespace velto::test
