// velto-conv -o as an administrator and an ordinary user meet it: what the output
// file keeps, special files, a full disk, a read-only folder and interrupts.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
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

} // namespace
} // namespace velto::test
