// fileio::ReplaceFile on real files: what a replaced file keeps, as root and as an
// unprivileged user (a child that has become nobody), and what a failure leaves.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <thread>

#include "fileio/ReplaceFile.h"
#include "tests/fileio/FileChecks.h"
#include "tests/fileio/ReplaceCalls.h"

namespace velto::test {
namespace {

namespace fs = std::filesystem;
using fileio::ReplaceError;
using fileio::SpecialTarget;

const std::string kOld = "old contents\n";
const std::string kNew = "new contents, longer than the old ones\n";

// Both as root and as nobody, unless the case needs root.
void AsRootAndAsNobody(const std::function<void(bool asNobody)>& body) {
    {
        SCOPED_TRACE(IsRoot() ? "as root" : "as this user");
        body(false);
    }
    if (!IsRoot()) {
        std::printf("note: not root, so the unprivileged runs are this user's own\n");
        return;
    }
    SCOPED_TRACE("as nobody");
    EXPECT_EQ(RunInChild(true, [&] { body(true); }), 0);
}

// A regular file in each of the states that a replacement must carry over.
struct Kind {
    const char* name;
    mode_t mode;
    bool attributes; // a user.* attribute and an ACL entry
    bool hardLink;
    bool ownedByNobody; // root's run: a file of another owner, set-ID bits and all
};

const Kind kKinds[] = {
    {"plain 0640", 0640, false, false, false},
    {"ACL and user attribute", 0664, true, false, false},
    {"second hard link", 0600, false, true, false},
    {"hard link with ACL", 0640, true, true, false},
    {"set-ID 6755 of nobody:nogroup", 06755, false, false, true},
    {"set-ID with ACL of nobody", 06775, true, false, true},
};

TEST(ReplaceFileTest, ARegularFileKeepsEverythingButItsBytes) {
    ScratchFolder dir;
    AsRootAndAsNobody([&](bool asNobody) {
        for (const Kind& kind : kKinds) {
            SCOPED_TRACE(kind.name);
            const fs::path file = dir / (std::string(kind.name) + (asNobody ? ".nobody" : ".root"));
            // The child cannot give files away: the parent made its own beforehand.
            if (!asNobody) {
                for (const bool forNobody : {false, true}) {
                    const fs::path made = dir / (std::string(kind.name) + (forNobody ? ".nobody" : ".root"));
                    WriteBytes(made, kOld, kind.mode);
                    if ((forNobody || kind.ownedByNobody) && IsRoot()) {
                        ASSERT_EQ(::chown(made.c_str(), kNobody, kNogroup), 0);
                    }
                    ::chmod(made.c_str(), kind.mode); // chown clears the set-ID bits
                    if (kind.attributes) {
                        ASSERT_TRUE(Shell("setfattr -n user.origin -v scanner " + ShellQuoted(made)));
                        ASSERT_TRUE(Shell("setfacl -m u:65533:rw " + ShellQuoted(made)));
                    }
                    if (kind.hardLink)
                        fs::create_hard_link(made, made.string() + ".link");
                }
            }
            const FileSnapshot before = FileSnapshot::Of(file);
            ASSERT_EQ(before.bytes, kOld);
            ASSERT_TRUE(Replace(file, kNew));
            const FileSnapshot after = FileSnapshot::Of(file);
            EXPECT_EQ(after.bytes, kNew);
            ExpectSameMetadata(before, after);
            if (kind.hardLink) {
                EXPECT_EQ(after.inode, before.inode);
                EXPECT_EQ(ReadBytes(file.string() + ".link"), kNew) << "the other name keeps the old text";
            }
            EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{});
        }
    });
}

TEST(ReplaceFileTest, ANewFileGetsTheUmaskAndTheFoldersDefaultAcl) {
    ScratchFolder dir;
    const mode_t saved = ::umask(027);
    ASSERT_TRUE(Replace(dir / "plain.txt", kNew));
    EXPECT_EQ(FileSnapshot::Of(dir / "plain.txt").mode, 0640u);

    const fs::path shared = dir / "shared";
    fs::create_directory(shared);
    ASSERT_TRUE(Shell("setfacl -d -m u:65533:rw " + ShellQuoted(shared)));
    ASSERT_TRUE(Replace(shared / "new.txt", kNew));
    const FileSnapshot made = FileSnapshot::Of(shared / "new.txt");
    EXPECT_EQ(made.bytes, kNew);
    EXPECT_EQ(made.attributes.count("system.posix_acl_access"), 1u) << "the default ACL is inherited";
    // An existing file without an ACL stays without one, though its replacement was
    // made in a folder with a default ACL.
    WriteBytes(shared / "old.txt", kOld, 0644);
    ASSERT_TRUE(Shell("setfacl -b " + ShellQuoted(shared / "old.txt")));
    const FileSnapshot before = FileSnapshot::Of(shared / "old.txt");
    ASSERT_TRUE(Replace(shared / "old.txt", kNew));
    ExpectSameMetadata(before, FileSnapshot::Of(shared / "old.txt"));
    ::umask(saved);
}

TEST(ReplaceFileTest, SymbolicLinksStayAndTheirTargetsChange) {
    ScratchFolder dir;
    fs::create_directory(dir / "real");
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> links; // name -> what it points at
        std::string target; // the file that gets the bytes
        bool targetExists;
    };
    const std::vector<Case> cases = {
        {"absolute", {{"abs", (dir / "real/a.txt").string()}}, "real/a.txt", true},
        {"relative, into a folder", {{"rel", "real/b.txt"}}, "real/b.txt", true},
        {"a chain of two", {{"first", "second"}, {"second", "real/c.txt"}}, "real/c.txt", true},
        {"dangling: the target is made", {{"dangling", "real/d.txt"}}, "real/d.txt", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.targetExists)
            WriteBytes(dir / c.target, kOld, 0640);
        for (const auto& [name, to] : c.links)
            fs::create_symlink(to, dir / name);
        const FileSnapshot before = FileSnapshot::Of(dir / c.target);
        ASSERT_TRUE(Replace(dir / c.links.front().first, kNew));
        for (const auto& [name, to] : c.links) {
            EXPECT_TRUE(fs::is_symlink(dir / name)) << name;
            EXPECT_EQ(fs::read_symlink(dir / name).string(), to);
        }
        const FileSnapshot after = FileSnapshot::Of(dir / c.target);
        EXPECT_EQ(after.bytes, kNew);
        if (c.targetExists)
            ExpectSameMetadata(before, after);
    }
    // A loop of links is an error, and makes nothing.
    fs::create_symlink("loop2", dir / "loop1");
    fs::create_symlink("loop1", dir / "loop2");
    ReplaceError error;
    EXPECT_FALSE(Replace(dir / "loop1", kNew, error));
    EXPECT_EQ(error.code, ELOOP);
    EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{});
    EXPECT_EQ(Leftovers(dir / "real"), std::vector<std::string>{});
}

// A FIFO, a device or a socket is never replaced by a regular file: refused, or
// written into as `cat > target` would.
TEST(ReplaceFileTest, SpecialFilesAreNeverReplaced) {
    ScratchFolder dir;
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    ::chmod(fifo.c_str(), 0666); // past the umask: nobody writes into it too
    const fs::path device = dir / "null";
    const bool haveDevice =
        IsRoot() && ::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 && ::chmod(device.c_str(), 0666) == 0;
    const fs::path socketPath = dir / "socket";
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::chmod(socketPath.c_str(), 0666);
    fs::create_symlink("fifo", dir / "to-fifo");
    if (!haveDevice)
        std::printf("note: the device case needs root (mknod)\n");

    AsRootAndAsNobody([&](bool) {
        std::vector<fs::path> specials = {fifo, socketPath, dir / "to-fifo"};
        if (haveDevice)
            specials.push_back(device);
        for (const fs::path& special : specials) {
            SCOPED_TRACE(special.filename().string());
            const auto type = fs::symlink_status(special).type();
            ReplaceError error;
            EXPECT_FALSE(Replace(special, kNew, error, SpecialTarget::Refuse));
            EXPECT_TRUE(error.notRegularFile);
            EXPECT_EQ(fs::symlink_status(special).type(), type);
        }
        // Written into: a reader of the FIFO gets the bytes, whole.
        std::string got;
        std::thread reader([&] { got = ReadBytes(fifo); });
        ReplaceError error;
        const bool written = Replace(dir / "to-fifo", kNew, error, SpecialTarget::WriteInto);
        EXPECT_TRUE(written) << error.Reason();
        if (!written) // the reader waits for a writer: give it one that writes nothing
            ::close(::open(fifo.c_str(), O_WRONLY));
        reader.join();
        EXPECT_EQ(got, kNew);
        EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
        if (haveDevice) {
            EXPECT_TRUE(Replace(device, kNew, error, SpecialTarget::WriteInto)) << error.Reason();
            EXPECT_EQ(fs::status(device).type(), fs::file_type::character);
        }
        // A socket cannot be opened, as the shell finds too.
        EXPECT_FALSE(Replace(socketPath, kNew, error, SpecialTarget::WriteInto));
        EXPECT_EQ(error.code, ENXIO);
        EXPECT_EQ(fs::status(socketPath).type(), fs::file_type::socket);
        // A folder in the file's place.
        EXPECT_FALSE(Replace(dir.path(), kNew, error, SpecialTarget::WriteInto));
        EXPECT_EQ(error.code, EISDIR);
        EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{});
    });
    ::close(listener);
}

// The temporary name has a fixed length, so a name of 255 bytes, the longest that
// the file system takes, can be created and replaced.
TEST(ReplaceFileTest, AnyNameTheFileSystemTakesCanBeReplaced) {
    ScratchFolder dir;
    std::string kanji85;
    for (int k = 0; k < 85; ++k)
        kanji85 += "\xE6\x97\xA5"; // 日
    const std::string kanji81 = kanji85.substr(0, 243);
    for (const std::string& name : {kanji81, kanji85, std::string(255, 'a')}) {
        SCOPED_TRACE(name.size());
        ASSERT_TRUE(Replace(dir / name, kOld)); // made
        ASSERT_TRUE(Replace(dir / name, kNew)); // replaced
        EXPECT_EQ(ReadBytes(dir / name), kNew);
    }
    ReplaceError error;
    EXPECT_FALSE(Replace(dir / std::string(256, 'b'), kNew, error));
    EXPECT_EQ(error.code, ENAMETOOLONG);
    EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{});
}

// Files whose owner nobody cannot give a new file: written in place where nobody may
// write them, so they keep their owner; replaced by nobody's own file without the
// set-ID bits where not.
TEST(ReplaceFileTest, AnOwnerThatCannotBeKept) {
    if (!IsRoot())
        GTEST_SKIP() << "needs root to make files of other owners and to become nobody";
    ScratchFolder dir;
    struct Case {
        const char* name;
        uid_t uid;
        gid_t gid;
        mode_t mode;
        bool keepsOwner;
        mode_t modeAfter;
    };
    const Case cases[] = {
        {"root's writable by all", 0, 0, 0666, true, 0666},
        {"nobody's in the group root", kNobody, 0, 0664, true, 0664},
        {"another user's set-ID file, not writable", kOtherUser, kOtherUser, 06755, false, 0755},
    };
    for (const Case& c : cases) {
        WriteBytes(dir / c.name, kOld, c.mode);
        ASSERT_EQ(::chown((dir / c.name).c_str(), c.uid, c.gid), 0);
        ::chmod((dir / c.name).c_str(), c.mode);
    }
    EXPECT_EQ(RunInChild(true,
                         [&] {
                             for (const Case& c : cases) {
                                 SCOPED_TRACE(c.name);
                                 const FileSnapshot before = FileSnapshot::Of(dir / c.name);
                                 ASSERT_TRUE(Replace(dir / c.name, kNew));
                                 const FileSnapshot after = FileSnapshot::Of(dir / c.name);
                                 EXPECT_EQ(after.bytes, kNew);
                                 if (c.keepsOwner) {
                                     EXPECT_EQ(after.inode, before.inode) << "written in place";
                                     EXPECT_EQ(after.uid, c.uid);
                                     EXPECT_EQ(after.gid, c.gid);
                                 } else {
                                     EXPECT_EQ(after.uid, kNobody);
                                     EXPECT_EQ(after.gid, kNogroup);
                                 }
                                 EXPECT_EQ(after.mode, c.modeAfter) << std::oct << after.mode;
                                 EXPECT_EQ(after.links, 1u);
                             }
                             EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{});
                         }),
              0);
}

// A file-size limit makes a write fail as a full disk would: the old file stays as
// it was, whichever way it was being replaced, and nothing is left beside it.
TEST(ReplaceFileTest, AFullDiskLeavesTheOldFile) {
    ScratchFolder dir;
    const std::string big(64 * 1024, 'x');
    struct Case {
        const char* name;
        std::string old, replacement;
        bool hardLink;
    };
    const Case cases[] = {
        {"by rename", kOld, big, false},
        {"in place: the write fails", kOld, big, true},
        {"in place: the backup fails", big, kNew, true},
    };
    AsRootAndAsNobody([&](bool asNobody) {
        for (const Case& c : cases) {
            const fs::path file = dir / (std::string(c.name) + (asNobody ? ".nobody" : ".root"));
            if (!asNobody) {
                for (const char* who : {".nobody", ".root"}) {
                    const fs::path made = dir / (std::string(c.name) + who);
                    WriteBytes(made, c.old, 0640);
                    if (IsRoot() && std::string(who) == ".nobody") {
                        ASSERT_EQ(::chown(made.c_str(), kNobody, kNogroup), 0);
                    }
                    if (c.hardLink)
                        fs::create_hard_link(made, made.string() + ".link");
                }
            }
            EXPECT_EQ(RunInChild(false,
                                 [&] {
                                     SCOPED_TRACE(c.name);
                                     std::signal(SIGXFSZ, SIG_IGN);
                                     const rlimit small{16 * 1024, 16 * 1024};
                                     ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
                                     const FileSnapshot before = FileSnapshot::Of(file);
                                     ReplaceError error;
                                     EXPECT_FALSE(Replace(file, c.replacement, error));
                                     EXPECT_EQ(error.code, EFBIG);
                                     EXPECT_TRUE(error.keptBackup.empty());
                                     ExpectUnchanged(before, FileSnapshot::Of(file));
                                     EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{});
                                 }),
                      0);
        }
    });
}

// A streamed replacement whose writer completes, gives up halfway, or reads the file it
// replaces while it writes (a conversion of the file into itself): by rename and in
// place (a second hard link), the new file is whole or the old one stays, and nothing
// is left beside it.
TEST(ReplaceFileTest, AStreamedReplacementIsWholeOrNotAtAll) {
    ScratchFolder dir;
    std::string old(3 * 1024 * 1024 + 17, 'o');
    for (std::size_t k = 0; k < old.size(); ++k)
        old[k] = static_cast<char>('a' + k / 7919 % 26);
    constexpr std::size_t kBlock = 64 * 1024;
    std::string twice;
    for (std::size_t at = 0; at < old.size(); at += kBlock)
        twice += old.substr(at, kBlock) + old.substr(at, kBlock);
    for (const bool hardLink : {false, true}) {
        SCOPED_TRACE(hardLink ? "in place" : "by rename");
        const fs::path file = dir / (hardLink ? "linked.txt" : "plain.txt");
        WriteBytes(file, old, 0640);
        if (hardLink)
            fs::create_hard_link(file, file.string() + ".link");

        // Gives up after its first bytes.
        FileSnapshot before = FileSnapshot::Of(file);
        ReplaceError error;
        EXPECT_FALSE(fileio::ReplaceFile(
            file.string(), [](const fileio::ContentSink& sink) { return sink("half", 4) && false; },
            SpecialTarget::Refuse, error));
        EXPECT_TRUE(error.abandoned);
        EXPECT_EQ(error.code, 0);
        ExpectUnchanged(before, FileSnapshot::Of(file));
        EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{});

        // Each block of the old bytes, read from the file itself, written twice.
        const auto doubled = [&](const fileio::ContentSink& sink) {
            const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
            std::vector<char> block(kBlock);
            bool ok = fd >= 0;
            for (off_t at = 0; ok;) {
                const ssize_t got = ::pread(fd, block.data(), block.size(), at);
                if (got <= 0)
                    break;
                ok = sink(block.data(), static_cast<std::size_t>(got)) &&
                     sink(block.data(), static_cast<std::size_t>(got));
                at += got;
            }
            ::close(fd);
            return ok;
        };
        before = FileSnapshot::Of(file);
        ASSERT_TRUE(fileio::ReplaceFile(file.string(), doubled, SpecialTarget::Refuse, error)) << error.Reason();
        const FileSnapshot after = FileSnapshot::Of(file);
        EXPECT_TRUE(after.bytes == twice) << "the old bytes, read while the new ones were written";
        ExpectSameMetadata(before, after);
        EXPECT_EQ(after.inode == before.inode, hardLink);
        EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{});
    }
}

TEST(ReplaceFileTest, AReadOnlyFolderLeavesTheOldFile) {
    // Root itself writes into read-only folders: it becomes nobody for this.
    ScratchFolder dir;
    const fs::path locked = dir / "locked";
    fs::create_directory(locked);
    WriteBytes(locked / "single.txt", kOld, 0644);
    WriteBytes(locked / "linked.txt", kOld, 0644);
    fs::create_hard_link(locked / "linked.txt", locked / "linked2.txt");
    if (IsRoot()) {
        for (const char* name : {"single.txt", "linked.txt"})
            ASSERT_EQ(::chown((locked / name).c_str(), kNobody, kNogroup), 0);
        ASSERT_EQ(::chown(locked.c_str(), kNobody, kNogroup), 0);
    }
    ::chmod(locked.c_str(), 0555);
    EXPECT_EQ(RunInChild(IsRoot(),
                         [&] {
                             for (const char* name : {"single.txt", "linked.txt", "new.txt"}) {
                                 SCOPED_TRACE(name);
                                 const FileSnapshot before = FileSnapshot::Of(locked / name);
                                 ReplaceError error;
                                 EXPECT_FALSE(Replace(locked / name, kNew, error));
                                 EXPECT_EQ(error.code, EACCES);
                                 EXPECT_NE(error.Reason().find(std::strerror(EACCES)), std::string::npos);
                                 if (before.exists)
                                     ExpectUnchanged(before, FileSnapshot::Of(locked / name));
                                 else
                                     EXPECT_FALSE(fs::exists(locked / name));
                             }
                             EXPECT_EQ(Leftovers(locked), std::vector<std::string>{});
                         }),
              0);
}

} // namespace
} // namespace velto::test

namespace velto::test {
namespace {

// A batch gives each file what ReplaceFile gives it, with the syncs shared: the
// bytes, the mode and attributes and the other hard links; a FIFO refused; what is
// not committed removed again.
TEST(ReplaceBatchTest, EachFileIsReplacedAsReplaceFileWouldAndNothingIsLeft) {
    ScratchFolder dir;
    const fs::path plain = dir / "plain.txt", linked = dir / "linked.txt", fifo = dir / "fifo", fresh = dir / "new.txt";
    WriteBytes(plain, kOld, 0640);
    WriteBytes(linked, kOld, 0600);
    fs::create_hard_link(linked, dir / "linked.link");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const FileSnapshot before = FileSnapshot::Of(plain), beforeLinked = FileSnapshot::Of(linked);
    {
        fileio::ReplaceBatch batch;
        ReplaceError error;
        EXPECT_TRUE(batch.Add(0, plain.string(), kNew.data(), kNew.size(), error)) << error.Reason();
        EXPECT_TRUE(batch.Add(1, linked.string(), kNew.data(), kNew.size(), error)) << error.Reason();
        EXPECT_TRUE(batch.Add(2, fresh.string(), kNew.data(), kNew.size(), error)) << error.Reason();
        EXPECT_FALSE(batch.Add(3, fifo.string(), kNew.data(), kNew.size(), error));
        EXPECT_TRUE(error.notRegularFile);
        // Nothing replaced by rename before the commit; the hard link is written at once.
        EXPECT_EQ(ReadBytes(plain), kOld);
        EXPECT_EQ(ReadBytes(dir / "linked.link"), kNew);
        std::vector<std::size_t> done;
        batch.Commit([&](std::size_t index, const ReplaceError* failed) {
            EXPECT_EQ(failed, nullptr) << index;
            done.push_back(index);
        });
        EXPECT_EQ(done, (std::vector<std::size_t>{0, 2}));
    }
    const FileSnapshot after = FileSnapshot::Of(plain);
    EXPECT_EQ(after.bytes, kNew);
    ExpectSameMetadata(before, after);
    EXPECT_EQ(FileSnapshot::Of(linked).inode, beforeLinked.inode);
    EXPECT_EQ(ReadBytes(fresh), kNew);
    EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{});

    // A batch that ends without its commit leaves the old file and no temporary file.
    {
        fileio::ReplaceBatch batch;
        ReplaceError error;
        ASSERT_TRUE(batch.Add(0, plain.string(), kOld.data(), kOld.size(), error));
    }
    EXPECT_EQ(ReadBytes(plain), kNew);
    EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{});
}

} // namespace
} // namespace velto::test
