#pragma once
// The temporary file of the replacement in progress: made with a short name of
// fixed length beside the target, and recorded so that a signal handler can remove
// it (RemovePendingTemporaryFile). One replacement at a time per thread.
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

// Marks the file as one that a signal may remove, or no longer.
void ArmPendingTemporary(int dirFd, const TemporaryName& name);
void DisarmPendingTemporary();

} // namespace velto::fileio
