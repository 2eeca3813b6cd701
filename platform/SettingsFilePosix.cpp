#include "platform/SettingsFile.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velto {
namespace {

bool writableByOthers(const struct stat& st) { return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0; }

bool isOwnFile(const struct stat& st) { return st.st_uid == ::geteuid() && !writableByOthers(st); }

bool isSafeFolder(const std::string& folder) {
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0)
        return true; // made on first use, or a write there fails and says why
    const bool trustedOwner = st.st_uid == ::geteuid() || st.st_uid == 0;
    return trustedOwner && (!writableByOthers(st) || (st.st_mode & S_ISVTX) != 0);
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, std::max<std::size_t>(slash, 1));
}

} // namespace

bool IsOwnSettingsPlace(const std::string& path) {
    if (!isSafeFolder(folderOf(path)))
        return false;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return true;
    if (!S_ISLNK(st.st_mode))
        return S_ISREG(st.st_mode) ? isOwnFile(st) : true; // what is no file is refused by the read
    // A link of the user's own to a file of the user's own, in a safe folder too.
    if (st.st_uid != ::geteuid())
        return false;
    char target[4096];
    const ssize_t size = ::readlink(path.c_str(), target, sizeof target - 1);
    if (size <= 0)
        return false;
    target[size] = '\0';
    const std::string next = target[0] == '/' ? std::string(target) : folderOf(path) + "/" + target;
    if (!isSafeFolder(folderOf(next)))
        return false;
    return ::stat(path.c_str(), &st) != 0 || isOwnFile(st);
}

bool SettingsFileExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

void MakeSettingsFilePrivate(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
        ::chmod(path.c_str(), st.st_mode & 07700);
}

SettingsFileContents ReadSettingsFile(const std::string& path) {
    SettingsFileContents contents;
    using State = SettingsFileContents::State;
    if (!IsOwnSettingsPlace(path)) {
        contents.state = State::Foreign;
        return contents;
    }
    // Not blocking: a FIFO in the file's place must not wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) {
            contents.state = State::Unreadable;
            contents.code = errno;
        }
        return contents;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        contents.state = State::Unreadable;
        contents.code = errno;
    } else if (!S_ISREG(st.st_mode)) {
        contents.state = State::NotRegular;
    } else if (static_cast<unsigned long long>(st.st_size) > kSettingsFileLimit) {
        contents.state = State::TooLarge;
    }
    // Up to one byte past the limit, in case the file grows meanwhile.
    while (contents.state == State::Read) {
        char chunk[8192];
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            contents.state = State::Unreadable;
            contents.code = errno;
        } else if (got == 0) {
            break;
        } else {
            contents.bytes.append(chunk, static_cast<std::size_t>(got));
            if (contents.bytes.size() > kSettingsFileLimit)
                contents.state = State::TooLarge;
        }
    }
    ::close(fd);
    if (contents.state != State::Read)
        contents.bytes.clear();
    return contents;
}

} // namespace velto
