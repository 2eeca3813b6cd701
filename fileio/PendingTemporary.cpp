#include "fileio/PendingTemporary.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <unistd.h>

#include "fileio/ReplaceFile.h"

namespace velto::fileio {
namespace {

constexpr char kPrefix[] = ".velto-";
constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

// Read by the signal handler: the name and folder are complete before `armed` says so.
// Each thread has its own, so that threads replacing files side by side do not meet.
thread_local volatile std::sig_atomic_t armed = 0;
thread_local int pendingDirFd = -1;
thread_local TemporaryName pendingName;

} // namespace

int CreateTemporaryFile(int dirFd, mode_t mode, TemporaryName& name) {
    static thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::memcpy(name.text, kPrefix, sizeof kPrefix - 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (int k = sizeof kPrefix - 1; k < kTemporaryNameLength; ++k)
            name.text[k] = kAlphabet[pick(random)];
        name.text[kTemporaryNameLength] = '\0';
        const int fd = ::openat(dirFd, name.text, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

void ArmPendingTemporary(int dirFd, const TemporaryName& name) {
    pendingDirFd = dirFd;
    pendingName = name;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    armed = 1;
}

void DisarmPendingTemporary() {
    armed = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void RemovePendingTemporaryFile() noexcept {
    if (!armed)
        return;
    armed = 0;
    ::unlinkat(pendingDirFd, pendingName.text, 0);
}

} // namespace velto::fileio
