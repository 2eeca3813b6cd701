// The editing operations of CVeltoEdit.
#include <cstring>
#include <type_traits>

#include <wx/clipbrd.h>
#include <wx/config.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/settings.h>

#include "editor/CFontDlg.h"
#include "editor/EditAppearance.h"
#include "platform/Settings.h"
#include "platform/SystemFacts.h"
#include "platform/TimeStamp.h"
#include "res/CommandIds.h"
#include "tests/editor/EditFixture.h"

namespace velto::test {
namespace {

using EditTest = EditFixture;

// The control counts UTF-8 bytes in int. A CVeltoEdit never passes for it, and
// its members that take or give the control's positions cannot be called on one,
// so a working-text position cannot reach them by mistake.
template <typename Edit>
concept TakesControlPositions = requires(Edit& edit) {
    edit.GetCurrentPos();
    edit.GotoPos(0);
    edit.SetSelection(0, 1);
    edit.GetInsertionPoint();
};
static_assert(TakesControlPositions<wxStyledTextCtrl>);
static_assert(!TakesControlPositions<CVeltoEdit>);
static_assert(!std::is_convertible_v<CVeltoEdit*, wxStyledTextCtrl*>);
static_assert(!std::is_convertible_v<CVeltoEdit*, wxTextEntryBase*>);
static_assert(!std::is_convertible_v<CVeltoEdit*, wxTextAreaBase*>);

// The default description makes a fixed-pitch font, whose tabs are eight digits wide.
TEST_F(EditTest, DefaultFontIsFixedPitchWithTabsOfEightDigits) {
    CVeltoEdit* edit = MakeEdit();
    EditAppearance look(*edit);
    look.ApplyFont(EditAppearance::FontDescription(0, 0, 0, wxString()));
    EXPECT_EQ(look.GetLogFont().lfHeight, -16);
    // By the font dialog's rule: the toolkit does not call the Japanese monospace faces fixed.
    EXPECT_TRUE(IsFixedPitchFace(look.GetFont().GetFaceName())) << look.GetFont().GetFaceName().utf8_string();
    EXPECT_EQ(Control(*edit).GetTabWidth(), 8) << "eight digit widths in a fixed-pitch font";
}

// A stored 0 stands for a sixteenth of the machine's memory, from 1 MiB up to the
// largest text the control holds.
TEST(EditLimit, TheDefaultFitsTheMachine) {
    const std::uint64_t MiB = 1 << 20;
    const struct {
        std::uint64_t memory;
        TextPos limit;
    } cases[] = {
        {0, 1048576}, // a machine that does not tell
        {8 * MiB, 1048576},
        {16 * MiB, 1048576},
        {24 * 1024 * MiB, 1536 * 1048576LL},
        {32 * 1024 * MiB, CVeltoEdit::kMaxLimit},
        {std::uint64_t(1) << 40, CVeltoEdit::kMaxLimit},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVeltoEdit::DefaultLimit(c.memory), c.limit) << c.memory;
}

TEST_F(EditTest, ModifiedFlagCanBeSetByHand) {
    CVeltoEdit* edit = MakeEdit();
    edit->SetText("abc");
    EXPECT_FALSE(edit->GetModify());
    edit->SetModify(true);
    EXPECT_TRUE(edit->GetModify());
    EXPECT_TRUE(edit->IsModified());
    edit->SetModify(false);
    EXPECT_FALSE(edit->GetModify());
    Control(*edit).AddText("d");
    EXPECT_TRUE(edit->GetModify());
    edit->Undo();
    EXPECT_FALSE(edit->GetModify()) << "back at the clean state";
}

TEST_F(EditTest, LineAndColumnCountBytes) {
    CVeltoEdit* edit = MakeEdit();
    edit->SetText(Sjis("first\r\nsecond\r\n漢字x"));
    const struct {
        std::ptrdiff_t caret, column, line;
    } cases[] = {{0, 1, 1}, {5, 6, 1}, {7, 1, 2}, {17, 3, 3}, {19, 5, 3}, {20, 6, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caret);
        edit->SetSel(c.caret, c.caret);
        std::ptrdiff_t column = 0, line = 0;
        edit->GetLineColumn(column, line);
        EXPECT_EQ(column, c.column);
        EXPECT_EQ(line, c.line);
    }
}

TEST_F(EditTest, DateStampReplacesTheSelectionAndCanBeUndone) {
    CVeltoEdit* edit = MakeEdit();
    edit->SetTimeStyle(wxString::FromUTF8("%Y年"));
    edit->SetText("xxabcxx");
    edit->SetSel(2, 5);
    const std::string stamp = FormatTimeStamp(wxString::FromUTF8("%Y年"), wxDateTime::Now());
    edit->InsertDateTime();
    EXPECT_EQ(edit->GetText(), "xx" + stamp + "xx");
    TextPos start, end;
    edit->GetSel(start, end);
    EXPECT_EQ(start, static_cast<TextPos>(2 + stamp.size()));
    EXPECT_EQ(end, start);
    edit->Undo();
    EXPECT_EQ(edit->GetText(), "xxabcxx");
}

TEST_F(EditTest, CopyAndCutLeaveOnlyPlainText) {
    CVeltoEdit* edit = MakeEdit();
    edit->SetText(Sjis("前\r\n漢字後"));
    const wxDataFormat controlFormat(wxString("application/x-cbrectdata"));

    edit->SetSel(0, 6);
    edit->CopyPlain();
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_FALSE(wxTheClipboard->IsSupported(controlFormat));
    wxTextDataObject text;
    ASSERT_TRUE(wxTheClipboard->GetData(text));
    wxTheClipboard->Close();
    EXPECT_EQ(text.GetText(), wxString::FromUTF8("前\n漢")); // the platform's line breaks

    edit->CutPlain();
    EXPECT_EQ(edit->GetText(), Sjis("字後"));
    ASSERT_TRUE(wxTheClipboard->Open());
    EXPECT_FALSE(wxTheClipboard->IsSupported(controlFormat));
    wxTheClipboard->Close();
}

// Records the menu instead of showing it (showing it would wait for a person).
class RecordingEdit : public CVeltoEdit {
public:
    int shown = 0;
    // The base is private here: wx's window class by its global name.
    ::wxWindow* owner = nullptr;
    wxPoint where;

protected:
    void ShowContextMenu(::wxWindow& menuOwner, wxMenu&, const wxPoint& screenPos) override {
        ++shown;
        owner = &menuOwner;
        where = screenPos;
    }
};

TEST_F(EditTest, ContextMenuOnTheRightButtonRelease) {
    auto* edit = MakeEdit<RecordingEdit>();
    m_frame->Show();
    wxContextMenuEvent toolkitMenu(wxEVT_CONTEXT_MENU, edit->GetWindow().GetId(),
                                   edit->GetWindow().ClientToScreen(wxPoint(10, 12)));
    edit->GetWindow().GetEventHandler()->ProcessEvent(toolkitMenu); // the toolkit's, on the press
    EXPECT_EQ(edit->shown, 0);

    wxMouseEvent up(wxEVT_RIGHT_UP);
    up.SetPosition(wxPoint(10, 12));
    up.SetEventObject(&edit->GetWindow());
    edit->GetWindow().GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(edit->shown, 1);
    EXPECT_EQ(edit->owner, m_frame) << "owned by the main window, where the view's commands go";
    EXPECT_EQ(edit->where, edit->GetWindow().ClientToScreen(wxPoint(10, 12)));

    const auto menu = CVeltoEdit::CreateContextMenu();
    const struct {
        int id;
        const char* label;
    } items[] = {{wxID_UNDO, "元に戻す(&U)"},
                 {wxID_SEPARATOR, ""},
                 {ID_MENU_CUT, "切り取り(&T)"},
                 {ID_MENU_COPY, "コピー(&C)"},
                 {ID_MENU_PASTE, "貼り付け(&P)"},
                 {wxID_DELETE, "削除(&L)"},
                 {wxID_SEPARATOR, ""},
                 {wxID_SELECTALL, "すべて選択(&A)"}};
    ASSERT_EQ(menu->GetMenuItemCount(), std::size(items));
    for (size_t i = 0; i < std::size(items); ++i) {
        const wxMenuItem* item = menu->FindItemByPosition(i);
        EXPECT_EQ(item->IsSeparator() ? wxID_SEPARATOR : item->GetId(), items[i].id) << i;
        if (!item->IsSeparator()) {
            EXPECT_EQ(item->GetItemLabel(), wxString::FromUTF8(items[i].label));
        }
    }
}

} // namespace
} // namespace velto::test
