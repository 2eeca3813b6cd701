#pragma once
// The signals that end a program at a person's request (POSIX): the replacement holds
// them back while it overwrites a file in place, and velto-conv takes them to end
// its runs cleanly.
#include <csignal>

namespace velto::fileio {

inline constexpr int kTerminationSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The termination signals as a set, for sigprocmask and pthread_sigmask.
inline sigset_t TerminationSignalSet() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int signal : kTerminationSignals)
        sigaddset(&signals, signal);
    return signals;
}

// Sends each termination signal to `handler` with `flags`. A signal ignored at start
// (nohup, a background job) stays ignored.
inline void HandleTerminationSignals(void (*handler)(int), int flags) {
    for (const int signal : kTerminationSignals) {
        struct sigaction action {};
        if (sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN)
            continue;
        action.sa_handler = handler;
        sigemptyset(&action.sa_mask);
        action.sa_flags = flags;
        sigaction(signal, &action, nullptr);
    }
}

} // namespace velto::fileio
