#pragma once
// Replacing a file's contents so that a failure at any moment leaves the old file
// or the new one, never a mixture, and the file keeps everything but its bytes: its
// name and its links, owner, group, mode, ACL and extended attributes.
//
// The new bytes go to a new file in the target's folder, are synced, take over the
// old file's owner, attributes and mode and are renamed over it; the folder is then
// synced. On POSIX the new file has no name until just before the rename (where the
// file system allows it), so a crash while it is written leaves nothing behind. A
// symbolic link is followed, so the link stays and its target changes; in a folder
// that anyone may write to and that is sticky (the system's temporary folder), only a
// link of the folder's owner or of the process's own user is followed, as the kernel
// does for an open. A file with several hard links, or one whose owner the process
// cannot give a new file, is overwritten in place instead, after a synced backup copy
// beside it that puts the old bytes back if the write fails. A file that is neither
// writable in place nor can keep its owner is replaced by one of the process's own
// without the set-user-ID and set-group-ID bits.
//
// Every open of the target goes through its folder without following a link, and
// must find the file that was checked; a file swapped meanwhile (by another user)
// starts the replacement again from the check, a few times, and then fails with EAGAIN.
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#ifdef _WIN32
// windows.h names its own ReplaceFile (ReplaceFileW) by a macro, which would rename
// every call of ours in a file that includes it, before or after this header.
#include <windows.h>
#undef ReplaceFile
#endif

namespace velto::fileio {

// What becomes of a target that exists and is not a regular file (a FIFO, a device,
// a socket). It is never replaced by a regular file.
enum class SpecialTarget {
    Refuse, // the call fails with ReplaceError::notRegularFile set
    WriteInto, // the bytes are written into it as a shell's `> target` would
};

struct ReplaceError {
    int code = 0; // errno of the step that failed, 0 with notRegularFile
    bool notRegularFile = false; // Refuse met a FIFO, a device or a socket
    std::string keptBackup; // set when the old bytes could not be put back: they are in this file
    std::string refusedLink; // a symbolic link not followed (see above); code is 0
    std::string leftBehind; // a backup or temporary file that could not be removed
    bool written = false; // with leftBehind: the new bytes are in place, only the removal failed (code)
    bool abandoned = false; // the writer of a streamed replacement gave up; its reason is its caller's (code is 0)

    // The system's reason (strerror), in the language of the C locale, the link not
    // followed, where the old bytes are when keptBackup is set and the file left behind.
    std::string Reason() const;
};

// Replaces the contents of the file at `path` (created when absent) with `size` bytes.
// The path is in the system's encoding of file names on POSIX and in UTF-8 on Windows.
// On failure returns false, the old file as it was (see keptBackup for the one
// exception) and no temporary file left, except the one leftBehind names: a file that
// could not be removed makes the call fail even when the new bytes are in place.
bool ReplaceFile(const std::string& path, const void* data, std::size_t size, SpecialTarget special,
                 ReplaceError& error);

// Where a streamed replacement's bytes go: each call writes the next `size` bytes of
// the new contents; false once a write failed (the replacement then fails with its error).
using ContentSink = std::function<bool(const void* data, std::size_t size)>;
// Writes the whole of the new contents into the sink, in as many calls as it likes, and
// returns true; false abandons the replacement (ReplaceError::abandoned). It writes from
// the start each time it is called: a replacement whose target is swapped under it
// starts again.
using ContentWriter = std::function<bool(const ContentSink& sink)>;

// The same replacement with the new contents made while they are written, so that they
// need never be whole in memory. A failure, the writer's own among them, leaves the
// old file and no temporary file, as above. The writer may read the file it replaces
// (a conversion of the file into itself) unless `readsTarget` is false: where that
// file is overwritten in place, the new contents are then made in a file without a
// name first.
bool ReplaceFile(const std::string& path, const ContentWriter& write, SpecialTarget special, ReplaceError& error,
                 bool readsTarget = true);

// Many files replaced with a few syncs instead of two for each: every new file is
// written beside its target, then (Commit) the file systems are synced once, each new
// file is renamed over its target and each folder is synced once. ReplaceFile's
// guarantee holds for every file: the new bytes are on disk before the old file
// changes. A target that must be overwritten in place (hard links, an owner that
// cannot be kept) is replaced at once by ReplaceFile's own way; a target that is not
// a regular file is refused. Add may be called from several threads.
//
// Up to `unnamedFiles` new files wait for the commit without a name, each an open
// descriptor, so that a crash before the commit leaves nothing; the files after them
// are named when they are complete.
class ReplaceBatch {
public:
    explicit ReplaceBatch(std::size_t unnamedFiles = 64);
    ~ReplaceBatch(); // removes the new files that Commit did not rename
    ReplaceBatch(const ReplaceBatch&) = delete;
    ReplaceBatch& operator=(const ReplaceBatch&) = delete;

    // Prepares the replacement of `path`, known to the caller as `index`. Returns
    // false with error set when it cannot; the old file is then as it was.
    bool Add(std::size_t index, const std::string& path, const void* data, std::size_t size, ReplaceError& error);
    bool Add(std::size_t index, const std::string& path, const ContentWriter& write, ReplaceError& error);
    // Syncs and renames; `done` hears of each file prepared, with the error when its
    // rename failed (the old file is then as it was) or null.
    void Commit(const std::function<void(std::size_t index, const ReplaceError* error)>& done);

private:
    bool add(std::size_t index, const std::string& path, const ContentWriter& write, bool staged, ReplaceError& error);

    struct Pending;
    std::mutex m_mutex;
    std::vector<Pending> m_pending;
    std::size_t m_unnamedLeft;
};

// Removes the named temporary file of the calling thread's replacement in progress,
// when removing it loses nothing. Async-signal-safe: for handlers of SIGINT, SIGTERM and SIGHUP, which the
// replacement itself holds back while it overwrites a file in place.
void RemovePendingTemporaryFile() noexcept;

} // namespace velto::fileio
