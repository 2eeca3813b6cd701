#pragma once
// The signals that end velto-conv early, and the one way it takes them (POSIX).
#include <csignal>

namespace velto::conv {

inline constexpr int kTerminationSignals[] = {SIGINT, SIGTERM, SIGHUP};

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

} // namespace velto::conv
