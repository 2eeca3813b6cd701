// Start-up to a shown, painted window, the way the velto executable starts, with an
// optional file; prints the time from process start and the peak memory. A message
// the load shows (a line-break warning) is answered at once, as by a quick user.
// With --toggle-wrap after the file, word wrap is then switched on through its menu
// command, and the main loop runs on for five seconds: printed are the time the
// command itself took and the longest the loop went without turning (the longest
// the window could not answer). --idle-turns watches the loop alike without the
// command (word wrap already on in the settings).
// With --scroll-keys, Page Down and then Ctrl+End go to the control, and for each the
// processor time the process spends in the two seconds after it is printed (the
// repaints a key brings, however long they go on); two seconds with no key come
// first (the caret's blinking), and then the same keys to a bare control with the same
// text: the floor.
// With --edit-save, the character x is typed at the caret (the start of the text) and
// the file is saved through the Save command; printed are the time from the key to
// the saved file on disk, once the loop has drawn the change, and the processor time.
// A copy of FILE should be given: it is overwritten.
//   velto_startup_bench SETTINGS_FILE [FILE [--toggle-wrap | --idle-turns | --scroll-keys | --edit-save]]
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/init.h>
#include <wx/stc/stc.h>
#include <wx/timer.h>

#include "app/CMainFrame.h"
#include "app/CVeltoApp.h"
#include "document/CVeltoDoc.h"
#include "document/CVeltoDocManager.h"
#include "editor/CVeltoEdit.h"
#include "editor/LongLineView.h"
#include "platform/Modal.h"
#include "platform/SolidScrollBars.h"
#include "res/CommandIds.h"
#include "tests/support/EditControlAccess.h"

wxIMPLEMENT_APP_NO_MAIN(velto::CVeltoApp);

int main(int argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SETTINGS_FILE [FILE]\n", argv[0]);
        return 2;
    }
    int wxArgc = 1;
    if (!wxEntryStart(wxArgc, argv))
        return 2;
    velto::SetMessageHandler([](int, const wxString&, long) { return wxOK; });
    velto::CVeltoApp& app = wxGetApp();
    if (!app.InitInstance(wxString::FromUTF8(argv[1]), argc > 2 ? wxString::FromUTF8(argv[2]) : wxString()))
        return 1;
    // The window counts as shown once everything pending, the first paint among it, has run.
    wxEventLoop loop;
    wxEventLoopBase::SetActive(&loop);
    while (loop.Pending())
        loop.Dispatch();
    app.ProcessIdle();
    app.GetMainFrame()->Update();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const long long textBytes =
        static_cast<long long>(app.GetDocManager()->GetVeltoDocument()->GetEditCtrl()->GetTextLength());
    std::printf("%.1f ms\t%.1f MiB peak\t%lld bytes of text\n", ms, usage.ru_maxrss / 1024.0, textBytes);
    const auto cpuMs = [] {
        rusage now{};
        getrusage(RUSAGE_SELF, &now);
        return (now.ru_utime.tv_sec + now.ru_stime.tv_sec) * 1e3 + (now.ru_utime.tv_usec + now.ru_stime.tv_usec) / 1e3;
    };
    // Runs the loop until nothing is pending and no idle handler asks for more.
    const auto runToIdle = [&] {
        for (;;) {
            while (loop.Pending())
                loop.Dispatch();
            if (!app.ProcessIdle() && !loop.Pending())
                return;
        }
    };
    if (argc > 3 && std::strcmp(argv[3], "--edit-save") == 0) {
        using Clock = std::chrono::steady_clock;
        wxWindow& control = app.GetDocManager()->GetVeltoDocument()->GetEditCtrl()->GetWindow();
        const double cpuBefore = cpuMs();
        const auto typed = Clock::now();
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = 'x';
        key.m_uniChar = 'x';
        key.SetEventObject(&control);
        control.GetEventHandler()->ProcessEvent(key);
        runToIdle();
        const double edited = std::chrono::duration<double, std::milli>(Clock::now() - typed).count();
        wxCommandEvent save(wxEVT_MENU, wxID_SAVE);
        app.GetMainFrame()->GetEventHandler()->ProcessEvent(save);
        runToIdle();
        const double saved = std::chrono::duration<double, std::milli>(Clock::now() - typed).count();
        struct stat st {};
        const long long size = stat(argv[2], &st) == 0 ? static_cast<long long>(st.st_size) : -1;
        std::printf(
            "an edit: %.1f ms to idle; then saved: %.1f ms from the key, %.1f ms of processor time, "
            "%lld bytes on disk\n",
            edited, saved, cpuMs() - cpuBefore, size);
    }
    if (argc > 3 && std::strcmp(argv[3], "--scroll-keys") == 0) {
        // One run of the main loop for all of it, as the program has: GTK writes the
        // desktop's list of recent files whenever its outermost loop ends, and reads it
        // back when it sees the file change, which a loop ended after each key would
        // count as the key's. Each step opens a window of two seconds; the first lets
        // the open's own after-work finish.
        velto::CVeltoEdit& edit = *app.GetDocManager()->GetVeltoDocument()->GetEditCtrl();
        // The control's paints in each window: a key that brings more than a few
        // repaints something again and again.
        int paints = 0;
        const auto countPaints = [&paints](wxPaintEvent& event) {
            ++paints;
            event.Skip();
        };
        edit.GetWindow().Bind(wxEVT_PAINT, countPaints);
        edit.GetWindow().SetFocus(); // as in the program: its caret blinks
        wxStyledTextCtrl* bare = nullptr;
        wxFrame* bareFrame = nullptr;
        const auto press = [](wxWindow& control, int code, bool withControl) {
            wxKeyEvent event(wxEVT_KEY_DOWN);
            event.m_keyCode = code;
            event.SetControlDown(withControl);
            event.SetEventObject(&control);
            control.GetEventHandler()->ProcessEvent(event);
        };
        // The floor: a bare control of the same size, font and scroll bars with the
        // same text, in a window of its own.
        const auto showBare = [&] {
            wxStyledTextCtrl& ours = velto::EditControlAccess::Control(edit);
            bareFrame = new wxFrame(nullptr, wxID_ANY, "bare", app.GetMainFrame()->GetPosition(),
                                    app.GetMainFrame()->GetSize());
            bare = new wxStyledTextCtrl(bareFrame, wxID_ANY);
            velto::UseSolidScrollBars(*bare);
            bare->SetCodePage(wxSTC_CP_UTF8);
            for (int margin = 0; margin < 5; ++margin)
                bare->SetMarginWidth(margin, 0);
            bare->SetScrollWidth(1);
            bare->SetScrollWidthTracking(true);
            bare->StyleSetFont(wxSTC_STYLE_DEFAULT, ours.StyleGetFont(wxSTC_STYLE_DEFAULT));
            bare->StyleClearAll();
            const char* utf8 = ours.GetCharacterPointer();
            const int length = ours.GetLength();
            bare->Allocate(length + 1);
            for (int at = 0; at < length; at += 1 << 20)
                bare->AppendTextRaw(utf8 + at, std::min(1 << 20, length - at));
            bare->EmptyUndoBuffer();
            bare->SetSavePoint();
            bare->GotoPos(0);
            app.GetMainFrame()->Hide();
            bareFrame->Show();
            bare->SetFocus();
            bare->Bind(wxEVT_PAINT, countPaints);
        };
        const struct {
            const char* label; // printed for the window the step opens; none for a settling one
            std::function<void()> action;
        } steps[] = {
            {nullptr, [] {}},
            {"No key", [] {}},
            {"Page Down", [&] { press(edit.GetWindow(), WXK_PAGEDOWN, false); }},
            {"Ctrl+End", [&] { press(edit.GetWindow(), WXK_END, true); }},
            {nullptr, showBare},
            {"No key, a bare control", [] {}},
            {"Page Down, a bare control", [&] { press(*bare, WXK_PAGEDOWN, false); }},
            {"Ctrl+End, a bare control", [&] { press(*bare, WXK_END, true); }},
        };
        // A bare control lays out a very long line whole, for minutes: no floor then.
        wxStyledTextCtrl& control = velto::EditControlAccess::Control(edit);
        bool withFloor = true;
        for (int line = 0; withFloor && line < control.GetLineCount(); ++line)
            withFloor = control.LineLength(line) <= velto::LongLineView::kLongLine;
        const std::size_t stepCount = withFloor ? std::size(steps) : 4;
        std::size_t next = 0;
        const char* measuring = nullptr;
        double before = 0;
        const auto step = [&] {
            if (measuring)
                std::printf("%s: %.1f ms of processor time in the 2 s after the key, %d paints\n", measuring,
                            cpuMs() - before, paints);
            paints = 0;
            if (next == stepCount) {
                loop.Exit();
                return;
            }
            before = cpuMs();
            measuring = steps[next].label;
            steps[next++].action();
        };
        wxTimer ticks;
        ticks.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { step(); });
        ticks.Start(2000);
        step();
        loop.Run();
        ticks.Stop();
        if (bareFrame) {
            bareFrame->Destroy();
            app.GetMainFrame()->Show();
        }
        runToIdle();
    }
    // --toggle-wrap switches word wrap on and then watches the loop; --idle-turns only
    // watches it (word wrap on from the settings finishing its work after the open).
    const bool toggleWrap = argc > 3 && std::strcmp(argv[3], "--toggle-wrap") == 0;
    if (toggleWrap || (argc > 3 && std::strcmp(argv[3], "--idle-turns") == 0)) {
        using Clock = std::chrono::steady_clock;
        const auto since = [](Clock::time_point t) {
            return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
        };
        const auto toggled = Clock::now();
        double command = 0;
        if (toggleWrap) {
            wxCommandEvent wrap(wxEVT_MENU, velto::ID_WORD_WRAP);
            app.GetMainFrame()->GetEventHandler()->ProcessEvent(wrap);
            command = since(toggled);
        }
        double longest = 0, longestAt = 0;
        const char* longestKind = "";
        while (since(toggled) < 5000) {
            const auto turn = Clock::now();
            const char* kind = "event";
            if (loop.Pending()) {
                loop.Dispatch();
            } else {
                kind = "idle";
                if (!app.ProcessIdle())
                    wxMilliSleep(1);
            }
            if (since(turn) > longest) {
                longest = since(turn);
                longestAt = since(toggled);
                longestKind = kind;
            }
        }
        if (toggleWrap)
            std::printf("word wrap on: the command %.1f ms, then ", command);
        std::printf("the longest turn of the loop %.1f ms in 5 s (%s, %.0f ms in)\n", longest, longestKind, longestAt);
    }
    app.ExitInstance();
    wxEntryCleanup();
    return 0;
}
