#include "platform/Shell.h"

#include <wx/filefn.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/utils.h>

namespace velto {
namespace {

LaunchHandler& launchHandler() {
    static LaunchHandler handler;
    return handler;
}

// Desktop calculators in the order a user most likely has them.
#ifdef __WINDOWS__
constexpr const char* kCalculators[] = {"calc.exe"};
#else
constexpr const char* kCalculators[] = {"gnome-calculator", "kcalc",         "mate-calc",
                                        "galculator",       "qalculate-gtk", "xcalc"};
#endif

} // namespace

void OpenInBrowser(const wxString& path) {
    if (launchHandler()) {
        launchHandler()("browser", path);
        return;
    }
    // A page or browser that is not there is not reported: the toolkit's own
    // message is kept back along with the outcome.
    wxLogNull quiet;
    wxLaunchDefaultBrowser(wxFileName::FileNameToURL(wxFileName(path)));
}

bool StartCalculator() {
    wxPathList searchPath;
    searchPath.AddEnvList("PATH");
    for (const char* name : kCalculators) {
        const wxString program = searchPath.FindAbsoluteValidPath(name);
        if (program.empty())
            continue;
        if (launchHandler())
            return launchHandler()("calculator", program);
        // The argument vector form runs the program without a shell.
        const wchar_t* argv[] = {program.wc_str(), nullptr};
        // A failed start is the caller's message, not the toolkit's.
        wxLogNull quiet;
        return wxExecute(argv, wxEXEC_ASYNC) != 0;
    }
    return false;
}

LaunchHandler SetLaunchHandler(LaunchHandler handler) {
    std::swap(handler, launchHandler());
    return handler;
}

} // namespace velto
