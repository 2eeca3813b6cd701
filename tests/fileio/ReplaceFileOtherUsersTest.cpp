// fileio::ReplaceFile against another user of the machine: links planted in a shared
// folder, names swapped between the check and the write, and the failures of the
// owner probe and of a removal, which must never pass for success.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "tests/fileio/FileChecks.h"
#include "tests/fileio/ReplaceCalls.h"

namespace velto::test {
namespace {

namespace fs = std::filesystem;
using fileio::ReplaceError;

const std::string kSecret = "root's secret\n";
const std::string kNew = "new contents\n";

void MakeLink(const std::string& target, const fs::path& link, uid_t owner) {
    fs::create_symlink(target, link);
    ASSERT_EQ(::lchown(link.c_str(), owner, owner), 0);
}

// A folder like the system's temporary one: sticky, anyone may write to it.
void MakeShared(const fs::path& folder, mode_t mode = 01777) {
    fs::create_directory(folder);
    ASSERT_EQ(::chmod(folder.c_str(), mode), 0);
}

// In a sticky folder that anyone may write to, a link is followed only when it is the
// folder owner's or the caller's; elsewhere (a folder that is not sticky) as before.
TEST(ReplaceFileOtherUsersTest, ALinkPlantedInASharedFolderIsRefused) {
    if (!IsRoot())
        GTEST_SKIP() << "needs root to make links of other owners";
    ScratchFolder dir;
    const fs::path secret = dir / "secret", shared = dir / "shared", open = dir / "open";
    MakeShared(shared);
    MakeShared(open, 0777);
    struct Case {
        const char* name;
        fs::path link;
        std::string target;
        uid_t owner;
        bool asNobody;
        bool followed;
    };
    const Case cases[] = {
        {"another user's link to root's file", shared / "report.txt", secret.string(), kOtherUser, false, false},
        {"another user's dangling link", shared / "dangling.txt", (dir / "made-by-root").string(), kOtherUser, false,
         false},
        {"the folder owner's link", shared / "roots.txt", secret.string(), 0, false, true},
        {"another user's link, folder not sticky", open / "report.txt", secret.string(), kOtherUser, false, true},
        {"the caller's own link, as nobody", shared / "nobodys.txt", (dir / "nobodys-file").string(), kNobody, true,
         true},
        {"the folder owner's link, as nobody", shared / "root-for-nobody.txt", (dir / "nobodys-file").string(), 0, true,
         true},
        {"another user's link, as nobody", shared / "planted.txt", (dir / "nobodys-file").string(), kOtherUser, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(secret, kSecret, 0600);
        WriteBytes(dir / "nobodys-file", kSecret, 0600);
        ASSERT_EQ(::chown((dir / "nobodys-file").c_str(), kNobody, kNogroup), 0);
        MakeLink(c.target, c.link, c.owner);
        const FileSnapshot before = FileSnapshot::Of(c.target);
        const int status = RunInChild(c.asNobody, [&] {
            ReplaceError error;
            const bool ok = Replace(c.link, kNew, error);
            EXPECT_EQ(ok, c.followed) << error.Reason();
            if (!c.followed) {
                EXPECT_EQ(error.refusedLink, c.link.string());
                EXPECT_NE(error.Reason().find(c.link.string()), std::string::npos) << error.Reason();
            }
        });
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(fs::is_symlink(c.link));
        if (c.followed) {
            EXPECT_EQ(ReadBytes(c.target), kNew);
        } else if (before.exists) {
            ExpectUnchanged(before, FileSnapshot::Of(c.target));
        } else {
            EXPECT_FALSE(fs::exists(c.target)) << "a file made through a dangling link";
        }
        EXPECT_EQ(Leftovers(c.link.parent_path()), std::vector<std::string>{});
    }
}

// A second user swaps a name between a file of theirs and a link to the victim's
// secret (renameat2 with RENAME_EXCHANGE) while the victim saves to that name, again
// and again: on the hard-link road as root, on the owner probe's road as nobody. No
// save may ever write through the link.
TEST(ReplaceFileOtherUsersTest, ASwappingSecondUserNeverGetsAWriteThroughTheLink) {
    if (!IsRoot())
        GTEST_SKIP() << "needs root to act as two users";
    constexpr int kSaves = 3000;
    struct Case {
        const char* name;
        bool victimIsNobody;
        mode_t mode; // of the second user's file
        bool hardLink;
    };
    const Case cases[] = {
        {"root, hard-linked file", false, 0644, true},
        {"nobody, a file it may write but not own", true, 0666, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // tmpfs where there is one: the syncs cost nothing there, and the swaps are quick.
        const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "velto-swap-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        const fs::path dir = pattern, shared = dir / "shared", secret = dir / "secret";
        ::chmod(dir.c_str(), 0755);
        MakeShared(shared);
        const uid_t victim = c.victimIsNobody ? kNobody : 0;
        WriteBytes(secret, kSecret, 0600);
        ASSERT_EQ(::chown(secret.c_str(), victim, victim == 0 ? 0 : kNogroup), 0);
        const fs::path name = shared / "report.txt", swap = shared / "swap";
        WriteBytes(name, "theirs\n", c.mode);
        ASSERT_EQ(::chown(name.c_str(), kOtherUser, kOtherUser), 0);
        ::chmod(name.c_str(), c.mode);
        if (c.hardLink) {
            fs::create_hard_link(name, shared / "report.link");
            ASSERT_EQ(::lchown((shared / "report.link").c_str(), kOtherUser, kOtherUser), 0);
        }
        MakeLink(secret.string(), swap, kOtherUser);

        const pid_t swapper = ::fork();
        if (swapper == 0) {
            if (::setgid(kOtherUser) != 0 || ::setuid(kOtherUser) != 0)
                ::_exit(3);
            for (;;)
                ::syscall(SYS_renameat2, AT_FDCWD, name.c_str(), AT_FDCWD, swap.c_str(), RENAME_EXCHANGE);
        }
        ASSERT_GT(swapper, 0);
        const int status = RunInChild(c.victimIsNobody, [&] {
            int written = 0, failed = 0, throughLink = 0;
            for (int k = 0; k < kSaves; ++k) {
                ReplaceError error;
                (Replace(name, kNew, error) ? written : failed) += 1;
                if (ReadBytes(secret) != kSecret) {
                    ++throughLink;
                    WriteBytes(secret, kSecret, 0600);
                }
            }
            std::printf("%d saves: %d written, %d refused or given up, %d through the link\n", kSaves, written, failed,
                        throughLink);
            EXPECT_EQ(throughLink, 0);
            EXPECT_GT(written, 0) << "the race left no save through";
        });
        ::kill(swapper, SIGKILL);
        ::waitpid(swapper, nullptr, 0);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(FileSnapshot::Of(secret).uid, victim);
        EXPECT_EQ(Leftovers(shared), std::vector<std::string>{});
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
}

// Only a refusal (EACCES, EPERM) of the probe that asks whether nobody may write a
// file of another owner in place lets the file become nobody's own. Here the probe
// meets EMFILE at some descriptor limit: the save must then fail and leave the file
// and its owner as they were, at every limit.
TEST(ReplaceFileOtherUsersTest, AProbeThatFailsForAnotherReasonFailsTheSave) {
    if (!IsRoot())
        GTEST_SKIP() << "needs root to make files of other owners and to become nobody";
    ScratchFolder dir;
    const fs::path target = dir / "theirs.txt";
    WriteBytes(target, kSecret, 0666);
    ASSERT_EQ(::chown(target.c_str(), kOtherUser, kOtherUser), 0);
    ::chmod(target.c_str(), 0666);
    EXPECT_EQ(RunInChild(true,
                         [&] {
                             const int lowest = ::dup(0);
                             ::close(lowest);
                             bool probeFailed = false;
                             for (int limit = lowest + 1; limit < lowest + 12; ++limit) {
                                 SCOPED_TRACE(limit);
                                 const FileSnapshot before = FileSnapshot::Of(target);
                                 rlimit saved{};
                                 ::getrlimit(RLIMIT_NOFILE, &saved);
                                 const rlimit low{static_cast<rlim_t>(limit), saved.rlim_max};
                                 ::setrlimit(RLIMIT_NOFILE, &low);
                                 ReplaceError error;
                                 const bool ok = Replace(target, kNew, error);
                                 ::setrlimit(RLIMIT_NOFILE, &saved);
                                 const FileSnapshot after = FileSnapshot::Of(target);
                                 EXPECT_EQ(after.uid, kOtherUser) << "the file became nobody's";
                                 if (ok) {
                                     EXPECT_EQ(after.bytes, kNew);
                                     EXPECT_EQ(after.inode, before.inode) << "written in place";
                                     break;
                                 }
                                 EXPECT_EQ(error.code, EMFILE) << error.Reason();
                                 ExpectUnchanged(before, after);
                                 probeFailed = true;
                             }
                             EXPECT_TRUE(probeFailed) << "no limit met the save midway";
                         }),
              0);
}

// A backup or an unused new file that cannot be removed (an append-only folder keeps
// every name made in it) fails the call and names the file: after the write in place
// the new bytes are there and the error says so; after a refused rename the old file is.
TEST(ReplaceFileOtherUsersTest, AFileThatCannotBeRemovedIsReported) {
    if (!IsRoot())
        GTEST_SKIP() << "needs root to make a folder append-only";
    ScratchFolder dir;
    const fs::path folder = dir / "append-only", linked = folder / "linked.txt", plain = folder / "plain.txt";
    fs::create_directory(folder);
    WriteBytes(linked, kSecret, 0644);
    fs::create_hard_link(linked, folder / "linked.2");
    WriteBytes(plain, kSecret, 0644);
    if (!Shell("chattr +a " + ShellQuoted(folder) + " 2>/dev/null"))
        GTEST_SKIP() << "the file system has no append-only folders";
    struct Case {
        const char* name;
        fs::path file;
        bool written;
    };
    const Case cases[] = {{"written in place, its backup left", linked, true},
                          {"rename refused, the new file left", plain, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FileSnapshot before = FileSnapshot::Of(c.file);
        ReplaceError error;
        EXPECT_FALSE(Replace(c.file, kNew, error));
        EXPECT_EQ(error.written, c.written);
        EXPECT_EQ(error.code, EPERM) << error.Reason();
        ASSERT_FALSE(error.leftBehind.empty());
        EXPECT_EQ(fs::path(error.leftBehind).parent_path(), folder);
        EXPECT_TRUE(fs::exists(error.leftBehind));
        EXPECT_NE(error.Reason().find(error.leftBehind), std::string::npos) << error.Reason();
        if (c.written)
            EXPECT_EQ(ReadBytes(c.file), kNew);
        else
            ExpectUnchanged(before, FileSnapshot::Of(c.file));
    }
    EXPECT_TRUE(Shell("chattr -a " + ShellQuoted(folder)));
}

} // namespace
} // namespace velto::test
