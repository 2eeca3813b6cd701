// Creation, appearance and the editing operations of CVeltoEdit.
#include <cstring>
#include <type_traits>

#include <wx/clipbrd.h>
#include <wx/config.h>
#include <wx/dataobj.h>
#include <wx/menu.h>
#include <wx/settings.h>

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

unsigned int systemRgb(wxSystemColour which) { return wxSystemSettings::GetColour(which).GetRGB() & 0xFFFFFF; }
unsigned int backOf(CVeltoEdit& edit) {
    return Control(edit).StyleGetBackground(wxSTC_STYLE_DEFAULT).GetRGB() & 0xFFFFFF;
}
unsigned int foreOf(CVeltoEdit& edit) {
    return Control(edit).StyleGetForeground(wxSTC_STYLE_DEFAULT).GetRGB() & 0xFFFFFF;
}

TEST_F(EditTest, FirstStartWithAnEmptyStore) {
    auto* edit = new CVeltoEdit;
    EXPECT_EQ(edit->GetTimeStyle(), "") << "before the window exists";
    MessageRecorder messages;
    ASSERT_TRUE(edit->Create(m_frame, 1));
    EXPECT_TRUE(messages.ids.empty());

    const TextPos fitted = CVeltoEdit::DefaultLimit(PhysicalMemoryBytes());
    EXPECT_EQ(GetSettingInt(kLimitText), fitted) << "the default is written back";
    EXPECT_EQ(edit->GetLimitText(), fitted);
    EXPECT_EQ(GetSettingInt(kFontSize), -16);
    EXPECT_EQ(StoredInt(kFontWeight), 0);
    EXPECT_EQ(StoredInt(kFontStyle), 0);
    EXPECT_EQ(StoredString(kFontName), "");
    EXPECT_EQ(static_cast<unsigned>(GetSettingInt(kBackColor)), ~systemRgb(wxSYS_COLOUR_WINDOW));
    EXPECT_EQ(static_cast<unsigned>(GetSettingInt(kFontColor)), ~systemRgb(wxSYS_COLOUR_WINDOWTEXT));
    for (const char* key : {kTimeStyle.key, kHideStatusBar.key, kTopMost.key, kUseMacSave.key, kWordWrap.key})
        EXPECT_FALSE(IsStored(key)) << key;

    EXPECT_EQ(edit->GetTimeStyle(), "%H:%M %Y/%m/%d");
    EXPECT_EQ(backOf(*edit), systemRgb(wxSYS_COLOUR_WINDOW));
    EXPECT_EQ(foreOf(*edit), systemRgb(wxSYS_COLOUR_WINDOWTEXT));
    LogFont font;
    edit->GetLogFont(font);
    EXPECT_EQ(font.lfHeight, -16);
    EXPECT_EQ(font.lfCharSet, 128);
    EXPECT_TRUE(edit->GetEditFont().IsFixedWidth());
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

TEST_F(EditTest, StoredSettingsAreDecodedAndBounded) {
    const struct {
        int limit;
        TextPos used;
    } limits[] = {{2097152, 2097152}, {0x7FFFFFFF, CVeltoEdit::kMaxLimit}, {-1, CVeltoEdit::kMaxLimit}};
    for (const auto& l : limits) {
        SCOPED_TRACE(l.limit);
        ResetSettings();
        WriteSettingInt(kLimitText, l.limit);
        WriteSettingInt(kBackColor, -1); // black
        WriteSettingInt(kFontColor, static_cast<int>(0xFF000000)); // white
        WriteSettingInt(kFontStyle, 6);
        WriteSettingString(kFontName, wxString('A', 300));
        WriteSettingString(kTimeStyle, "%Y");
        CVeltoEdit* edit = MakeEdit();
        EXPECT_EQ(edit->GetLimitText(), l.used);
        EXPECT_EQ(GetSettingInt(kLimitText), l.limit) << "only 0 is written back";
        EXPECT_EQ(backOf(*edit), 0x000000u);
        EXPECT_EQ(foreOf(*edit), 0xFFFFFFu);
        EXPECT_EQ(edit->GetTimeStyle(), "%Y");
        LogFont font;
        edit->GetLogFont(font);
        EXPECT_EQ(std::strlen(font.lfFaceName), 31u);
        EXPECT_EQ(GetSettingString(kFontName), wxString('A', 31));
        EXPECT_EQ(font.lfItalic, 0);
        EXPECT_EQ(font.lfUnderline, 1);
        EXPECT_EQ(font.lfStrikeOut, 1);
        EXPECT_TRUE(edit->GetEditFont().GetUnderlined());
        EXPECT_EQ(edit->GetEditFont().GetStyle(), wxFONTSTYLE_NORMAL);
        edit->GetWindow().Destroy();
    }
}

TEST_F(EditTest, StoredFontNumbersAreDrawnWithinBoundsAndKeptUntilAFontIsChosen) {
    const struct {
        const char* size; // as the store holds it
        const char* weight;
        int height, usedWeight;
    } cases[] = {
        {"-2147483648", "700", -500, 700},
        {"-100000", "-5", -500, 0},
        {"99999999999", "99999", 500, 1000}, // read as its low 32 bits, 1215752191
        {"-1", "1", -1, 1},
        {"500", "0", 500, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        ResetSettings();
        wxConfigBase::Get()->Write(SettingEntry(kFontSize.key), wxString(c.size));
        wxConfigBase::Get()->Write(SettingEntry(kFontWeight.key), wxString(c.weight));
        CVeltoEdit* edit = MakeEdit();
        LogFont font;
        edit->GetLogFont(font);
        EXPECT_EQ(font.lfHeight, c.height);
        EXPECT_EQ(font.lfWeight, c.usedWeight);
        const wxSize pixels = edit->GetEditFont().GetPixelSize();
        EXPECT_GT(pixels.GetHeight(), 0) << "the text is drawn";
        EXPECT_LE(pixels.GetHeight(), 2 * 500);
        EXPECT_GT(Control(*edit).TextHeight(0), 0);
        EXPECT_EQ(wxConfigBase::Get()->Read(SettingEntry(kFontSize.key), wxString()), wxString(c.size))
            << "the store keeps its own number";
        EXPECT_EQ(wxConfigBase::Get()->Read(SettingEntry(kFontWeight.key), wxString()), wxString(c.weight));

        // A font the user chooses is stored as it is drawn.
        edit->ApplyFont(font);
        EXPECT_EQ(GetSettingInt(kFontSize), c.height);
        EXPECT_EQ(GetSettingInt(kFontWeight), c.usedWeight);
        edit->GetWindow().Destroy();
    }
}

TEST_F(EditTest, SameStoredColoursWarnOnceAndApply) {
    WriteSettingInt(kBackColor, static_cast<int>(EncodeColor(0x336699)));
    WriteSettingInt(kFontColor, static_cast<int>(EncodeColor(0x336699)));
    MessageRecorder messages;
    CVeltoEdit* edit = MakeEdit();
    EXPECT_EQ(messages.ids, std::vector<int>{IDS_SAME_COLOR});
    EXPECT_EQ(foreOf(*edit), 0x336699u);
    EXPECT_EQ(backOf(*edit), 0x336699u);
}

TEST_F(EditTest, ColourChangesStoreComplementsAndKeepTheModifiedFlag) {
    CVeltoEdit* edit = MakeEdit();
    MessageRecorder messages;
    edit->SetText("text");

    edit->SetFontColor(0x000000);
    EXPECT_EQ(GetSettingInt(kFontColor), -1) << "black is stored as 0xFFFFFFFF, never 0";
    EXPECT_FALSE(edit->GetModify()) << "an unchanged text stays unchanged";

    Control(*edit).AddText("x");
    edit->SetBackColor(0x00FF00);
    EXPECT_EQ(static_cast<unsigned>(GetSettingInt(kBackColor)), 0xFFFF00FFu);
    EXPECT_EQ(backOf(*edit), 0x00FF00u);
    EXPECT_TRUE(edit->GetModify()) << "an edited text stays modified";

    // The colour in force again: nothing written, nothing shown.
    wxConfigBase::Get()->DeleteEntry(SettingEntry(kBackColor.key));
    edit->SetBackColor(0x00FF00);
    EXPECT_FALSE(IsStored(kBackColor.key));

    edit->SetFontColor(0x00FF00); // equal to the background: warned, applied
    EXPECT_EQ(messages.ids, std::vector<int>{IDS_SAME_COLOR});
    EXPECT_EQ(foreOf(*edit), 0x00FF00u);
    EXPECT_EQ(edit->GetTextColorValue(), 0x00FF00u);
}

TEST_F(EditTest, ResetAppearanceWritesZeroColoursAndTheDefaultFont) {
    CVeltoEdit* edit = MakeEdit();
    edit->ApplyFontSettings(-30, 700, 7, "Noto Sans Mono CJK JP");
    edit->SetBackColor(0x123456);
    MessageRecorder messages;
    edit->ResetAppearance();
    EXPECT_TRUE(messages.ids.empty());
    EXPECT_EQ(StoredInt(kBackColor), 0);
    EXPECT_EQ(StoredInt(kFontColor), 0);
    EXPECT_EQ(GetSettingInt(kFontSize), -16);
    EXPECT_EQ(StoredInt(kFontWeight), 0);
    EXPECT_EQ(StoredInt(kFontStyle), 0);
    EXPECT_EQ(StoredString(kFontName), "");
    EXPECT_EQ(backOf(*edit), systemRgb(wxSYS_COLOUR_WINDOW));
}

TEST_F(EditTest, FontStyleBitsAndTheFontDescription) {
    CVeltoEdit* edit = MakeEdit();
    edit->SetText("");
    edit->ApplyFontSettings(0, 0, 5, "");
    EXPECT_EQ(edit->GetText(), "") << "an empty text survives font application";
    EXPECT_EQ(edit->GetEditFont().GetStyle(), wxFONTSTYLE_ITALIC);
    EXPECT_TRUE(edit->GetEditFont().GetStrikethrough());
    EXPECT_FALSE(edit->GetEditFont().GetUnderlined());
    EXPECT_EQ(GetSettingInt(kFontStyle), 5);

    LogFont font;
    edit->GetLogFont(font);
    font.lfItalic = 2; // italic, but not exactly 1
    font.lfStrikeOut = 0;
    font.lfHeight = -24;
    font.lfWeight = 700;
    edit->ApplyFont(font);
    EXPECT_EQ(StoredInt(kFontStyle), 0);
    EXPECT_EQ(GetSettingInt(kFontSize), -24);
    EXPECT_EQ(GetSettingInt(kFontWeight), 700);
    EXPECT_EQ(edit->GetEditFont().GetWeight(), wxFONTWEIGHT_BOLD);

    // A name of many double-byte characters is cut before the one that would not fit.
    edit->ApplyFontSettings(0, 0, 0, wxString(wxUniChar(0x3042), 20));
    edit->GetLogFont(font);
    EXPECT_EQ(wxString::FromUTF8(font.lfFaceName), wxString(wxUniChar(0x3042), 10));

    // So is a field filled to its end without a NUL: the name stored is what is drawn.
    const std::string filled = wxString(wxUniChar(0x3042), 11).utf8_string().substr(0, sizeof font.lfFaceName);
    std::memcpy(font.lfFaceName, filled.data(), sizeof font.lfFaceName);
    edit->ApplyFont(font);
    EXPECT_EQ(GetSettingString(kFontName), wxString(wxUniChar(0x3042), 10));
    EXPECT_EQ(edit->GetEditFont().GetFaceName(), wxString(wxUniChar(0x3042), 10));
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
    EXPECT_EQ(GetSettingString(kTimeStyle), wxString::FromUTF8("%Y年"));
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
