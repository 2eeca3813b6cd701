// Start-up to a shown, painted window, the way the velto executable starts, with an
// optional file; prints the time from process start and the peak memory. A message
// the load shows (a line-break warning) is answered at once, as by a quick user.
//   velto_startup_bench SETTINGS_FILE [FILE]
#include <sys/resource.h>

#include <chrono>
#include <cstdio>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include "app/CMainFrame.h"
#include "app/CVeltoApp.h"
#include "document/CVeltoDoc.h"
#include "document/CVeltoDocManager.h"
#include "editor/CVeltoEdit.h"
#include "platform/Modal.h"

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
    app.ExitInstance();
    wxEntryCleanup();
    return 0;
}
