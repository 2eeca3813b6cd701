// Start-up to a shown, painted window, the way the velto executable starts, with an
// optional file; prints the time from process start and the peak memory. A message
// the load shows (a line-break warning) is answered at once, as by a quick user.
// With --toggle-wrap after the file, word wrap is then switched on through its menu
// command, and the main loop runs on for five seconds: printed are the time the
// command itself took and the longest the loop went without turning (the longest
// the window could not answer).
// With --scroll-keys, Page Down and then Ctrl+End go to the control, and for each the
// processor time the process spends in the two seconds after it is printed (the
// repaints a key brings, however long they go on).
//   velto_startup_bench SETTINGS_FILE [FILE [--toggle-wrap | --scroll-keys]]
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/timer.h>

#include "app/CMainFrame.h"
#include "app/CVeltoApp.h"
#include "document/CVeltoDoc.h"
#include "document/CVeltoDocManager.h"
#include "editor/CVeltoEdit.h"
#include "platform/Modal.h"
#include "res/CommandIds.h"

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
    if (argc > 3 && std::strcmp(argv[3], "--scroll-keys") == 0) {
        const auto cpuMs = [] {
            rusage now{};
            getrusage(RUSAGE_SELF, &now);
            return (now.ru_utime.tv_sec + now.ru_stime.tv_sec) * 1e3 +
                   (now.ru_utime.tv_usec + now.ru_stime.tv_usec) / 1e3;
        };
        wxWindow& control = app.GetDocManager()->GetVeltoDocument()->GetEditCtrl()->GetWindow();
        const struct {
            const char* name;
            int code;
            bool control;
        } keys[] = {{"Page Down", WXK_PAGEDOWN, false}, {"Ctrl+End", WXK_END, true}};
        for (const auto& key : keys) {
            wxKeyEvent event(wxEVT_KEY_DOWN);
            event.m_keyCode = key.code;
            event.SetControlDown(key.control);
            event.SetEventObject(&control);
            const double before = cpuMs();
            control.GetEventHandler()->ProcessEvent(event);
            // The main loop as the program runs it: idle once after each batch of events.
            wxTimer end;
            end.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
            end.StartOnce(2000);
            loop.Run();
            std::printf("%s: %.1f ms of processor time in the 2 s after the key\n", key.name, cpuMs() - before);
        }
    }
    if (argc > 3 && std::strcmp(argv[3], "--toggle-wrap") == 0) {
        using Clock = std::chrono::steady_clock;
        const auto since = [](Clock::time_point t) {
            return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
        };
        wxCommandEvent wrap(wxEVT_MENU, velto::ID_WORD_WRAP);
        const auto toggled = Clock::now();
        app.GetMainFrame()->GetEventHandler()->ProcessEvent(wrap);
        const double command = since(toggled);
        double longest = 0;
        while (since(toggled) < 5000) {
            const auto turn = Clock::now();
            if (loop.Pending())
                loop.Dispatch();
            else if (!app.ProcessIdle())
                wxMilliSleep(1);
            longest = std::max(longest, since(turn));
        }
        std::printf("word wrap on: the command %.1f ms, then the longest turn of the loop %.1f ms in 5 s\n", command,
                    longest);
    }
    app.ExitInstance();
    wxEntryCleanup();
    return 0;
}
