#pragma once
// What a test needs to see that a file write kept everything but the bytes, shared
// by the tests of fileio/, velto-conv, the editor's save and the settings file. No wx.
#include <sys/types.h>
#ifdef _WIN32
// Windows has no such owners: there the snapshot's ids stay 0.
using uid_t = unsigned;
using gid_t = unsigned;
using nlink_t = unsigned long;
#endif

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velto::test {

// The unprivileged account that the tests become when they run as root.
constexpr uid_t kNobody = 65534;
constexpr gid_t kNogroup = 65534;
// Another unprivileged owner, for files that are not the test's own.
constexpr uid_t kOtherUser = 65533;

// A file as the tests compare it, symbolic links followed.
struct FileSnapshot {
    bool exists = false;
    std::string bytes;
    uid_t uid = 0;
    gid_t gid = 0;
    mode_t mode = 0; // permission and set-ID bits
    nlink_t links = 0;
    ino_t inode = 0;
    std::map<std::string, std::string> attributes; // user.* and system.posix_acl_access

    static FileSnapshot Of(const std::filesystem::path& path);
};

// Adds a gtest failure for each of owner, group, mode, links and attributes that
// differs between the two.
void ExpectSameMetadata(const FileSnapshot& before, const FileSnapshot& after);

// After a failed write: the file exactly as it was, the same inode included.
void ExpectUnchanged(const FileSnapshot& before, const FileSnapshot& after);

// The names in a folder that a replacement's temporary files carry.
std::vector<std::string> Leftovers(const std::filesystem::path& folder);

// A fresh folder under the system's temporary folder, removed at the end.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

void WriteBytes(const std::filesystem::path& path, const std::string& bytes, mode_t mode = 0644);
std::string ReadBytes(const std::filesystem::path& path);

// Runs a shell command (setfacl, setfattr); false when it fails.
bool Shell(const std::string& command);
// The path in single quotes for such a command.
std::string ShellQuoted(const std::filesystem::path& path);

// Runs `body` in a forked child and returns its exit status: 0 when the body added no
// gtest failure (the child prints its failures itself). With asNobody the child
// first becomes kNobody:kNogroup, which needs root.
int RunInChild(bool asNobody, const std::function<void()>& body);

bool IsRoot();

// While it lives, the process acts as kNobody:kNogroup for every file access (its
// effective ids), then becomes root again: for programs that cannot fork, such as
// a GUI test with its display. Needs root; does nothing otherwise.
class ActingAsNobody {
public:
    ActingAsNobody();
    ~ActingAsNobody();
    ActingAsNobody(const ActingAsNobody&) = delete;
    ActingAsNobody& operator=(const ActingAsNobody&) = delete;

private:
    bool m_active = false;
    std::vector<gid_t> m_groups;
};

} // namespace velto::test
