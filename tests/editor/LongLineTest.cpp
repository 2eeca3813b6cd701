// A line too long to lay out whole is drawn only around the caret: what is drawn
// follows the caret, and the text, the caret's column and word wrap are untouched.
#include <string>

#include <wx/stc/stc.h>

#include "editor/EditAppearance.h"
#include "editor/LongLineView.h"
#include "tests/editor/EditFixture.h"

namespace velto::test {
namespace {

using LongLineTest = EditFixture;
constexpr int kSpan = LongLineView::kShownSpan;

TEST(LongLineSpanTest, DrawnPartFollowsTheCaretWithinItsLine) {
    const std::int64_t start = 1000, end = 1000 + 10 * kSpan;
    const struct {
        const char* name;
        std::int64_t caret;
        std::int64_t shownStart, shownEnd;
    } cases[] = {
        {"caret on another line: the line's start", LongLineView::kNoCaret, start, start + 2 * kSpan},
        {"caret at the line's start", start, start, start + 2 * kSpan},
        {"caret in the middle", start + 5 * kSpan, start + 4 * kSpan, start + 6 * kSpan},
        {"caret near the start", start + kSpan / 2, start, start + 2 * kSpan},
        {"caret near the end", end - 10, end - 2 * kSpan, end},
        {"caret at the end", end, end - 2 * kSpan, end},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const LongLineView::Span span = LongLineView::ShownSpan(start, end, c.caret);
        EXPECT_EQ(span.start, c.shownStart);
        EXPECT_EQ(span.end, c.shownEnd);
    }
    // A line shorter than the drawn part is drawn whole.
    const LongLineView::Span whole = LongLineView::ShownSpan(0, kSpan, kSpan / 2);
    EXPECT_EQ(whole.start, 0);
    EXPECT_EQ(whole.end, kSpan);
}

// Working text: a short line, a long line of kana and digits (two bytes of
// working text and three of UTF-8 for each kana), another short line.
std::string TextWithLongLine(int kana) {
    std::string line;
    const std::string unit = Sjis("あい漢字") + "12";
    while (static_cast<int>(line.size()) < kana * 2)
        line += unit;
    return Sjis("はじめ") + "\r\n" + line + "\r\n" + Sjis("おわり") + "\r\n";
}

TEST_F(LongLineTest, OnlyTheCaretsPartOfALongLineIsDrawnAndTheTextIsKept) {
    CVeltoEdit* edit = MakeEdit();
    wxStyledTextCtrl& control = Control(*edit);
    const std::string text = TextWithLongLine(200 * 1024); // about 500 KiB of UTF-8
    ASSERT_TRUE(edit->SetText(text));
    m_frame->SetClientSize(640, 480);
    m_frame->Show();
    DrainEvents();

    const int lineStart = control.PositionFromLine(1);
    const int lineEnd = control.GetLineEndPosition(1);
    ASSERT_GT(lineEnd - lineStart, LongLineView::kLongLine);
    EXPECT_EQ(control.GetStyleAt(lineStart), 0) << "the line's start is drawn";
    EXPECT_EQ(control.GetStyleAt(lineEnd - 1), LongLineView::kHiddenStyle);
    EXPECT_EQ(control.GetStyleAt(control.PositionFromLine(2)), 0) << "short lines are drawn whole";
    EXPECT_FALSE(control.StyleGetVisible(LongLineView::kHiddenStyle));

    // The caret deep in the line: its surroundings are drawn, the line's start not.
    const TextPos middle = static_cast<TextPos>(text.find("\r\n") + 2 + 300 * 1024);
    edit->SetSel(middle, middle);
    DrainEvents();
    const int caret = control.GetCurrentPos();
    EXPECT_EQ(control.GetStyleAt(caret), 0);
    EXPECT_EQ(control.GetStyleAt(caret - kSpan / 2), 0);
    EXPECT_EQ(control.GetStyleAt(lineStart), LongLineView::kHiddenStyle);
    EXPECT_EQ(control.GetStyleAt(lineEnd - 1), LongLineView::kHiddenStyle);

    // Typing there, then the column and the whole text as the file will get them.
    control.AddText(wxString::FromUTF8("ア"));
    DrainEvents();
    std::string expected = text;
    expected.insert(static_cast<std::size_t>(middle), Sjis("ア"));
    EXPECT_EQ(edit->GetText(), expected);
    TextPos column = 0;
    TextLine line = 0;
    edit->GetLineColumn(column, line);
    EXPECT_EQ(line, 2);
    EXPECT_EQ(column, middle + 2 - static_cast<TextPos>(text.find("\r\n") + 2) + 1);
    EXPECT_EQ(control.GetStyleAt(control.GetCurrentPos() - 1), 0) << "what was typed is drawn";

    // Leaving the line: it is drawn from its start again.
    edit->SetSel(0, 0);
    DrainEvents();
    EXPECT_EQ(control.GetStyleAt(lineStart), 0);
    EXPECT_EQ(control.GetStyleAt(control.GetCurrentPos() + 0), 0);

    // A new appearance keeps the hidden part hidden.
    EditAppearance appearance(*edit);
    appearance.Reset();
    EXPECT_FALSE(control.StyleGetVisible(LongLineView::kHiddenStyle));
}

TEST_F(LongLineTest, WordWrapOnALongTextKeepsTextAndCaret) {
    CVeltoEdit* edit = MakeEdit();
    std::string text = TextWithLongLine(200 * 1024);
    for (int i = 0; i < 2000; ++i)
        text += Sjis("短い行") + std::to_string(i) + "\r\n";
    // Switched on before the text is given (as the setting does) and after it.
    edit->SetWrapMode(CVeltoEdit::kWrapAtEdge);
    ASSERT_TRUE(edit->SetText(text));
    m_frame->SetClientSize(640, 480);
    m_frame->Show();
    DrainEvents();
    EXPECT_EQ(edit->GetText(), text);
    EXPECT_EQ(Control(*edit).GetLineCount(), 2004);

    edit->SetWrapMode(wxSTC_WRAP_NONE);
    const TextPos caret = static_cast<TextPos>(text.size() - 10);
    edit->SetSel(caret, caret);
    edit->SetWrapMode(CVeltoEdit::kWrapAtEdge);
    DrainEvents();
    TextPos start = 0, end = 0;
    edit->GetSel(start, end);
    EXPECT_EQ(start, caret);
    EXPECT_EQ(end, caret);
    EXPECT_EQ(edit->GetText(), text);
    EXPECT_GT(Control(*edit).VisibleFromDocLine(2003), 2003) << "lines were wrapped";
}

} // namespace
} // namespace velto::test
