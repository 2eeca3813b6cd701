#include "fileio/ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fileio/FileAttributes.h"
#include "fileio/PendingTemporary.h"

namespace velto::fileio {
namespace {

// Linux's own bound on the links followed in one lookup.
constexpr int kMaxSymbolicLinks = 40;
constexpr std::size_t kCopyChunk = std::size_t{1} << 20;

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : m_fd(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return m_fd; }
    void Reset(int fd) {
        Close();
        m_fd = fd;
    }
    // Returns 0 or the errno of close(2), which may be the first report of a failed write.
    int Close() {
        const int fd = m_fd;
        m_fd = -1;
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }

private:
    int m_fd;
};

// The file a path finally names once its symbolic links are followed, and what
// lstat said of it.
struct Target {
    std::string folder;
    std::string name;
    bool exists = false;
    struct stat info {};

    std::string path() const { return folder + "/" + name; }
};

void splitPath(const std::string& path, std::string& folder, std::string& name) {
    const std::size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? std::string(".") : path.substr(0, std::max<std::size_t>(slash, 1));
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

int resolve(const std::string& path, Target& target) {
    std::string current = path;
    for (int links = 0; links <= kMaxSymbolicLinks; ++links) {
        splitPath(current, target.folder, target.name);
        if (::lstat(current.c_str(), &target.info) != 0) {
            if (errno != ENOENT)
                return errno;
            target.exists = false; // a new file, or the missing target of a link: created
            return 0;
        }
        if (!S_ISLNK(target.info.st_mode)) {
            target.exists = true;
            return 0;
        }
        std::vector<char> link(PATH_MAX);
        const ssize_t size = ::readlink(current.c_str(), link.data(), link.size());
        if (size < 0)
            return errno;
        if (static_cast<std::size_t>(size) >= link.size())
            return ENAMETOOLONG;
        const std::string next(link.data(), static_cast<std::size_t>(size));
        current = next.front() == '/' ? next : target.folder + "/" + next;
    }
    return ELOOP;
}

int writeAll(int fd, const unsigned char* data, std::size_t size, off_t offset = -1) {
    while (size > 0) {
        const std::size_t chunk = std::min<std::size_t>(size, std::size_t{1} << 30);
        const ssize_t put = offset < 0 ? ::write(fd, data, chunk) : ::pwrite(fd, data, chunk, offset);
        if (put < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        data += put;
        size -= static_cast<std::size_t>(put);
        if (offset >= 0)
            offset += put;
    }
    return 0;
}

// Copies the whole of `from` over the start of `to` and cuts `to` to that size.
int copyContents(int from, int to) {
    std::vector<unsigned char> buffer(kCopyChunk);
    off_t at = 0;
    for (;;) {
        const ssize_t got = ::pread(from, buffer.data(), buffer.size(), at);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            break;
        if (const int code = writeAll(to, buffer.data(), static_cast<std::size_t>(got), at))
            return code;
        at += got;
    }
    return ::ftruncate(to, at) == 0 ? 0 : errno;
}

int syncedOrErrno(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

// The folder, open for the *at calls and, where its permissions let it be read,
// for fsync.
int openFolder(const std::string& folder, Descriptor& out, bool& syncable) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    syncable = fd >= 0;
    if (fd < 0 && errno == EACCES)
        fd = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    out.Reset(fd);
    return 0;
}

// The rename and the removal of a backup are durable only once the folder is synced.
// Its failure cannot undo what is done, so it is not reported.
void syncFolder(int dirFd, bool syncable) {
    if (syncable)
        ::fsync(dirFd);
}

// Holds back the signals that end a program at a person's request, while a file is
// overwritten in place: their handlers then find a complete file (old or new).
class TerminationSignalsHeld {
public:
    TerminationSignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP})
            sigaddset(&held, signal);
        pthread_sigmask(SIG_BLOCK, &held, &m_previous);
    }
    ~TerminationSignalsHeld() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
    TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
    TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;

private:
    sigset_t m_previous;
};

bool fail(ReplaceError& error, int code) {
    error.code = code;
    return false;
}

class Replacement {
public:
    Replacement(const Target& target, int dirFd, bool syncable)
        : m_target(target), m_dirFd(dirFd), m_syncable(syncable) {}

    // Outcome of a replacement by rename that found it cannot keep the owner but can
    // write the file in place.
    static constexpr int kUseInPlace = -1;

    int ByRename(const unsigned char* data, std::size_t size);
    bool InPlace(const unsigned char* data, std::size_t size, ReplaceError& error);
    // The new file beside the target, complete but not yet renamed (synced when `sync`).
    // Returns 0, an errno or kUseInPlace; on failure no temporary file is left.
    int Prepare(const unsigned char* data, std::size_t size, bool sync, TemporaryName& name);

private:
    int keepOwner(int fd, mode_t& mode);
    int keepAttributesAndMode(int fd, mode_t mode);
    void removeTemporary(const TemporaryName& name) {
        ::unlinkat(m_dirFd, name.text, 0);
        DisarmPendingTemporary();
    }

    const Target& m_target;
    int m_dirFd;
    bool m_syncable;
};

// Gives the new file the old one's owner, before any byte is written. Returns 0, an
// errno, or kUseInPlace; clears the set-ID bits of `mode` where the owner differs.
int Replacement::keepOwner(int fd, mode_t& mode) {
    const struct stat& old = m_target.info;
    struct stat made {};
    if (::fstat(fd, &made) != 0)
        return errno;
    if ((made.st_uid == old.st_uid && made.st_gid == old.st_gid) || ::fchown(fd, old.st_uid, old.st_gid) == 0)
        return 0;
    if (errno != EPERM && errno != EINVAL)
        return errno;
    // A file of another owner. In place it keeps its owner; where it cannot be
    // written, the new file is the process's own and must not carry the set-ID bits
    // onto that owner.
    const int probe = ::open(m_target.path().c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (probe >= 0) {
        ::close(probe);
        return kUseInPlace;
    }
    mode &= ~(S_ISUID | S_ISGID);
    return 0;
}

// The attributes and the mode, after the bytes: a write by a process without the
// privilege clears the set-ID bits. The attributes come first, since an ACL sets the
// group bits that the mode then sets back to the old file's (its ACL mask).
int Replacement::keepAttributesAndMode(int fd, mode_t mode) {
    if (const int code = CopyFileAttributes(m_target.path(), fd))
        return code;
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

int Replacement::Prepare(const unsigned char* data, std::size_t size, bool sync, TemporaryName& name) {
    // A new file gets what open(2) gives: the umask and the folder's default ACL.
    Descriptor fd(CreateTemporaryFile(m_dirFd, m_target.exists ? 0600 : 0666, name));
    if (fd.get() < 0)
        return errno;
    if (sync)
        ArmPendingTemporary(m_dirFd, name);
    mode_t mode = m_target.info.st_mode & 07777;
    int code = m_target.exists ? keepOwner(fd.get(), mode) : 0;
    if (code == 0)
        code = writeAll(fd.get(), data, size);
    if (code == 0 && m_target.exists)
        code = keepAttributesAndMode(fd.get(), mode);
    if (code == 0 && sync)
        code = syncedOrErrno(fd.get());
    if (const int closed = fd.Close(); code == 0)
        code = closed;
    if (code != 0)
        removeTemporary(name);
    return code;
}

int Replacement::ByRename(const unsigned char* data, std::size_t size) {
    TemporaryName name;
    if (const int code = Prepare(data, size, true, name))
        return code;
    if (::renameat(m_dirFd, name.text, m_dirFd, m_target.name.c_str()) != 0) {
        const int code = errno;
        removeTemporary(name);
        return code;
    }
    DisarmPendingTemporary();
    syncFolder(m_dirFd, m_syncable);
    return 0;
}

bool Replacement::InPlace(const unsigned char* data, std::size_t size, ReplaceError& error) {
    Descriptor file(::open(m_target.path().c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0)
        return fail(error, errno);

    // The old bytes first go to a synced copy beside the file, so that a failure of
    // the write below can put them back, and a crash leaves them on disk.
    TemporaryName name;
    Descriptor backup(CreateTemporaryFile(m_dirFd, 0600, name));
    if (backup.get() < 0)
        return fail(error, errno);
    ArmPendingTemporary(m_dirFd, name);
    int code = copyContents(file.get(), backup.get());
    if (code == 0)
        code = syncedOrErrno(backup.get());
    if (code != 0) {
        removeTemporary(name);
        return fail(error, code);
    }
    syncFolder(m_dirFd, m_syncable);

    {
        // From here until the file is whole again, the backup holds the only copy of
        // the old bytes: no signal may remove it.
        DisarmPendingTemporary();
        TerminationSignalsHeld held;
        code = writeAll(file.get(), data, size, 0);
        if (code == 0 && ::ftruncate(file.get(), static_cast<off_t>(size)) != 0)
            code = errno;
        if (code == 0)
            code = syncedOrErrno(file.get());
        if (code != 0 && (copyContents(backup.get(), file.get()) != 0 || ::fsync(file.get()) != 0)) {
            error.keptBackup = m_target.folder + "/" + name.text;
            return fail(error, code);
        }
        ArmPendingTemporary(m_dirFd, name); // the file is whole: the backup may go
    }
    removeTemporary(name);
    syncFolder(m_dirFd, m_syncable);
    return code == 0 || fail(error, code);
}

// A FIFO or a device: written as it stands, neither replaced nor synced.
bool writeInto(const Target& target, const unsigned char* data, std::size_t size, ReplaceError& error) {
    Descriptor fd(::open(target.path().c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (fd.get() < 0)
        return fail(error, errno);
    int code = writeAll(fd.get(), data, size);
    if (const int closed = fd.Close(); code == 0)
        code = closed;
    return code == 0 || fail(error, code);
}

// What ReplaceFile does up to the rename: the target resolved, refused when it is
// no regular file. Returns false with error set, or true with `folder` open.
bool openTarget(const std::string& path, Target& target, Descriptor& folder, bool& syncable, ReplaceError& error) {
    if (const int code = resolve(path, target))
        return fail(error, code);
    if (target.exists && S_ISDIR(target.info.st_mode))
        return fail(error, EISDIR);
    if (target.exists && !S_ISREG(target.info.st_mode)) {
        error.notRegularFile = true;
        return false;
    }
    if (const int code = openFolder(target.folder, folder, syncable))
        return fail(error, code);
    return true;
}

} // namespace

struct ReplaceBatch::Pending {
    std::size_t index;
    std::string folder;
    std::string name;
    TemporaryName temporary;
};

ReplaceBatch::ReplaceBatch() = default;

ReplaceBatch::~ReplaceBatch() {
    for (const Pending& p : m_pending)
        ::unlink((p.folder + "/" + p.temporary.text).c_str());
}

bool ReplaceBatch::Add(std::size_t index, const std::string& path, const void* data, std::size_t size,
                       ReplaceError& error) {
    error = ReplaceError();
    const auto* bytes = static_cast<const unsigned char*>(data);
    Target target;
    Descriptor folder;
    bool syncable = false;
    if (!openTarget(path, target, folder, syncable, error))
        return false;
    Replacement replacement(target, folder.get(), syncable);
    if (target.exists && target.info.st_nlink > 1)
        return replacement.InPlace(bytes, size, error);
    Pending pending{index, target.folder, target.name, {}};
    const int code = replacement.Prepare(bytes, size, false, pending.temporary);
    if (code == Replacement::kUseInPlace)
        return replacement.InPlace(bytes, size, error);
    if (code != 0)
        return fail(error, code);
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_pending.push_back(std::move(pending));
    return true;
}

void ReplaceBatch::Commit(const std::function<void(std::size_t index, const ReplaceError* error)>& done) {
    std::vector<Pending> pending;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        pending.swap(m_pending);
    }
    // Every new file's bytes on disk before any old file changes: one sync of each file
    // system the new files are on.
    std::vector<std::string> seen;
    std::vector<dev_t> synced;
    for (const Pending& p : pending) {
        if (std::find(seen.begin(), seen.end(), p.folder) != seen.end())
            continue;
        seen.push_back(p.folder);
        struct stat st {};
        const std::string temporary = p.folder + "/" + p.temporary.text;
        if (::stat(temporary.c_str(), &st) != 0 || std::find(synced.begin(), synced.end(), st.st_dev) != synced.end())
            continue;
        synced.push_back(st.st_dev);
        Descriptor fd(::open(temporary.c_str(), O_RDONLY | O_CLOEXEC));
        if (fd.get() >= 0)
            ::syncfs(fd.get());
    }
    std::vector<std::string> folders;
    for (const Pending& p : pending) {
        const std::string temporary = p.folder + "/" + p.temporary.text;
        if (::rename(temporary.c_str(), (p.folder + "/" + p.name).c_str()) != 0) {
            ReplaceError error;
            error.code = errno;
            ::unlink(temporary.c_str());
            done(p.index, &error);
            continue;
        }
        if (std::find(folders.begin(), folders.end(), p.folder) == folders.end())
            folders.push_back(p.folder);
        done(p.index, nullptr);
    }
    // The renames are durable once each folder is synced.
    for (const std::string& folder : folders) {
        Descriptor fd;
        bool syncable = false;
        if (openFolder(folder, fd, syncable) == 0)
            syncFolder(fd.get(), syncable);
    }
}

bool ReplaceFile(const std::string& path, const void* data, std::size_t size, SpecialTarget special,
                 ReplaceError& error) {
    error = ReplaceError();
    const auto* bytes = static_cast<const unsigned char*>(data);
    Target target;
    if (const int code = resolve(path, target))
        return fail(error, code);
    if (target.exists && S_ISDIR(target.info.st_mode))
        return fail(error, EISDIR);
    if (target.exists && !S_ISREG(target.info.st_mode)) {
        if (special == SpecialTarget::Refuse) {
            error.notRegularFile = true;
            return false;
        }
        return writeInto(target, bytes, size, error);
    }

    Descriptor folder;
    bool syncable = false;
    if (const int code = openFolder(target.folder, folder, syncable))
        return fail(error, code);
    Replacement replacement(target, folder.get(), syncable);
    // Another name of the file would keep the old bytes after a rename.
    if (target.exists && target.info.st_nlink > 1)
        return replacement.InPlace(bytes, size, error);
    const int code = replacement.ByRename(bytes, size);
    if (code == Replacement::kUseInPlace)
        return replacement.InPlace(bytes, size, error);
    return code == 0 || fail(error, code);
}

} // namespace velto::fileio
