/*
 * Lets tests compare a file before and after a write, and run code under another user's rights.
 * FileSnapshot::Of gathers a file's state, and ExpectSameMetadata compares two such snapshots.
 * There are two ways to become nobody: RunInChild gives up root for good in a forked process,
 * while ActingAsNobody switches this process's effective ids and restores them when destroyed.
 */
#include "tests/fileio/FileChecks.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace velto::test {
namespace {

// The first call, without a buffer, only asks for the size. A missing or unreadable attribute
// gives the same empty string as an empty one.
std::string attribute(const std::string& path, const std::string& name) {
    const ssize_t size = ::getxattr(path.c_str(), name.c_str(), nullptr, 0);
    std::string value(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    if (size > 0)
        ::getxattr(path.c_str(), name.c_str(), value.data(), value.size());
    return value;
}

} // namespace

FileSnapshot FileSnapshot::Of(const std::filesystem::path& path) {
    FileSnapshot s;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return s;
    s.exists = true;
    s.uid = st.st_uid;
    s.gid = st.st_gid;
    // Drops the file type and keeps the permission, set-ID and sticky bits: 0100644 becomes 0644.
    s.mode = st.st_mode & 07777;
    s.links = st.st_nlink;
    s.inode = st.st_ino;
    // Other kinds are not opened, as reading a FIFO could block.
    if (S_ISREG(st.st_mode))
        s.bytes = ReadBytes(path);
    std::string list(4096, '\0');
    const ssize_t size = ::listxattr(path.c_str(), list.data(), list.size());
    // The names lie end to end, each closed by a NUL: for "user.a" and "user.b" the position goes
    // 0, 7, 14 and stops at the size.
    for (std::size_t at = 0; size > 0 && at < static_cast<std::size_t>(size);) {
        const std::string name(list.data() + at);
        at += name.size() + 1;
        if (name.rfind("user.", 0) == 0 || name == "system.posix_acl_access")
            s.attributes[name] = attribute(path, name);
    }
    return s;
}

// Bytes and inode are left out, since a successful replacement may change both; ExpectUnchanged
// adds them.
void ExpectSameMetadata(const FileSnapshot& before, const FileSnapshot& after) {
    EXPECT_TRUE(after.exists);
    EXPECT_EQ(after.uid, before.uid) << "owner";
    EXPECT_EQ(after.gid, before.gid) << "group";
    EXPECT_EQ(after.mode, before.mode) << "mode " << std::oct << before.mode << " became " << after.mode;
    EXPECT_EQ(after.links, before.links) << "link count";
    EXPECT_EQ(after.attributes, before.attributes) << "ACL or extended attributes";
}

ScratchFolder::ScratchFolder() {
    // mkdtemp writes the chosen name over the X's in this string, so the path is taken from it
    // afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "velto-fileio-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        ADD_FAILURE() << "mkdtemp failed";
    m_path = pattern;
    // Open to every test user: an unprivileged child works in here too.
    std::filesystem::permissions(m_path, std::filesystem::perms::all);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    // A folder gets its owner's rights back when it is reached, before the walk enters it, so that
    // its contents can be removed. Symbolic links are skipped because the change would land on
    // their target.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(m_path, ec))
        if (entry.is_directory(ec) && !entry.is_symlink(ec))
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

// The inner block closes the file, and so flushes it, before the mode is set. The chmod is needed
// because the umask limits a new file's mode and an existing file keeps its old one.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes, mode_t mode) {
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    ::chmod(path.c_str(), mode);
}

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

std::string ShellQuoted(const std::filesystem::path& path) {
    std::string quoted = "'";
    quoted += path.string();
    quoted += '\'';
    return quoted;
}

int RunInChild(bool asNobody, const std::function<void()>& body) {
    // Otherwise the child would inherit unwritten output and print it a second time.
    std::fflush(stdout);
    const pid_t child = ::fork();
    if (child == 0) {
        // Groups go first and the user id last, because once root is given up the groups can no
        // longer be changed.
        if (asNobody && (::setgroups(0, nullptr) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0)) {
            std::printf("could not become nobody\n");
            std::fflush(stdout);
            ::_exit(3);
        }
        // The child inherits the results so far, so only parts from this index on are its own:
        // with 2 before and 3 after, just part 2 is looked at.
        const int failuresBefore = testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
        body();
        const auto* result = testing::UnitTest::GetInstance()->current_test_info()->result();
        bool failed = false;
        for (int k = failuresBefore; k < result->total_part_count(); ++k)
            failed = failed || result->GetTestPartResult(k).failed();
        // _exit does not flush stdio, so the child's messages would be lost without this.
        std::fflush(stdout);
        ::_exit(failed ? 1 : 0);
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1;
    // Death by a signal gives 128 plus its number, such as 137 for SIGKILL, which cannot be
    // mistaken for the child's own 0, 1 or 3.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool IsRoot() { return ::geteuid() == 0; }

ActingAsNobody::ActingAsNobody() {
    if (!IsRoot())
        return;
    // The first call only counts the groups and the second fetches them; a failure's -1 becomes an
    // empty list.
    m_groups.resize(static_cast<std::size_t>(std::max(::getgroups(0, nullptr), 0)));
    m_groups.resize(
        static_cast<std::size_t>(std::max(::getgroups(static_cast<int>(m_groups.size()), m_groups.data()), 0)));
    // Without root's own groups, so that only nobody's rights count.
    m_active = ::setgroups(0, nullptr) == 0 && ::setegid(kNogroup) == 0 && ::seteuid(kNobody) == 0;
    EXPECT_TRUE(m_active) << "could not act as nobody";
}

ActingAsNobody::~ActingAsNobody() {
    // The user id comes back first, since restoring the groups needs root's rights. That works
    // because seteuid left the real user id alone.
    if (m_active && (::seteuid(0) != 0 || ::setegid(0) != 0 || ::setgroups(m_groups.size(), m_groups.data()) != 0))
        ADD_FAILURE() << "could not become root again";
}

} // namespace velto::test
