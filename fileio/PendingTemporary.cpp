#include "fileio/PendingTemporary.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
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

// Tries `make` on fresh random names until one is free; returns its result, or -1
// with errno EEXIST when every name tried was taken.
template <typename Make>
int onFreshName(TemporaryName& name, const Make& make) {
    static thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kAlphabet - 2);
    std::memcpy(name.text, kPrefix, sizeof kPrefix - 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        for (int k = sizeof kPrefix - 1; k < kTemporaryNameLength; ++k)
            name.text[k] = kAlphabet[pick(random)];
        name.text[kTemporaryNameLength] = '\0';
        const int result = make(name.text);
        if (result >= 0 || errno != EEXIST)
            return result;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

int CreateTemporaryFile(int dirFd, mode_t mode, TemporaryName& name) {
    return onFreshName(name, [&](const char* text) {
        return ::openat(dirFd, text, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    });
}

int CreateUnnamedFile(int dirFd, mode_t mode) {
    const int fd = ::openat(dirFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL))
        errno = EOPNOTSUPP; // a file system (or a kernel) without unnamed files
    return fd;
}

int NameUnnamedFile(int fd, int dirFd, TemporaryName& name) {
    // The descriptor itself where the process may link any file (the administrator):
    // no lookup of its name in /proc. Others go through /proc, once the first refusal
    // has said so.
    static std::atomic<bool> emptyPathRefused{false};
    char self[32];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    const int made = onFreshName(name, [&](const char* text) {
        if (!emptyPathRefused.load(std::memory_order_relaxed)) {
            if (::linkat(fd, "", dirFd, text, AT_EMPTY_PATH) == 0)
                return 0;
            if (errno != ENOENT && errno != EPERM)
                return -1;
            emptyPathRefused = true;
        }
        return ::linkat(AT_FDCWD, self, dirFd, text, AT_SYMLINK_FOLLOW);
    });
    return made == 0 ? 0 : errno;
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
