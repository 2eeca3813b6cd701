// The about box: its texts and figures, its links and the status texts it leaves.
#include <fstream>
#include <sstream>

#include <wx/stattext.h>
#include <wx/statusbr.h>

#include "app/CAboutDlg.h"
#include "platform/Settings.h"
#include "platform/SystemFacts.h"
#include "res/CommandIds.h"
#include "res/Strings.h"
#include "tests/app/AppFixture.h"

namespace velto::test {
namespace {

using AboutTest = AppFixture;

// Reads the pane the dialog writes to, on the main frame and not on the dialog itself.
wxString messagePane(CMainFrame* frame) { return frame->GetStatusBar()->GetStatusText(CMainFrame::kPaneMessage); }

// Gives null when no child has the id or when it is some other kind of window. The tests use the
// result without checking it, so the ids passed here must belong to static texts of that dialog.
wxStaticText* control(wxWindow& dialog, int id) { return wxDynamicCast(dialog.FindWindow(id), wxStaticText); }

// Hands the event straight to the window's handler and returns once it has been processed, so a
// status text can be checked on the next line without a pointer or an event loop.
void mouse(wxWindow& window, wxEventType type) {
    wxMouseEvent event(type);
    event.SetEventObject(&window);
    window.GetEventHandler()->ProcessEvent(event);
}

// MemTotal of /proc/meminfo, in bytes.
std::uint64_t memTotal() {
    // If the file cannot be opened, the first read fails and the loop below is skipped, which
    // leads to the 0 at the end.
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t kilobytes = 0;
    // Each round reads a word and a number, so "MemTotal: 16384 kB" gives 16384 and leaves "kB"
    // unread. This relies on MemTotal being the first entry: a second round would take "kB" as its
    // key and fail on the number.
    while (meminfo >> key >> kilobytes)
        if (key == "MemTotal:")
            return kilobytes * 1024;
    return 0;
}

TEST_F(AboutTest, FiguresAreFormattedByTheirStrings) {
    // 64 << 20 is 67108864 bytes, and divided by 1048576 that is 64; 1536 << 10 is 1572864 bytes,
    // or 1.5. The three decimals are kept even when they are zero.
    EXPECT_EQ(CAboutDlg::MemoryText(64ull << 20), "64.000 MB");
    EXPECT_EQ(CAboutDlg::MemoryText(1536ull << 10), "1.500 MB");
    // The byte count is shifted right by 10 and padded with spaces to six places, so 1048576 shows
    // as 1024 behind two spaces.
    EXPECT_EQ(CAboutDlg::EditSizeText(1048576), wxString::FromUTF8("  1024 KB）"));
    EXPECT_EQ(CAboutDlg::EditSizeText(0), wxString::FromUTF8("     0 KB）"));
    // As unsigned, -1 is 4294967295, which shifted right by 10 gives 4194303. Its seven digits
    // widen the field and are not cut.
    EXPECT_EQ(CAboutDlg::EditSizeText(-1), wxString::FromUTF8("4194303 KB）")) << "shifted as an unsigned value";
}

TEST_F(AboutTest, TheBoxShowsTheMachineAndTheEditableSize) {
    Start();
    const TextPos fitted = CVeltoEdit::DefaultLimit(PhysicalMemoryBytes());
    // Fatal, because the size expected in the box further down is computed from this same limit.
    ASSERT_EQ(GetSettingInt(kLimitText), fitted);
    ASSERT_TRUE(UpdateRule(wxID_ABOUT).first);
    int shown = 0;
    // The box is inspected inside the handler, while the command that opened it is still running.
    // If the handler were not called, none of these expectations would run, which is why the calls
    // are counted and checked afterwards.
    DialogHandler previous = SetDialogHandler([&](wxDialog& dialog) {
        ++shown;
        EXPECT_EQ(dialog.GetTitle(), wxString::FromUTF8("Veltoのバージョン情報"));
        EXPECT_EQ(messagePane(frame()), wxString::FromUTF8("ヘルプ (Velto)"));
        EXPECT_EQ(control(dialog, CAboutDlg::IDC_NAME)->GetLabel(), "Velto (Velto)");
        const wxFont title = control(dialog, CAboutDlg::IDC_NAME)->GetFont();
        EXPECT_EQ(control(dialog, CAboutDlg::IDC_HOME_PAGE)->GetLabel(), LoadString(IDS_HOME_PAGE));
        EXPECT_TRUE(LoadString(IDS_MAIL_LINK).StartsWith("mailto:"));
        // The expected figure comes from the system's own file and not from PhysicalMemoryBytes,
        // so a wrong reading there would show. For example, 16384000 kB must appear as 16000.000
        // MB.
        EXPECT_EQ(control(dialog, CAboutDlg::IDC_MEMORY)->GetLabel(),
                  wxString::Format("%.3f MB", static_cast<double>(memTotal()) / 1048576.0));
        EXPECT_EQ(control(dialog, CAboutDlg::IDC_EDIT_SIZE)->GetLabel(),
                  CAboutDlg::EditSizeText(static_cast<int>(fitted)));
        for (int id : {CAboutDlg::IDC_HOME_PAGE, CAboutDlg::IDC_MAIL}) {
            wxStaticText* link = control(dialog, id);
            EXPECT_EQ(link->GetForegroundColour(), wxColour(0, 0, 255)) << id;
            EXPECT_TRUE(link->GetFont().GetUnderlined()) << id;
            EXPECT_LT(link->GetFont().GetFractionalPointSize(), title.GetFractionalPointSize()) << "12 pixels, not 16";
        }
        // Over a link its address; off it the help title again.
        wxStaticText* mail = control(dialog, CAboutDlg::IDC_MAIL);
        mouse(*mail, wxEVT_ENTER_WINDOW);
        EXPECT_EQ(messagePane(frame()), LoadString(IDS_MAIL_LINK));
        mouse(*mail, wxEVT_LEAVE_WINDOW);
        EXPECT_EQ(messagePane(frame()), wxString::FromUTF8("ヘルプ (Velto)"));
        // No leave event follows this one, so the pane still holds the link's address when the box
        // closes. The last check of the test therefore proves that closing replaces it.
        mouse(*control(dialog, CAboutDlg::IDC_HOME_PAGE), wxEVT_ENTER_WINDOW);
        EXPECT_EQ(messagePane(frame()), LoadString(IDS_HOME_PAGE));
        return static_cast<int>(wxID_OK);
    });
    Command(wxID_ABOUT);
    // The handler refers to locals of this test, so it must be uninstalled before they go out of
    // scope.
    SetDialogHandler(previous);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(messagePane(frame()), wxString::FromUTF8("レディ")) << "after the box closed";
}

TEST_F(AboutTest, AClickOnALinkOpensItThroughTheSystem) {
    Start();
    // Overrides the step that opens a link, so the addresses are collected and no browser or mail
    // program starts.
    struct Box : CAboutDlg {
        using CAboutDlg::CAboutDlg;
        void OpenLink(const wxString& url) override { opened.push_back(url); }
        std::vector<wxString> opened;
    } box(frame(), frame());
    mouse(*control(box, CAboutDlg::IDC_HOME_PAGE), wxEVT_LEFT_UP);
    mouse(*control(box, CAboutDlg::IDC_MAIL), wxEVT_LEFT_UP);
    // The memory figure is plain text: a click on it must add nothing to the two addresses, which
    // are expected in the order of the clicks.
    mouse(*control(box, CAboutDlg::IDC_MEMORY), wxEVT_LEFT_UP);
    EXPECT_EQ(box.opened, (std::vector<wxString>{LoadString(IDS_HOME_PAGE), LoadString(IDS_MAIL_LINK)}));
}

// Every text readable whole: none runs into another, none is cut, and the copyright
// line names its year and, right after it on the same row, its holder.
TEST_F(AboutTest, NoTextRunsIntoAnother) {
    Start();
    CAboutDlg box(frame(), frame());
    std::vector<wxWindow*> shown;
    // Hidden children are left out, as they may share a place with visible ones without harm.
    for (wxWindow* child : box.GetChildren())
        if (child->IsShown())
            shown.push_back(child);
    for (size_t i = 0; i < shown.size(); ++i) {
        if (auto* text = wxDynamicCast(shown[i], wxStaticText)) {
            // The best size is what the label needs in its font, so a narrower control would cut
            // the text.
            EXPECT_GE(text->GetSize().x, text->GetBestSize().x) << text->GetLabel().utf8_string();
        }
        EXPECT_LE(shown[i]->GetRect().GetRight(), box.GetClientSize().x) << shown[i]->GetLabel().utf8_string();
        // Comparing only with earlier entries tests each pair once and keeps a control from being
        // compared with itself.
        for (size_t j = 0; j < i; ++j)
            EXPECT_FALSE(shown[i]->GetRect().Intersects(shown[j]->GetRect()))
                << shown[i]->GetLabel().utf8_string() << " / " << shown[j]->GetLabel().utf8_string();
    }
    const wxStaticText* copyright = control(box, CAboutDlg::IDC_COPYRIGHT);
    const wxStaticText* holder = control(box, CAboutDlg::IDC_MAIL);
    // Each "?" stands for exactly one character, so the label must end right after the year.
    EXPECT_TRUE(copyright->GetLabel().Matches("Copyright (C) 20??")) << copyright->GetLabel().utf8_string();
    EXPECT_EQ(holder->GetLabel(), LoadString(IDS_ABOUT_AUTHOR));
    EXPECT_EQ(holder->GetPosition().y, copyright->GetPosition().y);
    EXPECT_GT(holder->GetPosition().x, copyright->GetRect().GetRight());
}

} // namespace
} // namespace velto::test
