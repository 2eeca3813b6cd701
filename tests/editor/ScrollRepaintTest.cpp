// A scrolling key repaints the control a few times, not once per frame of a
// scroll bar's fade.
#include <chrono>
#include <string>

#include <wx/stopwatch.h>
#include <wx/utils.h>

#include "tests/editor/EditFixture.h"

namespace velto::test {
namespace {

using ScrollRepaintTest = EditFixture;

// Runs the main loop for `ms` milliseconds, as a user who waits after a key.
void RunFor(long ms) {
    wxStopWatch clock;
    while (clock.Time() < ms) {
        wxTheApp->Yield(true);
        wxMilliSleep(5);
    }
}

TEST_F(ScrollRepaintTest, EachScrollingKeyPaintsOnlyAFewTimes) {
    CVeltoEdit* edit = MakeEdit();
    std::string text;
    for (int line = 0; line < 5000; ++line)
        text += Sjis("日本語の行、") + std::to_string(line) + "\r\n";
    ASSERT_TRUE(edit->SetText(text));
    m_frame->SetClientSize(640, 480);
    m_frame->Show();
    RunFor(800); // the window appears and settles

    int paints = 0;
    edit->GetWindow().Bind(wxEVT_PAINT, [&paints](wxPaintEvent& event) {
        ++paints;
        event.Skip();
    });
    const struct {
        const char* name;
        void (wxStyledTextCtrl::*command)();
    } keys[] = {
        {"Page Down", &wxStyledTextCtrl::PageDown},
        {"Ctrl+End", &wxStyledTextCtrl::DocumentEnd},
        {"Ctrl+Home", &wxStyledTextCtrl::DocumentStart},
    };
    for (const auto& key : keys) {
        SCOPED_TRACE(key.name);
        paints = 0;
        (Control(*edit).*key.command)();
        RunFor(1000); // as long as an overlay scroll bar takes to fade
        EXPECT_GE(paints, 1) << "the scroll is drawn";
        EXPECT_LE(paints, 6);
    }
}

} // namespace
} // namespace velto::test
