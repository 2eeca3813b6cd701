// The buttons of the program's own dialogs speak Japanese and write their mnemonics
// alike, whatever the toolkit's catalogue holds.
#include <wx/button.h>
#include <wx/regex.h>

#include "editor/CGotoLineDlg.h"
#include "tests/app/AppFixture.h"

namespace velto::test {
namespace {

using ButtonTextsTest = AppFixture;

std::vector<wxString> buttonLabels(wxWindow& dialog) {
    std::vector<wxString> labels;
    for (wxWindow* child : dialog.GetChildren())
        if (auto* button = wxDynamicCast(child, wxButton))
            labels.push_back(button->GetLabel());
    return labels;
}

TEST_F(ButtonTextsTest, JapaneseWithTheMnemonicInParenthesesRightAfterTheText) {
    Start();
    edit()->SetText("abc");
    // Full-width or kana text, then "(&X)" with no space before it; OK alone may stay as it is.
    const wxRegEx written(wxString::FromUTF8("^([^ -~]+\\(&[A-Z]\\)|OK)$"));
    CGotoLineDlg gotoLine(frame());
    Command(wxID_REPLACE);
    CFindDlg* find = frame()->GetFindDlg();
    ASSERT_TRUE(find->IsCreated());
    const std::pair<const char*, wxWindow*> dialogs[] = {{"go to line", &gotoLine}, {"replace", find}};
    for (const auto& [name, dialog] : dialogs) {
        const std::vector<wxString> labels = buttonLabels(*dialog);
        EXPECT_FALSE(labels.empty()) << name;
        for (const wxString& label : labels)
            EXPECT_TRUE(written.Matches(label)) << name << ": " << label.utf8_string();
    }
    EXPECT_EQ(buttonLabels(*find).size(), 4u) << "find, cancel and the two replace buttons";
}

} // namespace
} // namespace velto::test
