// velto-conv as users run it: files in a temporary folder, exit status, output bytes
// and messages.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

namespace fs = std::filesystem;

// 日本ｱa, then a line break, then b and a line break, in each format.
const std::string kWindows = "\x93\xFA\x96\x7B\xB1" "a\r\nb\r\n";
const std::string kUnix = "\xC6\xFC\xCB\xDC\x8E\xB1" "a\nb\n";
const std::string kNetwork = "\x1B$BF|K\\\x1B(I1\x1B(Ba\r\nb\r\n";
const std::string kMac = "\x93\xFA\x96\x7B\xB1" "a\rb\r";

const std::string kNulWarning = "テキスト中にNULL文字が含まれています！\nこの文字はVeltoで強制的に削除されます。";
const std::string kLineBreakWarning = "不正な改行コードを自動変換します。";

struct Result {
    int status = -1;
    std::string out;
    std::string err;
};

class VeltoConv : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("velto-conv-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    std::string Make(const std::string& name, const std::string& bytes) const {
        std::ofstream(Path(name), std::ios::binary) << bytes;
        return Path(name);
    }

    static std::string Slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Runs velto-conv with the arguments (already quoted for the shell).
    Result Run(const std::string& args, const std::string& stdinFile = "") const {
        const std::string out = Path("stdout"), err = Path("stderr");
        std::string command = std::string("'") + VELTO_CONV_PATH + "' " + args + " >'" + out + "' 2>'" + err + "'";
        if (!stdinFile.empty())
            command += " <'" + stdinFile + "'";
        const int raw = std::system(command.c_str());
        Result r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = Slurp(out);
        r.err = Slurp(err);
        return r;
    }

    fs::path dir_;
};

std::string Quote(const std::string& path) { return "'" + path + "'"; }

TEST_F(VeltoConv, ConvertsEveryFormatToEveryFormat) {
    const struct {
        const char* name;
        const std::string& bytes;
    } formats[] = {{"windows", kWindows}, {"unix", kUnix}, {"network", kNetwork}, {"mac", kMac}};
    for (const auto& from : formats) {
        const std::string file = Make(std::string(from.name) + ".txt", from.bytes);
        for (const auto& to : formats) {
            const Result r = Run("--allow-mac --to " + std::string(to.name) + " " + Quote(file));
            EXPECT_EQ(r.status, 0) << from.name << " to " << to.name << ": " << r.err;
            EXPECT_EQ(r.out, to.bytes) << from.name << " to " << to.name;
            EXPECT_EQ(r.err, "") << from.name << " to " << to.name;
        }
        // Without --to the detected format is written back unchanged.
        const Result same = Run("--allow-mac " + Quote(file));
        EXPECT_EQ(same.out, from.bytes) << from.name;
    }
}

TEST_F(VeltoConv, DetectPrintsTheStatusBarWords) {
    const std::string win = Make("w.txt", kWindows), unix = Make("u.txt", kUnix), net = Make("n.txt", kNetwork),
                      mac = Make("m.txt", kMac);
    Result r = Run("--detect --allow-mac " + Quote(win) + " " + Quote(unix) + " " + Quote(net) + " " + Quote(mac));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, win + ": WIN(SJIS/CRLF)\n" + unix + ": UNIX(EUC/LF)\n" + net + ": NET(JIS/CRLF)\n" + mac +
                         ": MAC(SJIS/CR)\n");
    EXPECT_EQ(r.err, "");
    // Without the Mac permission a CR file is Windows, with the line-break warning.
    r = Run("-d " + Quote(mac));
    EXPECT_EQ(r.out, "WIN(SJIS/CRLF)\n");
    EXPECT_EQ(r.err, "velto-conv: " + mac + ": " + kLineBreakWarning + "\n");
}

TEST_F(VeltoConv, WarnsAboutNulBytesAndLineBreaksThenConverts) {
    // Shift_JIS with LF line breaks and a NUL: both messages, in order; the NUL is dropped.
    const std::string file = Make("nul.txt", std::string("\x82\xA0\0b\n", 5));
    const Result r = Run("--to windows " + Quote(file));
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "\x82\xA0" "b\r\n");
    EXPECT_EQ(r.err, "velto-conv: " + file + ": " + kNulWarning + "\nvelto-conv: " + file + ": " + kLineBreakWarning + "\n");
}

// Large files are mapped rather than read. The decoders look one byte past the end,
// which must read as the terminating NUL even when the file fills its last page
// exactly: a final EUC lead byte pairs with it and gives 81 FE. The same bytes come
// through standard input, which is always read.
TEST_F(VeltoConv, LargeFilesEndInTheTerminatingNul) {
    for (const std::size_t size : {std::size_t{1} << 20, (std::size_t{1} << 20) + 4095, std::size_t{3} << 20}) {
        SCOPED_TRACE(size);
        std::string euc(size - 1, 'a');
        euc[size / 2] = '\0';
        euc += '\xA4';
        std::string expected(size - 2, 'a');
        expected += "\x81\xFE";
        const std::string file = Make("large.txt", euc);
        for (const std::string& args : {Quote(file), std::string("-")}) {
            const Result r = Run("--to windows " + args, args == "-" ? file : "");
            EXPECT_EQ(r.status, 0);
            EXPECT_TRUE(r.out == expected) << "output of " << r.out.size() << " bytes";
            EXPECT_NE(r.err.find(kNulWarning), std::string::npos);
        }
    }
}

TEST_F(VeltoConv, ReadsStandardInput) {
    const std::string file = Make("in.txt", kUnix);
    Result r = Run("--to network", file);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kNetwork);
    r = Run("--detect -", file);
    EXPECT_EQ(r.out, "UNIX(EUC/LF)\n");
}

TEST_F(VeltoConv, OutputReplacesTheFileKeepingItsPermissions) {
    const std::string in = Make("in.txt", kWindows);
    const std::string out = Make("out.txt", "old contents");
    ASSERT_EQ(::chmod(out.c_str(), 0640), 0);
    const Result r = Run("--to unix -o " + Quote(out) + " " + Quote(in));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Slurp(out), kUnix);
    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Nothing is left beside it.
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_))
        ++entries;
    EXPECT_EQ(entries, 4); // in.txt, out.txt, stdout, stderr
}

TEST_F(VeltoConv, FailuresLeaveTheOldOutputAndExitNonZero) {
    const std::string in = Make("in.txt", kWindows);
    const std::string out = Make("out.txt", "old contents");
    struct Case {
        std::string args;
        int status;
        std::string message; // part of standard error
    };
    const Case cases[] = {
        {"-o " + Quote(out) + " " + Quote(Path("missing.txt")), 1, "cannot read " + Path("missing.txt")},
        {"-o " + Quote(out) + " " + Quote(dir_.string()), 1, "cannot read"},
        {"--frobnicate " + Quote(in), 2, "unknown option '--frobnicate'"},
        {"--to ebcdic -o " + Quote(out) + " " + Quote(in), 2, "unknown format 'ebcdic'"},
        {"--to", 2, "needs a format"},
        {Quote(in) + " " + Quote(in), 2, "one input file"},
        {"--detect -o " + Quote(out) + " " + Quote(in), 2, "takes no --to or --output"},
        {"-o " + Quote(Path("no/such/dir/out.txt")) + " " + Quote(in), 1, "cannot write"},
    };
    for (const Case& c : cases) {
        const Result r = Run(c.args);
        EXPECT_EQ(r.status, c.status) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << " gave: " << r.err;
        EXPECT_EQ(Slurp(out), "old contents") << c.args;
    }
    // An output that cannot be written at all: a directory in its place. The
    // temporary file is removed again.
    fs::create_directory(Path("taken"));
    Result r = Run("-o " + Quote(Path("taken")) + " " + Quote(in));
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(fs::is_directory(Path("taken")));
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".velto-"), std::string::npos) << e.path();
    // A full device on standard output.
    if (fs::exists("/dev/full")) {
        const int raw = std::system((std::string("'") + VELTO_CONV_PATH + "' " + Quote(in) + " >/dev/full 2>/dev/null").c_str());
        EXPECT_EQ(WEXITSTATUS(raw), 1);
    }
}

TEST_F(VeltoConv, HelpAndVersion) {
    Result r = Run("--help");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.rfind("Usage: velto-conv", 0), 0u);
    EXPECT_NE(r.out.find("--allow-mac"), std::string::npos);
    r = Run("--version");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "velto-conv 0.1.0\n");
}

} // namespace
