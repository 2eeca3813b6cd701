#pragma once
// The new file of a replacement: unnamed in the target's folder where the file system
// allows it, so that a crash leaves nothing behind, and named only just before its
// rename; else a temporary file with a short name of fixed length beside the target.
// A named one is recorded so that a signal handler can remove it
// (RemovePendingTemporaryFile). One replacement at a time per thread.
#include <sys/types.h>

namespace velto::fileio {

// ".velto-" and six random characters: 13 bytes, whatever the target is called.
constexpr int kTemporaryNameLength = 13;

struct TemporaryName {
    char text[kTemporaryNameLength + 1] = {};
};

// Creates a new file in the folder open as dirFd, with `mode` as open(2) takes it.
// Returns its descriptor (and its name), or -1 with errno set.
int CreateTemporaryFile(int dirFd, mode_t mode, TemporaryName& name);

// Creates a file without a name in the folder open as dirFd (O_TMPFILE). Returns its
// descriptor, or -1 with errno set: EOPNOTSUPP where the file system has no such files.
int CreateUnnamedFile(int dirFd, mode_t mode);

// Gives the unnamed file open as fd a temporary name in the folder open as dirFd.
// Returns 0 or an errno.
int NameUnnamedFile(int fd, int dirFd, TemporaryName& name);

// Marks the file as one that a signal may remove, or no longer.
void ArmPendingTemporary(int dirFd, const TemporaryName& name);
void DisarmPendingTemporary();

} // namespace velto::fileio
