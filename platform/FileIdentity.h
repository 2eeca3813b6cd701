#pragma once
// What tells one state of a file on disk from another: the file itself (device and
// inode, or volume and file index), its size and its modification time. The
// document records it at load and save, and looks again before it writes.
#include <cstdint>

#include <wx/string.h>

namespace velto {

struct FileIdentity {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0; // since the epoch, as finely as the system keeps it

    bool operator==(const FileIdentity&) const = default;
};

// The identity of the file `path` names (a symbolic link's target); exists false
// when there is none.
FileIdentity ReadFileIdentity(const wxString& path);

// Whether this user may write the existing file `path`: false only for a file that
// exists and that the system would not let this user open for writing (the
// read-only attribute on Windows). A missing file may be written.
bool MayWriteFile(const wxString& path);

} // namespace velto
