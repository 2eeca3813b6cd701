// Go to line: the dialog answered through the seam as a person would fill it.
#include <string>
#include <vector>

#include <wx/textctrl.h>

#include "editor/CGotoLineDlg.h"
#include "res/CommandIds.h"
#include "tests/app/AppFixture.h"

namespace velto::test {
namespace {

using GotoLineTest = AppFixture;

std::string tenLines() {
    std::string text;
    for (int i = 1; i <= 10; ++i)
        text += "line" + std::to_string(i) + "\r\n";
    return text;
}

// Opens the dialog as ShowModal does (InitDialog fills the field), then types each entry and presses OK,
// until one is taken. Records the number the field showed at first.
struct Typist {
    explicit Typist(std::vector<std::string> typed) : entries(std::move(typed)) {}
    std::vector<std::string> entries;
    wxString shown;
    int refused = 0;

    int operator()(wxDialog& dialog) {
        auto& gotoLine = dynamic_cast<CGotoLineDlg&>(dialog);
        gotoLine.InitDialog();
        shown = gotoLine.GetLineField()->GetValue();
        for (const std::string& entry : entries) {
            gotoLine.GetLineField()->SetValue(entry);
            // What the OK button does; a refusal keeps the dialog open.
            if (gotoLine.Validate() && gotoLine.TransferDataFromWindow())
                return wxID_OK;
            ++refused;
        }
        return wxID_CANCEL;
    }
};

TextPos caret(CVeltoEdit* edit) {
    TextPos s = 0, e = 0;
    edit->GetSel(s, e);
    EXPECT_EQ(s, e);
    return s;
}

TEST_F(GotoLineTest, OpensOnTheCaretsLineAndRefusesNumbersOutsideTheRange) {
    Start();
    edit()->SetText(tenLines());
    edit()->SetSel(edit()->LineIndex(6) + 2, edit()->LineIndex(6) + 2); // inside line 7
    Typist typist({"0", "100000", "abc", "7"});
    const auto previous = SetDialogHandler(std::ref(typist));
    MessageRecorder messages;
    Command(ID_GOTO_LINE);
    SetDialogHandler(previous);

    EXPECT_EQ(typist.shown, "7");
    EXPECT_EQ(typist.refused, 3);
    const std::vector<wxString> expected = {
        wxString::FromUTF8("1 から 99999 までの整数を入力してください。"),
        wxString::FromUTF8("1 から 99999 までの整数を入力してください。"),
        wxString::FromUTF8("正の整数を入力してください。"),
    };
    EXPECT_EQ(messages.texts, expected);
    EXPECT_EQ(caret(edit()), edit()->LineIndex(6));
}

TEST_F(GotoLineTest, FirstLineLastLineAndBeyondIt) {
    const std::pair<const char*, TextPos> cases[] = {
        {"1", 0},
        {" 10 ", 63}, // blanks around the number are taken
        {"11", 71}, // the empty line after the last break
        {"50", 71}, // beyond the last line: the end of the text
    };
    Start();
    edit()->SetText(tenLines());
    ASSERT_EQ(edit()->GetTextLength(), 71);
    for (const auto& [entry, position] : cases) {
        SCOPED_TRACE(entry);
        edit()->SetSel(33, 33);
        Typist typist({entry});
        const auto previous = SetDialogHandler(std::ref(typist));
        Command(ID_GOTO_LINE);
        SetDialogHandler(previous);
        EXPECT_EQ(caret(edit()), position);
    }
}

TEST_F(GotoLineTest, CancelChangesNothing) {
    Start();
    edit()->SetText(tenLines());
    edit()->SetSel(33, 33);
    const auto previous = SetDialogHandler([](wxDialog&) { return int(wxID_CANCEL); });
    Command(ID_GOTO_LINE);
    SetDialogHandler(previous);
    EXPECT_EQ(caret(edit()), 33);
}

TEST_F(GotoLineTest, DisabledOnAnEmptyTextAndInWordWrap) {
    Start();
    EXPECT_FALSE(UpdateRule(ID_GOTO_LINE).first);
    edit()->SetText("x");
    EXPECT_TRUE(UpdateRule(ID_GOTO_LINE).first);
    Command(ID_WORD_WRAP);
    EXPECT_FALSE(UpdateRule(ID_GOTO_LINE).first);
    // The key is a command like the menu item: dropped while disabled.
    bool opened = false;
    const auto previous = SetDialogHandler([&](wxDialog&) {
        opened = true;
        return int(wxID_CANCEL);
    });
    Command(ID_GOTO_LINE);
    SetDialogHandler(previous);
    EXPECT_FALSE(opened);
}

TEST_F(GotoLineTest, EntriesReadAsAnUnsignedNumberField) {
    const std::pair<const char*, LineEntry> cases[] = {
        {"1", LineEntry::kValid},
        {"\t99999 ", LineEntry::kValid},
        {"000042", LineEntry::kValid},
        {"", LineEntry::kNotANumber},
        {"  ", LineEntry::kNotANumber},
        {"1 2", LineEntry::kNotANumber},
        {"12a", LineEntry::kNotANumber},
        {"+3", LineEntry::kNotANumber},
        {"１", LineEntry::kNotANumber},
        {"0", LineEntry::kOutOfRange},
        {"100000", LineEntry::kOutOfRange},
        {"-1", LineEntry::kOutOfRange},
        {"99999999999999999999999", LineEntry::kOutOfRange},
    };
    for (const auto& [text, expected] : cases) {
        unsigned int line = 0;
        EXPECT_EQ(ReadLineEntry(wxString::FromUTF8(text), &line), expected) << text;
    }
}

} // namespace
} // namespace velto::test
