// velto-conv -o and --in-place as an administrator and an ordinary user meet them:
// what the output file keeps, special files, a full disk, a read-only folder, links
// planted by another user, interrupts, kills and inputs cut short.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <thread>

#include "tests/fileio/FileChecks.h"

namespace velto::test {
namespace {

namespace fs = std::filesystem;

const std::string kInput = "\x93\xFA\x96\x7B\r\n"; // 日本, Windows format
const std::string kUnix = "\xC6\xFC\xCB\xDC\n"; // the same, Unix format
const std::string kOld = "old output\n";

struct Launch {
    std::vector<std::string> args;
    bool asNobody = false;
    rlim_t fileSizeLimit = RLIM_INFINITY;
};

// Starts velto-conv with the signals at their defaults, its output streams into
// files in `dir`. Returns its process id.
pid_t Start(const Launch& launch, const fs::path& dir) {
    const pid_t child = ::fork();
    if (child != 0)
        return child;
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGXFSZ})
        std::signal(signal, SIG_DFL);
    if (launch.fileSizeLimit != RLIM_INFINITY) {
        const rlimit limit{launch.fileSizeLimit, launch.fileSizeLimit};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    const int out = ::open((dir / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int err = ::open((dir / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    ::dup2(out, 1);
    ::dup2(err, 2);
    if (launch.asNobody && (::setgroups(0, nullptr) != 0 || ::setgid(kNogroup) != 0 || ::setuid(kNobody) != 0))
        ::_exit(126);
    std::vector<char*> argv = {const_cast<char*>(VELTO_CONV_PATH)};
    for (const std::string& arg : launch.args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ::execv(VELTO_CONV_PATH, argv.data());
    ::_exit(127);
}

struct Outcome {
    int status = -1; // exit status, or 128 + the signal that ended it
    std::string err;
};

Outcome Wait(pid_t child, const fs::path& dir) {
    int raw = 0;
    ::waitpid(child, &raw, 0);
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw), ReadBytes(dir / "stderr")};
}

Outcome RunConv(const Launch& launch, const fs::path& dir) { return Wait(Start(launch, dir), dir); }

// A folder for the output apart from the input and the captured streams, so that
// only the output's own leftovers are seen there.
struct Folders {
    ScratchFolder work;
    fs::path out = work / "out";
    fs::path input = work / "in.txt";
    Folders() {
        fs::create_directory(out);
        fs::permissions(out, fs::perms::all);
        WriteBytes(input, kInput, 0644);
    }
};

TEST(ConvOutputTest, TheOutputKeepsItsLinksOwnerModeAndAttributes) {
    Folders f;
    std::string kanji85;
    for (int k = 0; k < 85; ++k)
        kanji85 += "\xE6\x97\xA5";
    struct Case {
        std::string name;
        std::function<void(const fs::path&)> prepare;
        fs::path written; // where the bytes land, relative to the output folder
    };
    const std::vector<Case> cases = {
        {"hard.txt", [](const fs::path& p) { fs::create_hard_link(p, p.string() + ".2"); }, "hard.txt"},
        {"link.txt",
         [](const fs::path& p) {
             fs::rename(p, p.string() + ".real");
             fs::create_symlink("link.txt.real", p);
         },
         "link.txt.real"},
        {"acl.txt",
         [](const fs::path& p) {
             ASSERT_TRUE(Shell("setfattr -n user.tag -v kept " + ShellQuoted(p) + " && setfacl -m u:65533:r " +
                               ShellQuoted(p)));
         },
         "acl.txt"},
        {"setid.txt",
         [](const fs::path& p) {
             if (IsRoot()) {
                 ASSERT_EQ(::chown(p.c_str(), kNobody, kNogroup), 0);
             }
             ::chmod(p.c_str(), 06755);
         },
         "setid.txt"},
        {kanji85, [](const fs::path&) {}, kanji85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.size() > 40 ? "a name of 255 bytes" : c.name);
        const fs::path target = f.out / c.name;
        WriteBytes(target, kOld, 0640);
        c.prepare(target);
        const FileSnapshot before = FileSnapshot::Of(f.out / c.written);
        const Outcome r = RunConv({{"--to", "unix", "-o", target.string(), f.input.string()}}, f.work.path());
        EXPECT_EQ(r.status, 0) << r.err;
        const FileSnapshot after = FileSnapshot::Of(f.out / c.written);
        EXPECT_EQ(after.bytes, kUnix);
        ExpectSameMetadata(before, after);
        EXPECT_EQ(fs::is_symlink(target), c.name == "link.txt");
    }
    EXPECT_EQ(ReadBytes(f.out / "hard.txt.2"), kUnix) << "the other name of the file";
    EXPECT_EQ(Leftovers(f.out), std::vector<std::string>{});
}

// As `cat > X` would: a reader of a FIFO gets the bytes, and a device stays a device.
TEST(ConvOutputTest, AFifoOrADeviceIsWrittenIntoNotReplaced) {
    Folders f;
    const fs::path fifo = f.out / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::string got;
    std::thread reader([&] { got = ReadBytes(fifo); });
    Outcome r = RunConv({{"--to", "unix", "-o", fifo.string(), f.input.string()}}, f.work.path());
    reader.join();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(got, kUnix);
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);

    if (!IsRoot()) {
        std::printf("note: the device case needs root (mknod)\n");
    } else {
        // A copy of /dev/null, so that a fault replaces this one, not the system's.
        const fs::path null = f.out / "null";
        ASSERT_EQ(::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
        r = RunConv({{"-o", null.string(), f.input.string()}}, f.work.path());
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(fs::status(null).type(), fs::file_type::character);
    }
    EXPECT_EQ(Leftovers(f.out), std::vector<std::string>{});
}

TEST(ConvOutputTest, AFullDiskOrAReadOnlyFolderLeavesTheOldOutput) {
    Folders f;
    const fs::path target = f.out / "out.txt";
    WriteBytes(f.input, std::string(64 * 1024, 'a'), 0644);
    struct Case {
        const char* name;
        Launch launch;
        bool hardLink;
        bool lockFolder;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"full disk", {{"-o", target.string(), f.input.string()}, false, 16 * 1024}, false, false, "File too large"},
        {"full disk, hard link",
         {{"-o", target.string(), f.input.string()}, false, 16 * 1024},
         true,
         false,
         "File too large"},
        {"read-only folder, as nobody (when root)",
         {{"-o", target.string(), f.input.string()}, true},
         false,
         true,
         "Permission denied"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Launch launch = c.launch;
        launch.asNobody = launch.asNobody && IsRoot(); // any other user is unprivileged already
        fs::remove(target.string() + ".2");
        WriteBytes(target, kOld, 0644);
        if (c.hardLink)
            fs::create_hard_link(target, target.string() + ".2");
        if (launch.asNobody) {
            ASSERT_EQ(::chown(target.c_str(), kNobody, kNogroup), 0);
            ASSERT_EQ(::chown(f.out.c_str(), kNobody, kNogroup), 0);
        }
        if (c.lockFolder)
            fs::permissions(f.out, fs::perms(0555));
        const FileSnapshot before = FileSnapshot::Of(target);
        const Outcome r = RunConv(launch, f.work.path());
        fs::permissions(f.out, fs::perms::all);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("cannot write " + target.string() + ": " + c.reason), std::string::npos) << r.err;
        ExpectUnchanged(before, FileSnapshot::Of(target));
        EXPECT_EQ(Leftovers(f.out), std::vector<std::string>{});
    }
}

// Whether the program holds a new file without a name in `folder` (O_TMPFILE): its
// descriptor's link reads "FOLDER/#INODE (deleted)".
bool HoldsUnnamedFileIn(pid_t pid, const fs::path& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec)) {
        const std::string target = fs::read_symlink(entry.path(), ec).string();
        const std::string deleted = " (deleted)";
        if (target.rfind(folder.string() + "/#", 0) == 0 && target.size() > deleted.size() &&
            target.compare(target.size() - deleted.size(), deleted.size(), deleted) == 0)
            return true;
    }
    return false;
}

// Starts velto-conv and sends it `signal` once its new file (unnamed or not) or its
// backup is there and `midway` holds, with the program stopped so that the file is sure to be
// there when the signal comes. Returns false when the program was done before it
// could be caught.
bool InterruptMidway(
    const Folders& f, const fs::path& target, int signal, Outcome& outcome,
    const std::function<bool()>& midway = [] { return true; }) {
    const pid_t child = Start({{"-o", target.string(), f.input.string()}}, f.work.path());
    bool caught = false;
    int raw = 0;
    const auto underway = [&] { return !Leftovers(f.out).empty() || HoldsUnnamedFileIn(child, f.out); };
    while (!caught && ::waitpid(child, &raw, WNOHANG) == 0) {
        if (!underway() || !midway())
            continue;
        ::kill(child, SIGSTOP);
        if (!underway()) { // done meanwhile
            ::kill(child, SIGCONT);
            break;
        }
        caught = true;
        ::kill(child, signal);
        ::kill(child, SIGCONT);
    }
    outcome = Wait(child, f.work.path());
    return caught;
}

// An interrupt in the middle of a large output: the program ends by the signal, its
// temporary file is gone and the old output is as it was.
TEST(ConvOutputTest, InterruptsRemoveTheTemporaryFile) {
    Folders f;
    const fs::path target = f.out / "out.txt";
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        bool caught = false;
        // Larger inputs until one is caught on its way.
        for (std::size_t size = std::size_t{32} << 20; !caught && size <= (std::size_t{512} << 20); size *= 2) {
            WriteBytes(f.input, std::string(size, 'a'), 0644);
            WriteBytes(target, kOld, 0644);
            const FileSnapshot before = FileSnapshot::Of(target);
            Outcome r;
            caught = InterruptMidway(f, target, signal, r);
            if (!caught)
                continue;
            EXPECT_EQ(r.status, 128 + signal) << r.err;
            ExpectUnchanged(before, FileSnapshot::Of(target));
            EXPECT_EQ(Leftovers(f.out), std::vector<std::string>{});
        }
        EXPECT_TRUE(caught) << "the output was never seen half-written";
    }
    WriteBytes(f.input, kInput, 0644);
    const Outcome help = RunConv({{"--help"}}, f.work.path());
    EXPECT_NE(ReadBytes(f.work / "stdout").find("SIGKILL cannot be\ncaught"), std::string::npos);
    EXPECT_EQ(help.status, 0);
}

// A file with a second name is overwritten in place after a backup: an interrupt
// while its first new bytes are already in it waits for the write to end, so the
// file is whole and new, with both names, and no backup is left beside it.
TEST(ConvOutputTest, AnInterruptedWriteInPlaceLeavesAWholeFile) {
    Folders f;
    const fs::path target = f.out / "out.txt";
    bool caught = false;
    for (std::size_t size = std::size_t{32} << 20; !caught && size <= (std::size_t{512} << 20); size *= 2) {
        const std::string old(size, 'b'), replacement(size, 'a');
        WriteBytes(f.input, replacement, 0644);
        fs::remove(target.string() + ".2");
        WriteBytes(target, old, 0644);
        fs::create_hard_link(target, target.string() + ".2");
        const FileSnapshot before = FileSnapshot::Of(target);
        Outcome r;
        caught = InterruptMidway(f, target, SIGTERM, r, [&] {
            const int fd = ::open(target.c_str(), O_RDONLY);
            char first = 0;
            const bool started = ::pread(fd, &first, 1, 0) == 1 && first == 'a';
            ::close(fd);
            return started;
        });
        if (!caught)
            continue;
        EXPECT_EQ(r.status, 128 + SIGTERM) << r.err;
        const FileSnapshot after = FileSnapshot::Of(target);
        EXPECT_TRUE(after.bytes == replacement) << "not the whole new output: " << after.bytes.size() << " bytes";
        EXPECT_EQ(after.inode, before.inode);
        EXPECT_EQ(after.links, 2u);
        EXPECT_EQ(Leftovers(f.out), std::vector<std::string>{});
    }
    EXPECT_TRUE(caught) << "the output was never seen half-written";
}

// A link that another user planted in a shared sticky folder is not followed, as
// the kernel would not: root's file stays as it was and no file is made through a
// dangling link; the message names the link.
TEST(ConvOutputTest, ALinkPlantedByAnotherUserIsNotFollowed) {
    if (!IsRoot())
        GTEST_SKIP() << "needs root to make links of other owners";
    Folders f;
    const fs::path shared = f.work / "shared", secret = f.work / "secret", absent = f.work / "absent";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    WriteBytes(secret, kOld, 0600);
    for (const fs::path& target : {secret, absent}) {
        SCOPED_TRACE(target.filename().string());
        const fs::path link = shared / ("report-" + target.filename().string());
        fs::create_symlink(target, link);
        ASSERT_EQ(::lchown(link.c_str(), kOtherUser, kOtherUser), 0);
        const FileSnapshot before = FileSnapshot::Of(target);
        const Outcome r = RunConv({{"--to", "windows", "-o", link.string(), f.input.string()}}, f.work.path());
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find("not following the symbolic link " + link.string()), std::string::npos) << r.err;
        if (before.exists)
            ExpectUnchanged(before, FileSnapshot::Of(target));
        else
            EXPECT_FALSE(fs::exists(target));
        EXPECT_EQ(Leftovers(shared), std::vector<std::string>{});
    }
}

// A backup that cannot be removed after the file was written in place (an
// append-only folder keeps every name) is not a success: exit 1, naming the file.
TEST(ConvOutputTest, ABackupThatCannotBeRemovedFailsTheRun) {
    if (!IsRoot())
        GTEST_SKIP() << "needs root to make a folder append-only";
    Folders f;
    const fs::path target = f.out / "out.txt";
    WriteBytes(target, kOld, 0644);
    fs::create_hard_link(target, f.out / "out.2");
    if (!Shell("chattr +a " + ShellQuoted(f.out) + " 2>/dev/null"))
        GTEST_SKIP() << "the file system has no append-only folders";
    const Outcome r = RunConv({{"--to", "unix", "-o", target.string(), f.input.string()}}, f.work.path());
    const std::vector<std::string> left = Leftovers(f.out);
    EXPECT_TRUE(Shell("chattr -a " + ShellQuoted(f.out)));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(ReadBytes(target), kUnix);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_NE(r.err.find("written, but " + (f.out / left[0]).string() + " could not be removed"), std::string::npos)
        << r.err;
}

// Random kills during runs over 1,000 files, on the disk's file system and on
// tmpfs: every file is whole (old or new) and nothing is left behind, but for the
// one new file that may be between its name and its rename when a kill lands.
TEST(ConvOutputTest, KillsDuringAnInPlaceRunLeaveNothingBehind) {
    constexpr int kFiles = 1000, kKills = 8;
    std::string old, converted;
    for (int k = 0; k < 700; ++k) {
        old += kInput;
        converted += kUnix;
    }
    std::mt19937 random{std::random_device{}()};
    std::vector<fs::path> places = {fs::temp_directory_path()};
    if (fs::is_directory("/dev/shm"))
        places.push_back("/dev/shm");
    for (const fs::path& place : places) {
        SCOPED_TRACE(place.string());
        std::string pattern = (place / "velto-kill-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        const fs::path dir = pattern;
        Launch launch{{"--in-place", "--to", "unix"}};
        for (int k = 0; k < kFiles; ++k)
            launch.args.push_back((dir / (std::to_string(k) + ".txt")).string());
        const auto reset = [&] {
            for (std::size_t k = 3; k < launch.args.size(); ++k)
                WriteBytes(launch.args[k], old, 0644);
        };
        reset();
        const auto start = std::chrono::steady_clock::now();
        ASSERT_EQ(RunConv(launch, dir).status, 0);
        const auto whole = std::chrono::steady_clock::now() - start;
        int landed = 0;
        std::size_t leftovers = 0;
        for (int kill = 0; kill < kKills; ++kill) {
            reset();
            const pid_t child = Start(launch, dir);
            std::this_thread::sleep_for(std::uniform_int_distribution<long long>(0, whole.count())(random) *
                                        std::chrono::steady_clock::duration(1));
            ::kill(child, SIGKILL);
            landed += Wait(child, dir).status == 128 + SIGKILL ? 1 : 0;
            leftovers += Leftovers(dir).size();
            for (const fs::path entry : Leftovers(dir))
                fs::remove(dir / entry);
            int mixed = 0;
            for (std::size_t k = 3; k < launch.args.size(); ++k) {
                const std::string bytes = ReadBytes(launch.args[k]);
                mixed += bytes == old || bytes == converted ? 0 : 1;
            }
            EXPECT_EQ(mixed, 0) << "files neither old nor new";
        }
        std::printf("%s: %d files, run of %.0f ms, %d kills landed, %zu files left behind\n", place.c_str(), kFiles,
                    std::chrono::duration<double, std::milli>(whole).count(), landed, leftovers);
        EXPECT_LE(leftovers, static_cast<std::size_t>(landed));
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
}

// An input that another program cuts short while --in-place reads it: that file is
// reported and left as it is, every other file is converted, the report says which,
// and no temporary file is left.
TEST(ConvOutputTest, AnInputCutShortDuringAnInPlaceRunIsReportedAndTheRestConverted) {
    Folders f;
    Launch launch{{"--in-place", "--to", "unix"}};
    for (int k = 0; k < 20; ++k) {
        launch.args.push_back((f.out / (std::to_string(k) + ".txt")).string());
        WriteBytes(launch.args.back(), kInput, 0644);
    }
    const fs::path big = f.out / "big.txt";
    launch.args.push_back(big.string());
    bool caught = false;
    for (std::size_t size = std::size_t{64} << 20; !caught && size <= (std::size_t{512} << 20); size *= 2) {
        std::string bytes;
        bytes.reserve(size);
        while (bytes.size() < size)
            bytes += kInput;
        WriteBytes(big, bytes, 0644);
        for (std::size_t k = 3; k + 1 < launch.args.size(); ++k)
            WriteBytes(launch.args[k], kInput, 0644);
        const pid_t child = Start(launch, f.work.path());
        const std::string maps = "/proc/" + std::to_string(child) + "/maps";
        int raw = 0;
        bool cut = false;
        while (!cut && ::waitpid(child, &raw, WNOHANG) == 0) {
            if (ReadBytes(maps).find(big.string()) == std::string::npos)
                continue;
            ::kill(child, SIGSTOP);
            cut = ::truncate(big.c_str(), 0) == 0;
            ::kill(child, SIGCONT);
        }
        const Outcome r = Wait(child, f.work.path());
        caught =
            r.err.find(big.string() + ": the file was cut short while it was read: not converted") != std::string::npos;
        if (!caught)
            continue;
        EXPECT_EQ(r.status, 1) << r.err;
        EXPECT_EQ(r.err.find("nothing written"), std::string::npos) << r.err;
        for (std::size_t k = 3; k + 1 < launch.args.size(); ++k)
            EXPECT_EQ(ReadBytes(launch.args[k]), kUnix) << launch.args[k];
        EXPECT_EQ(fs::file_size(big), 0u) << "the file cut short is left as it is";
        EXPECT_EQ(Leftovers(f.out), std::vector<std::string>{});
    }
    EXPECT_TRUE(caught) << "the input was never seen while it was mapped";
}

} // namespace
} // namespace velto::test
