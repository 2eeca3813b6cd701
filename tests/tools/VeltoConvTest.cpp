// velto-conv as users run it: files in a temporary folder, exit status, output bytes
// and messages.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// 日本ｱa, then a line break, then b and a line break, in each format.
const std::string kWindows =
    "\x93\xFA\x96\x7B\xB1"
    "a\r\nb\r\n";
const std::string kUnix =
    "\xC6\xFC\xCB\xDC\x8E\xB1"
    "a\nb\n";
const std::string kNetwork = "\x1B$BF|K\\\x1B(I1\x1B(Ba\r\nb\r\n";
const std::string kMac =
    "\x93\xFA\x96\x7B\xB1"
    "a\rb\r";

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
        dir_ = fs::temp_directory_path() / ("velto-conv-test-" + std::to_string(::getpid()) + "-" +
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
        return Shell(std::string("'") + VELTO_CONV_PATH + "' " + args, stdinFile);
    }

    // Runs a shell command (already quoted) with its output streams caught.
    Result Shell(const std::string& line, const std::string& stdinFile = "") const {
        const std::string out = Path("stdout"), err = Path("stderr");
        std::string command = line + " >'" + out + "' 2>'" + err + "'";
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

bool IsRootUser() { return ::geteuid() == 0; }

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
    EXPECT_EQ(r.out,
              "\x82\xA0"
              "b\r\n");
    EXPECT_EQ(r.err,
              "velto-conv: " + file + ": " + kNulWarning + "\nvelto-conv: " + file + ": " + kLineBreakWarning + "\n");
}

// Large files are mapped rather than read. The decoders look one byte past the end,
// which must read as the terminating NUL even when the file fills its last page
// exactly: a final EUC lead byte, cut short by it, gives the geta mark. The same bytes
// come through standard input, which is always read.
TEST_F(VeltoConv, LargeFilesEndInTheTerminatingNul) {
    for (const std::size_t size : {std::size_t{1} << 20, (std::size_t{1} << 20) + 4095, std::size_t{3} << 20}) {
        SCOPED_TRACE(size);
        std::string euc(size - 1, 'a');
        euc[size / 2] = '\0';
        euc += '\xA4';
        std::string expected(size - 2, 'a');
        expected += "\x81\xAC";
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
        {"--from unix " + Quote(in), 2, "--from takes only utf-8"},
        {"--in-place -", 2, "cannot replace standard input"},
        {"--keep-time " + Quote(in), 2, "--keep-time goes with --in-place"},
        {"--detect -o " + Quote(out) + " " + Quote(in), 2, "--detect converts nothing"},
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
        const int raw =
            std::system((std::string("'") + VELTO_CONV_PATH + "' " + Quote(in) + " >/dev/full 2>/dev/null").c_str());
        EXPECT_EQ(WEXITSTATUS(raw), 1);
    }
}

TEST_F(VeltoConv, CharactersThatBecomeGetaAreWarnedAboutAndStrictRefuses) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string to;
        std::string out; // without --strict
        std::string warning; // part of standard error
    };
    const std::vector<Case> cases = {
        {"ibm extension to unix", "\x82\xA0\r\n\xFA\x40", "unix", "\xA4\xA2\n\xA2\xAE",
         "1 文字あり、〓 などに置き換えます（最初は 2 行目、文字: ⅰ）"},
        {"user-defined to network", "\x82\xA0\xF0\x40", "network", "\x1B$B$\"\x7F!\x1B(B",
         "NET(JIS/CRLF) 形式で表せない文字が 1 文字"},
        {"euc x 0212 read", "a\n\x8F\xB0\xA1\n", "windows", "a\r\n\x81\xAC\r\n",
         "1 文字あり、〓 に置き換えます（最初は 2 行目）"},
        // A lead byte without a trail byte is the geta mark alone: the bytes after it stay.
        {"lead without trail and FA 4A to unix", "\x82\xA0\x95\r\n\xFA\x4A", "unix", "\xA4\xA2\xA2\xAE\n\xA2\xAE",
         "2 文字あり、〓 などに置き換えます（最初は 1 行目、文字: x95 Ⅰ）"},
        {"lead before FE to network", "\x82\xA0\x95\xFE\r\n", "network", "\x1B$B$\"\x22\x2E\x1B(B\xFE\r\n",
         "NET(JIS/CRLF) 形式で表せない文字が 1 文字"},
    };
    for (const Case& c : cases) {
        const std::string file = Make("in.txt", c.bytes);
        Result r = Run("--to " + c.to + " " + Quote(file));
        EXPECT_EQ(r.status, 0) << c.name;
        EXPECT_EQ(r.out, c.out) << c.name;
        EXPECT_NE(r.err.find(c.warning), std::string::npos) << c.name << ": " << r.err;
        const std::string out = Make("out.txt", "old");
        r = Run("--strict --to " + c.to + " -o " + Quote(out) + " " + Quote(file));
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.err.find("(--strict)"), std::string::npos) << c.name;
        EXPECT_EQ(Slurp(out), "old") << c.name;
    }
    // A 〓 of the text's own and the formats that hold everything: no warning.
    const std::string own = Make("own.txt", "\x82\xA0\x81\xAC\xFA\x40\r\n");
    for (const std::string to : {"windows", "mac"}) {
        const Result r = Run("--strict --to " + to + " " + Quote(own));
        EXPECT_EQ(r.status, 0) << to;
        EXPECT_EQ(r.err, "") << to;
    }
    EXPECT_EQ(Run("--strict --to unix " + Quote(Make("geta.txt", "\x82\xA0\x81\xAC"))).err, "");
}

// UTF-8 goes over the editor's Shift_JIS table, which agrees with iconv's CP932 for
// every character both hold.
TEST_F(VeltoConv, ConvertsToAndFromUtf8AsIconvDoes) {
    const std::string utf8 = "日本語のテキスト、ｶﾀｶﾅ、①≒ⅰ髙\nabc\n";
    const std::string u = Make("u.txt", utf8);
    const auto Iconv = [&](const std::string& args, const std::string& file) {
        return Shell("iconv " + args + " " + Quote(file)).out;
    };
    Result r = Run("--from utf-8 --to unix " + Quote(u));
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string sjis = Iconv("-f UTF-8 -t CP932", u);
    ASSERT_FALSE(sjis.empty());
    const std::string s = Make("s.txt", sjis);
    EXPECT_EQ(Run("--from utf-8 --to windows " + Quote(u)).out, Run("--to windows " + Quote(s)).out);
    r = Run("--to utf-8 " + Quote(s));
    EXPECT_EQ(r.out, utf8);
    EXPECT_EQ(r.out, Iconv("-f CP932 -t UTF-8", s));
    // Windows line breaks come out as LF; an EUC-JP file reads as always.
    EXPECT_EQ(Run("--to utf-8 " + Quote(Make("e.txt", kUnix))).out, "日本ｱa\nb\n");
    // A character Shift_JIS cannot hold becomes 〓 and is reported.
    r = Run("--from utf-8 " + Quote(Make("emoji.txt", "a\n😀〓\n")));
    EXPECT_EQ(r.out, "a\r\n\x81\xAC\x81\xAC\r\n");
    EXPECT_NE(r.err.find("1 文字あり、〓 などに置き換えます（最初は 2 行目、文字: 😀）"), std::string::npos) << r.err;
    EXPECT_EQ(Run("--strict --from utf-8 " + Quote(Path("emoji.txt"))).status, 1);
}

// Input that is not UTF-8 is refused whole: nothing is written, the first bad byte is
// named by its offset and line, and --in-place goes on with the other files.
TEST_F(VeltoConv, FromUtf8RefusesInputThatIsNotUtf8) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string where;
    };
    const std::vector<Case> cases = {
        {"shift_jis after utf-8", "ok\n\xE3\x81\x82\x82\xA0\n", "オフセット 6、2 行目"},
        {"sequence cut at the end", "abc\xE3\x81", "オフセット 3、1 行目"},
        {"continuation byte first",
         "\x80"
         "abc",
         "オフセット 0、1 行目"},
        {"overlong form", "a\n\n\xC0\xAF", "オフセット 3、3 行目"},
        {"surrogate", "\xED\xA0\x80", "オフセット 0、1 行目"},
    };
    for (const Case& c : cases) {
        const std::string in = Make("in.txt", c.bytes), out = Make("out.txt", "old");
        Result r = Run("--from utf-8 -o " + Quote(out) + " " + Quote(in));
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_NE(r.err.find(c.where), std::string::npos) << c.name << ": " << r.err;
        EXPECT_EQ(Slurp(out), "old") << c.name;
        r = Run("--from utf-8 " + Quote(in));
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.out, "") << c.name;
    }
    // A file converted already is refused and left as it is; the others are converted,
    // and a second run leaves them as they are too.
    const std::string sjis = "\x93\xFA\x96\x7B\r\n";
    const std::string good = Make("good.txt", "日本\n"), done = Make("done.txt", sjis);
    Result r = Run("--in-place --from utf-8 " + Quote(done) + " " + Quote(good));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "velto-conv: " + done + ": UTF-8 ではないバイトがあります（オフセット 0、1 行目）。変換しません。\n");
    EXPECT_EQ(Slurp(good), sjis);
    EXPECT_EQ(Slurp(done), sjis);
    r = Run("--in-place --from utf-8 " + Quote(good));
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(Slurp(good), sjis);
}

// The UTF-8 is made a block of 1 MiB at a time: a CR LF, a pair or a code held twice
// (0xEEEF, the NEC-selected twin of ⅰ) on a block's edge comes out as iconv has it.
TEST_F(VeltoConv, Utf8OutputIsWholeAcrossItsBlocks) {
    const std::size_t block = 1 << 20;
    for (const std::string atEdge : {"\r\n", "\x8a\xbf", "\xee\xef"}) {
        std::string sjis = "\x82\xa0" + std::string(block - 3, 'a'); // あ: Shift_JIS, not EUC-JP
        sjis += atEdge + "\xee\xef\r\nz\r\n";
        const std::string s = Make("s.txt", sjis);
        const Result r = Run("--to utf-8 " + Quote(s));
        ASSERT_EQ(r.status, 0) << r.err;
        std::string expected = Shell("iconv -f CP932 -t UTF-8 " + Quote(s) + " | sed 's/\\r$//'").out;
        EXPECT_TRUE(r.out == expected) << testing::PrintToString(atEdge);
    }
}

// A UTF-8 file is detected: converted to itself it keeps every byte, and to a Shift_JIS
// based format it gives iconv's bytes, the wave dash as its code page 932 twin and 〓
// for what code page 932 lacks.
TEST_F(VeltoConv, DetectsUtf8AndConvertsItWithoutFrom) {
    const std::string kinds = "漢字𠮷😀é㋿한글\xEE\x80\x80\xEF\x9C\x81";
    for (const std::string& original : {"\xEF\xBB\xBF" + kinds + "〜\r\nx\r\n", kinds + "〜\nx\n"}) {
        const std::string u = Make("kinds.txt", original);
        Result r = Run(Quote(u));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, original);
        EXPECT_EQ(r.err, "");
        r = Run("--to windows " + Quote(u));
        const std::string expected =
            Shell("printf '漢字〓〓〓〓〓〓\xEE\x80\x80〓～\\r\\nx\\r\\n' | iconv -f UTF-8 -t CP932").out;
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(r.out, expected);
        EXPECT_NE(r.err.find("7 文字あり"), std::string::npos) << r.err;
    }
    const Result r = Run("--detect " + Quote(Make("a.txt", "\xEF\xBB\xBF\xE6\xBC\xA2\r\n")) + " " +
                         Quote(Make("b.txt", "\xE6\xBC\xA2\n")));
    EXPECT_EQ(r.out, Path("a.txt") + ": UTF-8 BOM(CRLF)\n" + Path("b.txt") + ": UTF-8(LF)\n");
}

TEST_F(VeltoConv, DetectNamesUtf8AndCountsLineBreaks) {
    const std::string u = Make("u.txt", "日本\r\nx\n");
    Result r = Run("--detect --verbose " + Quote(u));
    EXPECT_EQ(r.out, "UTF-8(LF) CRLF=1 LF=1 CR=0\n");
    EXPECT_NE(r.err.find("不正な改行コード"), std::string::npos) << r.err;
    // Shift_JIS and EUC-JP text is no UTF-8, nor is plain ASCII.
    const std::string w = Make("w.txt", kWindows), e = Make("e.txt", kUnix), a = Make("a.txt", "a\rb\r\nc");
    r = Run("-d -v " + Quote(w) + " " + Quote(e) + " " + Quote(a));
    EXPECT_EQ(r.out, w + ": WIN(SJIS/CRLF) CRLF=2 LF=0 CR=0\n" + e + ": UNIX(EUC/LF) CRLF=0 LF=2 CR=0\n" + a +
                         ": WIN(SJIS/CRLF) CRLF=1 LF=0 CR=1\n");
    EXPECT_EQ(r.err.find("UTF-8"), std::string::npos) << r.err;
}

TEST_F(VeltoConv, InPlaceConvertsEveryFileAndGoesOnAfterOneThatFails) {
    std::vector<std::string> files;
    std::string args;
    for (int k = 0; k < 40; ++k) {
        std::string name = std::to_string(k);
        name += ".txt";
        files.push_back(Make(name, kWindows));
        args += ' ';
        args += Quote(files.back());
    }
    const std::string locked = Make("locked.txt", kWindows);
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    fs::create_directory(Path("folder"));
    const std::string old = Make("old.txt", kWindows);
    struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, old.c_str(), times, 0), 0);
    const Result r = Run("--in-place --to unix --keep-time" + args + " " + Quote(Path("missing.txt")) + " " +
                         Quote(Path("folder")) + " " + Quote(old) + (IsRootUser() ? "" : " " + Quote(locked)));
    EXPECT_EQ(r.status, 1);
    for (const std::string& file : files)
        EXPECT_EQ(Slurp(file), kUnix) << file;
    EXPECT_EQ(Slurp(old), kUnix);
    struct stat st {};
    ASSERT_EQ(::stat(old.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
    // A message for each file that failed, in the order given.
    const std::size_t missing = r.err.find(Path("missing.txt") + ": cannot read");
    const std::size_t folder = r.err.find(Path("folder") + ": not a regular file");
    EXPECT_NE(missing, std::string::npos) << r.err;
    EXPECT_NE(folder, std::string::npos) << r.err;
    EXPECT_LT(missing, folder);
    if (!IsRootUser()) {
        EXPECT_NE(r.err.find(locked + ": cannot read"), std::string::npos) << r.err;
    }
    for (const auto& e : fs::directory_iterator(dir_))
        EXPECT_EQ(e.path().filename().string().find(".velto-"), std::string::npos) << e.path();
    // A few files are replaced one by one, with the same result.
    EXPECT_EQ(Run("-i --keep-time --to network " + Quote(old)).status, 0);
    EXPECT_EQ(Slurp(old), kNetwork);
    ASSERT_EQ(::stat(old.c_str(), &st), 0);
    EXPECT_EQ(st.st_mtim.tv_sec, 1000000000);
    // All good: exit 0; --strict refuses one file and goes on.
    EXPECT_EQ(Run("-i --to network" + args).status, 0);
    EXPECT_EQ(Slurp(files[0]), kNetwork);
    const std::string losing = Make("losing.txt", "\x82\xA0\xFA\x40");
    const Result strict = Run("-i -s --to unix " + Quote(losing) + args);
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(Slurp(losing), "\x82\xA0\xFA\x40");
    EXPECT_EQ(Slurp(files[39]), kUnix);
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
