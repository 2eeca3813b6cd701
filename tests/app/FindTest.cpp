// Find, replace and find next: through the real dialog where a person would use
// it, and through the dialog's notifications where a case needs a given state.
#include <optional>
#include <string>
#include <vector>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/fdrepdlg.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "bridge/SjisBridge.h"
#include "editor/CFindDlg.h"
#include "res/CommandIds.h"
#include "tests/app/AppFixture.h"

namespace velto::test {
namespace {

class FindTest : public AppFixture {
protected:
    CFindDlg* dialog() { return frame()->GetFindDlg(); }

    template <typename Control>
    std::vector<Control*> controls() {
        std::vector<Control*> found;
        for (wxWindow* child : dialog()->GetChildren())
            if (auto* control = dynamic_cast<Control*>(child))
                found.push_back(control);
        return found;
    }
    wxTextCtrl* findField() { return controls<wxTextCtrl>().at(0); }
    wxTextCtrl* replaceField() { return controls<wxTextCtrl>().at(1); }

    // A button of the dialog pressed as a click would.
    void Press(int id) {
        wxWindow* button = dialog()->FindWindow(id);
        ASSERT_NE(button, nullptr) << id;
        wxCommandEvent click(wxEVT_BUTTON, id);
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
        DrainEvents();
    }

    // What the dialog tells the frame for a button, with the given fields.
    void Notify(wxEventType type, const std::string& find, int flags, const std::string& replace = std::string()) {
        wxFindDialogEvent event(type, dialog()->GetId());
        event.SetFlags(flags);
        event.SetFindString(wxString::FromUTF8(SjisToUtf8(find)));
        event.SetReplaceString(wxString::FromUTF8(SjisToUtf8(replace)));
        frame()->ProcessWindowEvent(event);
        DrainEvents();
    }

    std::pair<TextPos, TextPos> Selection() {
        TextPos s = 0, e = 0;
        edit()->GetSel(s, e);
        return {s, e};
    }
};

using Sel = std::pair<TextPos, TextPos>;

struct SearchCase {
    const char* name;
    std::string text;
    Sel selection;
    std::string find;
    int flags;
    std::optional<Sel> hit; // none: IDS_SEARCH_END and the selection unchanged
};

TEST_F(FindTest, OneSearchFollowsTheStepRule) {
    const std::string kan = Utf8ToSjis("漢");
    const SearchCase cases[] = {
        {"caret in front of the text, down", "abc abc", {0, 0}, "abc", wxFR_DOWN, Sel{4, 7}},
        {"selected match, down", "abc abc abc", {4, 7}, "abc", wxFR_DOWN, Sel{8, 11}},
        {"last match, down", "abc abc", {4, 7}, "abc", wxFR_DOWN, std::nullopt},
        {"caret before a double-byte match, down", kan + kan, {0, 0}, kan, wxFR_DOWN, Sel{2, 4}},
        {"case ignored", "x ABC", {0, 0}, "abc", wxFR_DOWN, Sel{2, 5}},
        {"case matched", "x ABC", {0, 0}, "abc", wxFR_DOWN | wxFR_MATCHCASE, std::nullopt},
        {"caret at the start, up", "abc abc", {0, 0}, "abc", 0, std::nullopt},
        {"up from a match", "abc abc abc", {8, 11}, "abc", 0, Sel{4, 7}},
        // A step of one lands inside each double-byte match; the scan goes on from
        // the character after it.
        {"up from a caret over double-byte matches", kan + kan + kan, {6, 6}, kan, 0, Sel{4, 6}},
        // The scan moves on by the selection's length: with six bytes selected the
        // match two bytes after the first one is passed over.
        {"up with a short selection", "a.a.....SELECT", {8, 9}, "a", 0, Sel{2, 3}},
        {"up with a long selection", "a.a.....SELECT", {8, 14}, "a", 0, Sel{0, 1}},
    };
    Start();
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        edit()->SetText(c.text);
        edit()->SetSel(c.selection.first, c.selection.second);
        MessageRecorder messages;
        Notify(wxEVT_FIND_NEXT, c.find, c.flags);
        EXPECT_EQ(Selection(), c.hit.value_or(c.selection));
        EXPECT_EQ(messages.ids, c.hit ? std::vector<int>{} : std::vector<int>{IDS_SEARCH_END});
    }
}

TEST_F(FindTest, ReplaceTakesOnlyAByteEqualSelectionThenSelectsTheNextMatch) {
    Start();
    edit()->SetText("ABC abc");
    edit()->SetSel(0, 3);
    Notify(wxEVT_FIND_REPLACE, "abc", wxFR_DOWN, "x");
    EXPECT_EQ(Text(), "ABC abc");
    EXPECT_EQ(Selection(), Sel(4, 7));

    MessageRecorder messages;
    Notify(wxEVT_FIND_REPLACE, "abc", wxFR_DOWN, "x");
    EXPECT_EQ(Text(), "ABC x");
    EXPECT_EQ(messages.ids, std::vector<int>{IDS_SEARCH_END}); // no match after it
    EXPECT_EQ(Selection(), Sel(5, 5));
    Command(wxID_UNDO);
    EXPECT_EQ(Text(), "ABC abc");
}

TEST_F(FindTest, ReplaceWithNothingSearchesOnePositionAfterTheDeletion) {
    Start();
    edit()->SetText("aaXa");
    edit()->SetSel(0, 1);
    Notify(wxEVT_FIND_REPLACE, "a", wxFR_DOWN, "");
    EXPECT_EQ(Text(), "aXa");
    EXPECT_EQ(Selection(), Sel(2, 3)); // the "a" now at the point of deletion is passed over
}

TEST_F(FindTest, ReplaceAllStartsAtTheSelectionIsOneUndoStepAndTellsTheCount) {
    Start();
    edit()->SetText("a1 a2 a3 aa");
    edit()->SetSel(0, 0);
    edit()->ReplaceSel("b", true); // an earlier step that must survive
    edit()->SetSel(4, 4);
    Notify(wxEVT_FIND_REPLACE_ALL, "a", wxFR_DOWN, "aa"); // the replacement holds the find text
    EXPECT_EQ(Text(), "ba1 aa2 aa3 aaaa");
    EXPECT_TRUE(doc()->IsModified());
    EXPECT_EQ(frame()->GetStatusBar()->GetStatusText(CMainFrame::kPaneMessage),
              wxString::FromUTF8("4 個の文字列を置換しました。"));

    Command(wxID_UNDO);
    EXPECT_EQ(Text(), "ba1 a2 a3 aa");
    Command(wxID_UNDO);
    EXPECT_EQ(Text(), "a1 a2 a3 aa");
    EXPECT_FALSE(doc()->IsModified());

    MessageRecorder messages;
    Notify(wxEVT_FIND_REPLACE_ALL, "zz", wxFR_DOWN, "y");
    EXPECT_EQ(messages.ids, std::vector<int>{IDS_SEARCH_END});
    EXPECT_EQ(Text(), "a1 a2 a3 aa");
}

// Replace all searches a text without letters of two cases byte for byte, and any
// other through the control, which folds case: both from the selection on, never
// finding a match inside a replacement.
TEST_F(FindTest, ReplaceAllOfJapaneseAndOfLettersWithAndWithoutCase) {
    struct Case {
        const char* name;
        const char* text;
        TextPos start; // in working-text bytes
        const char* find;
        int flags;
        const char* replace;
        const char* expected;
    };
    const Case cases[] = {
        {"kanji, from the selection on", "猫と猫と猫", 2, "猫", wxFR_DOWN, "犬", "猫と犬と犬"},
        {"the replacement holds the find text", "猫猫x猫", 0, "猫", wxFR_DOWN, "子猫", "子猫子猫x子猫"},
        {"longer and shorter, half-width katakana", "ｱｲｱｲ", 0, "ｱｲ", wxFR_DOWN, "ア", "アア"},
        {"letters, matching case", "Ab ab AB", 0, "ab", wxFR_DOWN | wxFR_MATCHCASE, "x", "Ab x AB"},
        {"letters, any case", "Ab ab AB", 0, "ab", wxFR_DOWN, "x", "x x x"},
        {"kanji and letters, any case", "猫A 猫a", 0, "猫a", wxFR_DOWN, "犬", "犬 犬"},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit()->SetText(Utf8ToSjis(c.text));
        edit()->SetSel(c.start, c.start);
        Notify(wxEVT_FIND_REPLACE_ALL, Utf8ToSjis(c.find), c.flags, Utf8ToSjis(c.replace));
        EXPECT_EQ(SjisToUtf8(Text()), c.expected);
        Command(wxID_UNDO);
        EXPECT_EQ(SjisToUtf8(Text()), c.text);
    }
}

TEST_F(FindTest, ReplacementsBeyondTheLimitAreRefusedWhole) {
    SetSetting(kLimitText, 12);
    Start();
    edit()->SetText("ab ab ab"); // 8 bytes; each replacement adds 2
    edit()->SetSel(0, 0);
    {
        MessageRecorder messages;
        Notify(wxEVT_FIND_REPLACE_ALL, "ab", wxFR_DOWN, "abcd");
        EXPECT_EQ(messages.ids, std::vector<int>{IDS_FILE_TOO_LARGE});
        EXPECT_EQ(Text(), "ab ab ab");
    }
    edit()->SetSel(3, 3); // two matches from here: 12 bytes, exactly the limit
    Notify(wxEVT_FIND_REPLACE_ALL, "ab", wxFR_DOWN, "abcd");
    EXPECT_EQ(Text(), "ab abcd abcd");

    edit()->SetSel(0, 2);
    MessageRecorder messages;
    Notify(wxEVT_FIND_REPLACE, "ab", wxFR_DOWN, "abc");
    EXPECT_EQ(messages.ids, std::vector<int>{IDS_FILE_TOO_LARGE});
    EXPECT_EQ(Text(), "ab abcd abcd");
}

TEST_F(FindTest, DialogOpensWithTheSelectionInJapaneseAndFindsThroughItsButtons) {
    Start();
    const std::string kana = Utf8ToSjis("かな");
    edit()->SetText(kana + " x " + kana);
    edit()->SetSel(0, 4);
    Command(wxID_FIND);
    ASSERT_TRUE(dialog()->IsCreated());
    EXPECT_TRUE(dialog()->IsShown());
    EXPECT_EQ(dialog()->GetTitle(), wxString::FromUTF8("検索"));
    EXPECT_EQ(findField()->GetValue(), wxString::FromUTF8("かな"));
    EXPECT_FALSE(replaceField()->IsShown());
    std::vector<wxString> labels;
    for (wxStaticText* label : controls<wxStaticText>())
        labels.push_back(label->GetLabel());
    EXPECT_EQ(labels.at(0), wxString::FromUTF8("検索内容:"));
    EXPECT_EQ(controls<wxRadioBox>().at(0)->GetString(0), wxString::FromUTF8("上へ"));

    Press(wxID_FIND);
    EXPECT_EQ(Selection(), Sel(7, 11));

    // A replace command (Ctrl+H) while find is open turns it into replace, its texts kept.
    Command(wxID_REPLACE);
    EXPECT_EQ(dialog()->GetTitle(), wxString::FromUTF8("置換"));
    EXPECT_TRUE(replaceField()->IsShown());
    EXPECT_EQ(findField()->GetValue(), wxString::FromUTF8("かな"));
    Command(wxID_FIND); // and a find command leaves replace as it is
    EXPECT_EQ(dialog()->GetTitle(), wxString::FromUTF8("置換"));

    Press(wxID_CANCEL);
    EXPECT_FALSE(dialog()->IsShown());
    Command(wxID_REPLACE);
    EXPECT_EQ(dialog()->GetTitle(), wxString::FromUTF8("置換"));
    EXPECT_TRUE(replaceField()->IsShown());
    EXPECT_EQ(findField()->GetValue(), wxString::FromUTF8("かな"));
    EXPECT_EQ(dynamic_cast<wxButton*>(dialog()->FindWindow(wxID_REPLACE_ALL))->GetLabel(),
              wxString::FromUTF8("すべて置換(&A)"));
    replaceField()->SetValue(wxString::FromUTF8("カナ"));
    edit()->SetSel(0, 0);
    Press(wxID_REPLACE_ALL);
    EXPECT_EQ(Text(), Utf8ToSjis("カナ x カナ"));
    dialog()->Close(); // by the title bar
    EXPECT_FALSE(dialog()->IsShown());
}

// A character outside code page 932 is found by itself: the dialog shows the selected
// 😀, its button finds the next, and find next after the dialog went finds it again.
TEST_F(FindTest, CharactersOnLentCodesAreFoundThroughTheDialogAndFindNext) {
    Start();
    edit()->SetText(std::string());
    edit()->ReplaceSel(edit()->WorkingTextOf("a😀b😀c😀"), true);
    edit()->SetSel(1, 3);
    Command(wxID_FIND);
    EXPECT_EQ(findField()->GetValue(), wxString::FromUTF8("😀"));
    Press(wxID_FIND);
    EXPECT_EQ(Selection(), Sel(4, 6));
    Press(wxID_CANCEL);
    Command(ID_FIND_NEXT);
    EXPECT_EQ(Selection(), Sel(7, 9));
    Command(wxID_FIND); // left open: the program ends with the dialog shown
}

TEST_F(FindTest, FindNextRepeatsTheOpenDialogsSearchOrTheOneRecordedWhenItClosed) {
    Start();
    edit()->SetText("ab AB ab AB");
    EXPECT_FALSE(UpdateRule(ID_FIND_NEXT).first);
    edit()->SetSel(0, 0);
    Command(wxID_FIND);
    EXPECT_FALSE(UpdateRule(ID_FIND_NEXT).first); // open with no search text yet
    findField()->SetValue("ab");
    controls<wxCheckBox>().at(1)->SetValue(true); // match case; the first box is the hidden whole word
    ASSERT_TRUE(UpdateRule(ID_FIND_NEXT).first);
    Command(ID_FIND_NEXT);
    EXPECT_EQ(Selection(), Sel(6, 8)); // "AB" passed over: the case is matched
    {
        // F3 pressed while the dialog has the keyboard reaches the main window's command.
        MessageRecorder messages;
        wxCommandEvent key(wxEVT_MENU, ID_FIND_NEXT);
        dialog()->GetEventHandler()->ProcessEvent(key);
        EXPECT_EQ(messages.ids, std::vector<int>{IDS_SEARCH_END});
    }
    Press(wxID_CANCEL);
    ASSERT_TRUE(UpdateRule(ID_FIND_NEXT).first);

    edit()->SetSel(2, 2);
    Command(ID_FIND_NEXT); // the recorded search still matches the case
    EXPECT_EQ(Selection(), Sel(6, 8));

    Command(wxID_FIND);
    findField()->SetValue("");
    EXPECT_FALSE(UpdateRule(ID_FIND_NEXT).first);
    Press(wxID_CANCEL);
    EXPECT_FALSE(UpdateRule(ID_FIND_NEXT).first);
    MessageRecorder messages;
    Command(ID_FIND_NEXT);
    EXPECT_TRUE(messages.ids.empty());

    Command(wxID_FIND); // left open: the program ends with the dialog shown
    EXPECT_TRUE(dialog()->IsShown());
}

TEST_F(FindTest, TheDialogKeepsTheKeyboardAfterAHitAndGivesItToTheTextWhenItCloses) {
    Start();
    edit()->SetText("one two one two one");
    edit()->SetSel(0, 0);
    Command(wxID_FIND);
    findField()->SetValue("one");
    findField()->SetFocus();
    DrainEvents();
    const auto focusInDialog = [&] {
        wxWindow* focus = wxWindow::FindFocus();
        return focus && wxGetTopLevelParent(focus) == dialog();
    };
    ASSERT_TRUE(focusInDialog());
    for (const Sel& hit : {Sel(8, 11), Sel(16, 19)}) {
        Press(wxID_FIND);
        EXPECT_EQ(Selection(), hit);
        EXPECT_TRUE(focusInDialog());
    }
    Press(wxID_CANCEL);
    EXPECT_EQ(wxWindow::FindFocus(), &edit()->GetWindow());
    EXPECT_EQ(Text(), "one two one two one");
}

} // namespace
} // namespace velto::test
