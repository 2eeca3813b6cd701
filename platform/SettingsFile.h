#pragma once
// The settings store's file as the store may trust it: read only when it is a
// regular file of a sane size, in a place that no other user can change, and
// never waiting on a FIFO. Each platform has its own twin (SettingsFilePosix.cpp,
// SettingsFileWindows.cpp). No wx.
#include <cstddef>
#include <string>

namespace velto {

// A settings file larger than this is not read (and never overwritten).
constexpr std::size_t kSettingsFileLimit = std::size_t{1} << 20;

struct SettingsFileContents {
    enum class State {
        Read, // bytes holds the file, or nothing when it is absent
        Foreign, // the file or its folder belongs to another user or others may write it
        NotRegular, // a FIFO, a device, a socket or a folder
        TooLarge, // over kSettingsFileLimit
        Unreadable, // code says why
    };
    State state = State::Read;
    int code = 0;
    std::string bytes;
};

// Reads the settings file at `path` (in the system's encoding of file names).
SettingsFileContents ReadSettingsFile(const std::string& path);

// Whether the file at `path` and its folder are safe to use as the user's own
// settings: both the user's (the folder may also be the administrator's), neither
// writable by group or others, except a sticky folder, where others cannot move the
// user's file; an absent file or folder passes (it is made as the user's own).
bool IsOwnSettingsPlace(const std::string& path);

bool SettingsFileExists(const std::string& path);
// Takes group's and others' access away from the settings file the store has just
// made, whatever the umask gave it.
void MakeSettingsFilePrivate(const std::string& path);

} // namespace velto
