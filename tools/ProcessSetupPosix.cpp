#include "ProcessSetup.h"

#include <csignal>

#include "TerminationSignals.h"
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
    // SA_RESETHAND: the default action is back when the handler raises the signal again.
    HandleTerminationSignals(RemoveOutputAndEnd, SA_RESETHAND);
    // A write past the file-size limit fails like a full disk and is reported.
    std::signal(SIGXFSZ, SIG_IGN);
}

const char* SystemHelp() {
    return "OUT is written through a hidden temporary file beside it, which an interrupt\n"
           "(SIGINT, SIGTERM, SIGHUP) removes before the program ends; SIGKILL cannot be\n"
           "caught, and may leave a file named .velto-XXXXXX behind. A FIFO or a device\n"
           "named as OUT is written into, never replaced.\n";
}

} // namespace velto::conv
