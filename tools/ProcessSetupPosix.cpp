#include "ProcessSetup.h"

#include <csignal>

#include "fileio/ReplaceFile.h"
#include "fileio/TerminationSignals.h"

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
    fileio::HandleTerminationSignals(RemoveOutputAndEnd, SA_RESETHAND);
    // A write past the file-size limit fails like a full disk and is reported.
    std::signal(SIGXFSZ, SIG_IGN);
}

const char* SystemHelp() {
    return "OUT is written through a new file beside it, without a name until it is\n"
           "renamed over OUT where the file system allows it. Where it does not, the new\n"
           "file is named .velto-XXXXXX; an interrupt (SIGINT, SIGTERM, SIGHUP) removes it\n"
           "before the program ends, but SIGKILL cannot be\ncaught and may leave it behind.\n"
           "A FIFO or a device named as OUT is written into, never replaced.\n";
}

} // namespace velto::conv
