#include "fileio/ReplaceFile.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include "fileio/FileAttributes.h"
#include "fileio/PendingTemporary.h"
#include "fileio/TerminationSignals.h"

namespace velto::fileio {
namespace {

// Linux's own bound on the links followed in one lookup.
constexpr int kMaxSymbolicLinks = 40;
constexpr std::size_t kCopyChunk = std::size_t{1} << 20;
// How often a replacement starts again from the check when its target was swapped
// under it, before it gives up.
constexpr int kAttempts = 8;

// What the steps below return beside 0 and an errno.
constexpr int kUseInPlace = -1; // the owner cannot be kept, but the file can be written in place
constexpr int kTargetChanged = -2; // the file opened is not the one checked: start again
constexpr int kFailedAsSet = -3; // the error's own fields say why (refusedLink, notRegularFile)
constexpr int kAbandoned = -4; // the writer of the new contents gave up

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
    int Release() { return std::exchange(m_fd, -1); }
    // Returns 0 or the errno of close(2), which may be the first report of a failed write.
    int Close() {
        const int fd = m_fd;
        m_fd = -1;
        return fd >= 0 && ::close(fd) != 0 ? errno : 0;
    }

private:
    int m_fd;
};

// The file a path finally names once its symbolic links are followed, what lstat
// said of it, and its folder, open.
struct Target {
    std::string folder;
    std::string name;
    bool exists = false;
    struct stat info {};
    Descriptor dir;
    bool syncable = false; // the folder could be opened for reading, so fsync takes it

    std::string path() const { return folder + "/" + name; }
};

void splitPath(const std::string& path, std::string& folder, std::string& name) {
    const std::size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? std::string(".") : path.substr(0, std::max<std::size_t>(slash, 1));
    name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (name.empty())
        name.push_back('.'); // "folder/": the folder itself
}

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

// The kernel's rule for links in a shared folder (protected_symlinks), kept here
// since the links are followed in this process: in a sticky folder that anyone may
// write to, a link planted by another user is not followed.
bool mayFollow(const struct stat& folder, const struct stat& link) {
    const bool shared = (folder.st_mode & S_ISVTX) != 0 && (folder.st_mode & S_IWOTH) != 0;
    return !shared || link.st_uid == folder.st_uid || link.st_uid == ::geteuid();
}

// Follows the links of `path` to the file it names, each step through the open
// folder. Returns 0, an errno, or kFailedAsSet with error.refusedLink.
int resolve(const std::string& path, Target& target, ReplaceError& error) {
    std::string current = path;
    for (int links = 0; links <= kMaxSymbolicLinks; ++links) {
        splitPath(current, target.folder, target.name);
        if (const int code = openFolder(target.folder, target.dir, target.syncable))
            return code;
        const int dir = target.dir.get();
        if (::fstatat(dir, target.name.c_str(), &target.info, AT_SYMLINK_NOFOLLOW) != 0) {
            if (errno != ENOENT)
                return errno;
            target.exists = false; // a new file, or the missing target of a link: created
            return 0;
        }
        if (!S_ISLNK(target.info.st_mode)) {
            target.exists = true;
            return 0;
        }
        struct stat folder {};
        if (::fstat(dir, &folder) != 0)
            return errno;
        if (!mayFollow(folder, target.info)) {
            error.refusedLink = current;
            return kFailedAsSet;
        }
        std::vector<char> link(PATH_MAX);
        const ssize_t size = ::readlinkat(dir, target.name.c_str(), link.data(), link.size());
        if (size < 0)
            return errno;
        if (static_cast<std::size_t>(size) >= link.size())
            return ENAMETOOLONG;
        const std::string next(link.data(), static_cast<std::size_t>(size));
        current = next.front() == '/' ? next : target.folder + "/" + next;
    }
    return ELOOP;
}

// Opens the target through its folder without following a link, and makes sure it
// is the file that resolve saw. Returns 0, an errno or kTargetChanged.
int openChecked(const Target& target, int flags, Descriptor& out) {
    const int fd = ::openat(target.dir.get(), target.name.c_str(), flags | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP || errno == ENOENT ? kTargetChanged : errno;
    out.Reset(fd);
    struct stat opened {};
    if (::fstat(fd, &opened) != 0)
        return errno;
    return opened.st_dev == target.info.st_dev && opened.st_ino == target.info.st_ino ? 0 : kTargetChanged;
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

// Runs the writer into fd, from `offset` on (-1: where the descriptor stands). Returns
// 0, the errno of a write that failed, or kAbandoned; `written` is how many bytes went.
int writeContents(int fd, const ContentWriter& write, off_t offset, std::size_t& written) {
    int code = 0;
    written = 0;
    const ContentSink sink = [&](const void* data, std::size_t size) {
        if (code == 0)
            code = writeAll(fd, static_cast<const unsigned char*>(data), size,
                            offset < 0 ? -1 : offset + static_cast<off_t>(written));
        if (code == 0)
            written += size;
        return code == 0;
    };
    const bool complete = write(sink);
    return code != 0 ? code : complete ? 0 : kAbandoned;
}

// The writer of a whole buffer.
ContentWriter bytesWriter(const void* data, std::size_t size) {
    return [data, size](const ContentSink& sink) { return sink(data, size); };
}

// The writer of what the file open as fd holds, from its start.
ContentWriter contentsOf(int fd) {
    return [fd](const ContentSink& sink) {
        std::vector<unsigned char> buffer(kCopyChunk);
        for (off_t at = 0;;) {
            const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), at);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return got == 0;
            if (!sink(buffer.data(), static_cast<std::size_t>(got)))
                return false;
            at += got;
        }
    };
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
        const sigset_t held = TerminationSignalSet();
        pthread_sigmask(SIG_BLOCK, &held, &m_previous);
    }
    ~TerminationSignalsHeld() { pthread_sigmask(SIG_SETMASK, &m_previous, nullptr); }
    TerminationSignalsHeld(const TerminationSignalsHeld&) = delete;
    TerminationSignalsHeld& operator=(const TerminationSignalsHeld&) = delete;

private:
    sigset_t m_previous;
};

// The new file of a replacement: unnamed until Name where the file system allows it.
struct NewFile {
    Descriptor fd;
    bool named = false;
    TemporaryName name;
};

class Replacement {
public:
    Replacement(const Target& target, ReplaceError& error) : m_target(target), m_error(error) {}

    // Each returns 0, an errno, kTargetChanged or (ByRename, Prepare) kUseInPlace.
    int ByRename(const ContentWriter& write);
    // `staged`: the writer may read the file it replaces (a conversion of the file
    // itself), so its bytes go to a file without a name first.
    int InPlace(const ContentWriter& write, bool staged);
    // The new file in the target's folder, complete but not yet renamed (synced when
    // `sync`). On failure nothing is left of it.
    int Prepare(const ContentWriter& write, bool sync, NewFile& file);
    // Gives the new file its temporary name (made a pending one for the signal handlers
    // when `pending`) and closes it.
    int Name(NewFile& file, bool pending);

private:
    int keepOwner(int fd, mode_t& mode);
    int keepAttributesAndMode(int fd, mode_t mode);
    void discard(NewFile& file) {
        if (file.named)
            removeTemporary(file.name);
        file.fd.Close();
    }
    // Returns 0, or the errno of a removal that failed, with the file named in the error.
    int removeTemporary(const TemporaryName& name) {
        const int code = ::unlinkat(m_target.dir.get(), name.text, 0) == 0 ? 0 : errno;
        DisarmPendingTemporary();
        if (code != 0)
            m_error.leftBehind = m_target.folder + "/" + name.text;
        return code;
    }

    const Target& m_target;
    ReplaceError& m_error;
};

// Gives the new file the old one's owner, before any byte is written. Returns 0, an
// errno, kTargetChanged or kUseInPlace; clears the set-ID bits of `mode` where the
// owner differs.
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
    // onto that owner. Only a refusal says that it cannot be written: any other
    // failure of the probe fails the save rather than change the file's owner.
    Descriptor probe;
    const int code = openChecked(m_target, O_WRONLY, probe);
    if (code == 0)
        return kUseInPlace;
    if (code != EACCES && code != EPERM)
        return code;
    mode &= ~(S_ISUID | S_ISGID);
    return 0;
}

// The attributes and the mode, after the bytes: a write by a process without the
// privilege clears the set-ID bits. The attributes come first, since an ACL sets the
// group bits that the mode then sets back to the old file's (its ACL mask).
int Replacement::keepAttributesAndMode(int fd, mode_t mode) {
    Descriptor old;
    if (const int code = openChecked(m_target, O_PATH, old))
        return code;
    if (const int code = CopyFileAttributes(old.get(), fd))
        return code;
    return ::fchmod(fd, mode) == 0 ? 0 : errno;
}

int Replacement::Prepare(const ContentWriter& write, bool sync, NewFile& file) {
    const int dir = m_target.dir.get();
    // A new file gets what open(2) gives: the umask and the folder's default ACL.
    const mode_t created = m_target.exists ? 0600 : 0666;
    int fd = CreateUnnamedFile(dir, created);
    if (fd < 0 && errno == EOPNOTSUPP) {
        fd = CreateTemporaryFile(dir, created, file.name);
        file.named = fd >= 0;
        if (file.named && sync)
            ArmPendingTemporary(dir, file.name);
    }
    if (fd < 0)
        return errno;
    file.fd.Reset(fd);
    mode_t mode = m_target.info.st_mode & 07777;
    int code = m_target.exists ? keepOwner(fd, mode) : 0;
    std::size_t written = 0;
    if (code == 0)
        code = writeContents(fd, write, -1, written);
    if (code == 0 && m_target.exists)
        code = keepAttributesAndMode(fd, mode);
    if (code == 0 && sync)
        code = syncedOrErrno(fd);
    if (code != 0)
        discard(file);
    return code;
}

int Replacement::Name(NewFile& file, bool pending) {
    if (file.named) {
        // A named file is closed before its rename: a failed write may show only there.
        if (const int code = file.fd.Close()) {
            removeTemporary(file.name);
            return code;
        }
        return 0;
    }
    // An unnamed one stays open, so that nothing comes between its name and its rename.
    if (const int code = NameUnnamedFile(file.fd.get(), m_target.dir.get(), file.name))
        return code;
    file.named = true;
    if (pending)
        ArmPendingTemporary(m_target.dir.get(), file.name);
    return 0;
}

int Replacement::ByRename(const ContentWriter& write) {
    NewFile file;
    if (const int code = Prepare(write, true, file))
        return code;
    if (const int code = Name(file, true))
        return code;
    const int dir = m_target.dir.get();
    if (::renameat(dir, file.name.text, dir, m_target.name.c_str()) != 0) {
        const int code = errno;
        removeTemporary(file.name);
        return code;
    }
    DisarmPendingTemporary();
    syncFolder(dir, m_target.syncable);
    return 0;
}

int Replacement::InPlace(const ContentWriter& write, bool staged) {
    const int dir = m_target.dir.get();
    if (staged) {
        Descriptor copy(CreateUnnamedFile(dir, 0600));
        TemporaryName name;
        if (copy.get() < 0 && errno == EOPNOTSUPP) {
            // Named only for the moment between its creation and its removal.
            copy.Reset(CreateTemporaryFile(dir, 0600, name));
            if (copy.get() >= 0 && ::unlinkat(dir, name.text, 0) != 0) {
                m_error.leftBehind = m_target.folder + "/" + name.text;
                return errno;
            }
        }
        if (copy.get() < 0)
            return errno;
        std::size_t size = 0;
        if (const int code = writeContents(copy.get(), write, 0, size))
            return code;
        return InPlace(contentsOf(copy.get()), false);
    }
    Descriptor file;
    if (const int code = openChecked(m_target, O_RDWR, file))
        return code;

    // The old bytes first go to a synced copy beside the file, so that a failure of
    // the write below can put them back, and a crash leaves them on disk.
    TemporaryName name;
    Descriptor backup(CreateTemporaryFile(dir, 0600, name));
    if (backup.get() < 0)
        return errno;
    ArmPendingTemporary(dir, name);
    int code = copyContents(file.get(), backup.get());
    if (code == 0)
        code = syncedOrErrno(backup.get());
    if (code != 0) {
        removeTemporary(name);
        return code;
    }
    syncFolder(dir, m_target.syncable);

    {
        // From here until the file is whole again, the backup holds the only copy of
        // the old bytes: no signal may remove it.
        DisarmPendingTemporary();
        TerminationSignalsHeld held;
        std::size_t size = 0;
        code = writeContents(file.get(), write, 0, size);
        if (code == 0 && ::ftruncate(file.get(), static_cast<off_t>(size)) != 0)
            code = errno;
        if (code == 0)
            code = syncedOrErrno(file.get());
        if (code != 0 && (copyContents(backup.get(), file.get()) != 0 || ::fsync(file.get()) != 0)) {
            m_error.keptBackup = m_target.folder + "/" + name.text;
            return code;
        }
        ArmPendingTemporary(dir, name); // the file is whole: the backup may go
    }
    if (const int removed = removeTemporary(name); removed != 0 && code == 0) {
        m_error.written = true;
        return removed;
    }
    syncFolder(dir, m_target.syncable);
    return code;
}

// A FIFO or a device: written as it stands, neither replaced nor synced.
int writeInto(const Target& target, const ContentWriter& write) {
    Descriptor fd;
    if (const int code = openChecked(target, O_WRONLY, fd))
        return code;
    std::size_t written = 0;
    const int code = writeContents(fd.get(), write, -1, written);
    const int closed = fd.Close();
    return code != 0 ? code : closed;
}

// The target resolved and checked: refused when it is no regular file (kFailedAsSet).
int checkTarget(const std::string& path, Target& target, ReplaceError& error) {
    if (const int code = resolve(path, target, error))
        return code;
    if (target.exists && S_ISDIR(target.info.st_mode))
        return EISDIR;
    if (target.exists && !S_ISREG(target.info.st_mode)) {
        error.notRegularFile = true;
        return kFailedAsSet;
    }
    return 0;
}

// Runs `attempt` (which returns 0, an errno, kFailedAsSet or kTargetChanged) again
// from the check while its target is swapped under it, a bounded number of times.
template <typename Attempt>
bool withRetries(ReplaceError& error, const Attempt& attempt) {
    for (int k = 0; k < kAttempts; ++k) {
        error = ReplaceError();
        const int code = attempt();
        if (code == kTargetChanged)
            continue;
        error.abandoned = code == kAbandoned;
        error.code = code == kFailedAsSet || code == kAbandoned ? 0 : code;
        return code == 0;
    }
    error = ReplaceError();
    error.code = EAGAIN;
    return false;
}

} // namespace

struct ReplaceBatch::Pending {
    std::size_t index;
    std::string folder;
    std::string name;
    int fd = -1; // the new file while it waits unnamed, else -1 and it is named `temporary`
    TemporaryName temporary;
};

ReplaceBatch::ReplaceBatch(std::size_t unnamedFiles) : m_unnamedLeft(unnamedFiles) {}

ReplaceBatch::~ReplaceBatch() {
    for (const Pending& p : m_pending) {
        if (p.fd >= 0)
            ::close(p.fd); // an unnamed file goes with its descriptor
        else
            ::unlink((p.folder + "/" + p.temporary.text).c_str());
    }
}

// The batch's Add, whose writer may read its target when `staged` (see InPlace).
bool ReplaceBatch::add(std::size_t index, const std::string& path, const ContentWriter& write, bool staged,
                       ReplaceError& error) {
    return withRetries(error, [&] {
        Target target;
        if (const int code = checkTarget(path, target, error))
            return code;
        Replacement replacement(target, error);
        if (target.exists && target.info.st_nlink > 1)
            return replacement.InPlace(write, staged);
        NewFile file;
        const int code = replacement.Prepare(write, false, file);
        if (code == kUseInPlace)
            return replacement.InPlace(write, staged);
        if (code != 0)
            return code;
        Pending pending{index, target.folder, target.name, -1, {}};
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            if (!file.named && m_unnamedLeft > 0) {
                --m_unnamedLeft;
                pending.fd = file.fd.Release();
            }
        }
        if (pending.fd < 0) {
            if (const int named = replacement.Name(file, false))
                return named;
            pending.temporary = file.name;
        }
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_pending.push_back(std::move(pending));
        return 0;
    });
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
        Descriptor opened;
        int fd = p.fd;
        if (fd < 0) {
            if (std::find(seen.begin(), seen.end(), p.folder) != seen.end())
                continue;
            seen.push_back(p.folder);
            opened.Reset(::open((p.folder + "/" + p.temporary.text).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
            fd = opened.get();
        }
        struct stat st {};
        if (fd < 0 || ::fstat(fd, &st) != 0 || std::find(synced.begin(), synced.end(), st.st_dev) != synced.end())
            continue;
        synced.push_back(st.st_dev);
        ::syncfs(fd);
    }
    // Each new file is named just before its rename, in its folder kept open while
    // the files of one folder follow each other.
    std::vector<std::string> folders;
    Descriptor dir;
    std::string dirPath;
    bool syncable = false;
    for (Pending& p : pending) {
        ReplaceError error;
        Descriptor file(std::exchange(p.fd, -1));
        if (dirPath != p.folder) {
            dirPath.clear();
            error.code = openFolder(p.folder, dir, syncable);
            if (error.code == 0)
                dirPath = p.folder;
        }
        if (error.code == 0 && file.get() >= 0)
            error.code = NameUnnamedFile(file.get(), dir.get(), p.temporary);
        if (error.code != 0) {
            done(p.index, &error); // an unnamed file goes with its descriptor
            continue;
        }
        ArmPendingTemporary(dir.get(), p.temporary);
        const int renamed = ::renameat(dir.get(), p.temporary.text, dir.get(), p.name.c_str());
        file.Close();
        if (renamed != 0) {
            error.code = errno;
            if (::unlinkat(dir.get(), p.temporary.text, 0) != 0)
                error.leftBehind = p.folder + "/" + p.temporary.text;
            DisarmPendingTemporary();
            done(p.index, &error);
            continue;
        }
        DisarmPendingTemporary();
        if (std::find(folders.begin(), folders.end(), p.folder) == folders.end())
            folders.push_back(p.folder);
        done(p.index, nullptr);
    }
    // The renames are durable once each folder is synced.
    for (const std::string& folder : folders) {
        Descriptor fd;
        if (openFolder(folder, fd, syncable) == 0)
            syncFolder(fd.get(), syncable);
    }
}

bool ReplaceBatch::Add(std::size_t index, const std::string& path, const void* data, std::size_t size,
                       ReplaceError& error) {
    return add(index, path, bytesWriter(data, size), false, error);
}

bool ReplaceBatch::Add(std::size_t index, const std::string& path, const ContentWriter& write, ReplaceError& error) {
    return add(index, path, write, true, error);
}

namespace {

bool replace(const std::string& path, const ContentWriter& write, bool staged, SpecialTarget special,
             ReplaceError& error) {
    return withRetries(error, [&] {
        Target target;
        const int code = checkTarget(path, target, error);
        if (error.notRegularFile && special == SpecialTarget::WriteInto) {
            error.notRegularFile = false;
            return writeInto(target, write);
        }
        if (code != 0)
            return code;
        Replacement replacement(target, error);
        // Another name of the file would keep the old bytes after a rename.
        if (target.exists && target.info.st_nlink > 1)
            return replacement.InPlace(write, staged);
        const int renamed = replacement.ByRename(write);
        return renamed == kUseInPlace ? replacement.InPlace(write, staged) : renamed;
    });
}

} // namespace

bool ReplaceFile(const std::string& path, const void* data, std::size_t size, SpecialTarget special,
                 ReplaceError& error) {
    return replace(path, bytesWriter(data, size), false, special, error);
}

bool ReplaceFile(const std::string& path, const ContentWriter& write, SpecialTarget special, ReplaceError& error,
                 bool readsTarget) {
    return replace(path, write, readsTarget, special, error);
}

} // namespace velto::fileio
