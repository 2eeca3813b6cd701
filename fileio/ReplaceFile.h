#pragma once
// Replacing a file's contents so that a failure at any moment leaves the old file
// or the new one, never a mixture, and the file keeps everything but its bytes: its
// name and its links, owner, group, mode, ACL and extended attributes.
//
// The new bytes go to a temporary file beside the target, are synced, take over the
// old file's owner, attributes and mode and are renamed over it; the folder is then
// synced. A symbolic link is followed, so the link stays and its target changes. A
// file with several hard links, or one whose owner the process cannot give a new
// file, is overwritten in place instead, after a synced backup copy beside it that
// puts the old bytes back if the write fails. A file that is neither writable in
// place nor can keep its owner is replaced by one of the process's own without the
// set-user-ID and set-group-ID bits.
#include <cstddef>
#include <string>

namespace velto::fileio {

// What becomes of a target that exists and is not a regular file (a FIFO, a device,
// a socket). It is never replaced by a regular file.
enum class SpecialTarget {
    Refuse,    // the call fails with ReplaceError::notRegularFile set
    WriteInto, // the bytes are written into it as a shell's `> target` would
};

struct ReplaceError {
    int code = 0;                // errno of the step that failed, 0 with notRegularFile
    bool notRegularFile = false; // Refuse met a FIFO, a device or a socket
    std::string keptBackup;      // set when the old bytes could not be put back: they are in this file

    // The system's reason (strerror), in the language of the C locale, and where the
    // old bytes are when keptBackup is set.
    std::string Reason() const;
};

// Replaces the contents of the file at `path` (created when absent) with `size` bytes.
// The path is in the system's encoding of file names on POSIX and in UTF-8 on Windows.
// On failure returns false, the old file as it was (see keptBackup for the one
// exception) and no temporary file left.
bool ReplaceFile(const std::string& path, const void* data, std::size_t size, SpecialTarget special,
                 ReplaceError& error);

// Removes the temporary file of a replacement in progress, when removing it loses
// nothing. Async-signal-safe: for handlers of SIGINT, SIGTERM and SIGHUP, which the
// replacement itself holds back while it overwrites a file in place.
void RemovePendingTemporaryFile() noexcept;

} // namespace velto::fileio
