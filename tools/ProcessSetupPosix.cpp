#include "ProcessSetup.h"

#include <csignal>

#include "fileio/ReplaceFile.h"

namespace velto::conv {
namespace {

// The default action, once the half-written output is gone: the program ends as
// the signal asked, with the status that says so.
extern "C" void RemoveOutputAndEnd(int signal) {
    velto::fileio::RemovePendingTemporaryFile();
    std::raise(signal); // SA_RESETHAND restored the default; it arrives when the handler returns
}

} // namespace

void PrepareProcess(int&, char**&) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction action {};
        // A signal ignored at start (nohup, a background job) stays ignored.
        if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN)
            continue;
        action.sa_handler = RemoveOutputAndEnd;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        sigaction(signal, &action, nullptr);
    }
    // A write past the file-size limit fails like a full disk and is reported.
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace velto::conv
