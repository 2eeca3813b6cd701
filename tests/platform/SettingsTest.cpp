// The settings store over a temporary file, and at its default place.
#include <sys/resource.h>
#include <sys/stat.h>

#include <unistd.h>
#include <wx/app.h>

#include <chrono>
#include <csignal>
#include <cstdio>

#include <cstdlib>
#include <optional>

#include <wx/config.h>

#include "platform/Settings.h"
#include "res/CommandIds.h"
#include "tests/fileio/FileChecks.h"
#include "tests/support/GuiTestSupport.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

class SettingsTest : public testing::Test {
protected:
    void SetUp() override { ResetSettings(); }
};

TEST_F(SettingsTest, IntegersKeepTheir32Bits) {
    constexpr IntSetting absent{"Absent", 42};
    constexpr IntSetting probe{"Key", 7};
    EXPECT_EQ(GetSettingInt(absent), 42);
    for (const int value : {0, 1, -16, 1048576, -1, static_cast<int>(0xFF000000), static_cast<int>(0x80000000)}) {
        SCOPED_TRACE(value);
        EXPECT_TRUE(WriteSettingInt(probe, value));
        EXPECT_EQ(GetSettingInt(probe), value);
    }
    // The file is written at once, under LastStatus.
    const std::string file = ReadFileBytes(SettingsFile());
    EXPECT_NE(file.find("[LastStatus]"), std::string::npos);
    EXPECT_NE(file.find("Key="), std::string::npos);

    // A number written as unsigned reads back as the same 32 bits.
    WriteFileBytes(SettingsFile(), "[LastStatus]\nBackColor=4278190080\n");
    OpenSettingsStore(wxString::FromUTF8(SettingsFile().string()));
    EXPECT_EQ(GetSettingInt(kBackColor), static_cast<int>(0xFF000000));
    EXPECT_EQ(DecodeColor(static_cast<unsigned>(GetSettingInt(kBackColor))), 0x00FFFFFFu);
}

TEST_F(SettingsTest, StringsComeBackAsWritten) {
    constexpr StringSetting absent{"Absent", "既定"};
    EXPECT_EQ(GetSettingString(absent), wxString::FromUTF8("既定")) << "a default is UTF-8";
    for (const wxString& value :
         {wxString(""), wxString::FromUTF8("ＭＳ ゴシック"), wxString(" $HOME %Y "), wxString("a=b;c\\d\"e")}) {
        SCOPED_TRACE(value.utf8_string());
        WriteSettingString(kFontName, value);
        EXPECT_EQ(GetSettingString(kFontName), value);
    }
    // Reopening the store reads the same file back.
    OpenSettingsStore(wxString::FromUTF8(SettingsFile().string()));
    EXPECT_EQ(GetSettingString(kFontName), "a=b;c\\d\"e");
}

// A colour comes back from the file as it went in, black too, which is never stored
// as 0, the value that stands for the system's colour.
TEST_F(SettingsTest, AStoredColourComesBackFromTheFile) {
    for (const unsigned color : {0x000000u, 0xFFFFFFu, 0x123456u}) {
        SCOPED_TRACE(color);
        ASSERT_TRUE(WriteSettingInt(kBackColor, static_cast<int>(EncodeColor(color))));
        OpenSettingsStore(wxString::FromUTF8(SettingsFile().string()));
        const auto stored = static_cast<unsigned>(GetSettingInt(kBackColor));
        EXPECT_NE(stored, 0u);
        EXPECT_EQ(DecodeColor(stored), color);
    }
}

// The file is written when its contents change, and only then: never by wxFileConfig
// itself, neither when it is destroyed.
TEST_F(SettingsTest, OnlyAChangeWritesTheFile) {
    ASSERT_TRUE(WriteSettingInt(kWordWrap, 1));
    ASSERT_TRUE(std::filesystem::exists(SettingsFile()));
    std::filesystem::remove(SettingsFile());
    EXPECT_TRUE(WriteSettingInt(kWordWrap, 1));
    EXPECT_TRUE(WriteSettingString(kTimeStyle, "%Y/%m/%d"));
    EXPECT_TRUE(WriteSettingString(kTimeStyle, "%Y/%m/%d"));
    const std::string once = ReadFileBytes(SettingsFile());
    EXPECT_EQ(once, "[LastStatus]\nWordWrap=1\nTimeStyle=%Y/%m/%d\n");
    std::filesystem::remove(SettingsFile());
    EXPECT_TRUE(WriteSettingString(kTimeStyle, "%Y/%m/%d"));
    delete wxConfigBase::Set(nullptr);
    EXPECT_FALSE(std::filesystem::exists(SettingsFile()));
    OpenSettingsStore(wxString::FromUTF8(SettingsFile().string()));
}

// The file goes through the one replacement: a symbolic link to it stays, and the
// file it names keeps its mode, attributes and other names.
TEST_F(SettingsTest, TheFileKeepsItsLinksModeAndAttributes) {
    ScratchFolder dir;
    ::chmod(dir.path().c_str(), 0755); // a store that others may change is not used
    const auto real = dir / "real.conf";
    WriteBytes(real, "[LastStatus]\nFontSize=-16\n", 0600);
    ASSERT_TRUE(Shell("setfattr -n user.backup -v no " + ShellQuoted(real)));
    std::filesystem::create_hard_link(real, dir / "other-name.conf");
    std::filesystem::create_symlink("real.conf", dir / "Velto.conf");
    OpenSettingsStore(wxString::FromUTF8((dir / "Velto.conf").string()));
    const FileSnapshot before = FileSnapshot::Of(real);
    EXPECT_TRUE(WriteSettingInt(kFontSize, -20));
    const FileSnapshot after = FileSnapshot::Of(real);
    EXPECT_EQ(after.bytes, "[LastStatus]\nFontSize=-20\n");
    ExpectSameMetadata(before, after);
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "Velto.conf"));
    EXPECT_EQ(ReadBytes(dir / "other-name.conf"), after.bytes);
    EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{});
}

// A file that cannot be written: one message for the run, however many writes
// follow, the values kept in memory, and nothing left beside the file.
TEST_F(SettingsTest, AFileThatCannotBeWrittenIsReportedOncePerRun) {
    ScratchFolder dir;
    ::chmod(dir.path().c_str(), 0755); // a store that others may change is not used
    const auto locked = dir / "locked";
    std::filesystem::create_directory(locked);
    WriteBytes(locked / "Velto.conf", "[LastStatus]\nWordWrap=0\n", 0644);
    WriteBytes(dir / "a-file", "", 0644);
    // A file that cannot be read is not overwritten with defaults either.
    WriteBytes(dir / "secret.conf", "[LastStatus]\nWordWrap=1\n", 0000);
    WriteBytes(dir / "full.conf", "[LastStatus]\nWordWrap=0\n", 0640);
    struct Case {
        const char* name;
        std::filesystem::path file;
        bool asNobody;
        bool fullDisk; // a file-size limit below the new contents
    };
    const Case cases[] = {
        {"its folder is a file", dir / "a-file" / "Velto.conf", false, false},
        {"a full disk", dir / "full.conf", false, true},
        {"a read-only folder, as nobody", locked / "Velto.conf", true, false},
        {"an unreadable file, as nobody", dir / "secret.conf", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Root acts as nobody for these; any other user is unprivileged already.
        if (c.asNobody && IsRoot()) {
            ASSERT_EQ(::chown(locked.c_str(), kNobody, kNogroup), 0);
            ASSERT_EQ(::chown((locked / "Velto.conf").c_str(), kNobody, kNogroup), 0);
            ASSERT_EQ(::chown((dir / "secret.conf").c_str(), kNobody, kNogroup), 0);
        }
        ::chmod(locked.c_str(), 0555);
        const FileSnapshot before = FileSnapshot::Of(c.file);
        MessageRecorder messages;
        {
            std::optional<ActingAsNobody> nobody;
            if (c.asNobody)
                nobody.emplace();
            OpenSettingsStore(wxString::FromUTF8(c.file.string()));
            rlimit saved{};
            ::getrlimit(RLIMIT_FSIZE, &saved);
            const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
            if (c.fullDisk) {
                const rlimit small{16, saved.rlim_max};
                ::setrlimit(RLIMIT_FSIZE, &small);
            }
            EXPECT_FALSE(WriteSettingInt(kWordWrap, 1));
            EXPECT_FALSE(WriteSettingString(kTimeStyle, "%Y/%m/%d"));
            EXPECT_FALSE(WriteSettingInt(kWordWrap, 0));
            ::setrlimit(RLIMIT_FSIZE, &saved);
            std::signal(SIGXFSZ, savedSignal);
        }
        ASSERT_EQ(messages.ids, std::vector<int>{IDS_SETTINGS_NOT_SAVED});
        EXPECT_NE(messages.texts[0].Find(wxString::FromUTF8(c.file.string())), wxNOT_FOUND) << messages.texts[0];
        EXPECT_EQ(GetSettingString(kTimeStyle), "%Y/%m/%d");
        if (before.exists)
            ExpectUnchanged(before, FileSnapshot::Of(c.file));
        EXPECT_EQ(Leftovers(c.file.parent_path()), std::vector<std::string>{});
    }
    ResetSettings();
}

// A store that another user could change (their folder or file, a link of theirs,
// a folder or file that others may write) is not used: the defaults are in force,
// the user is told once, naming the file, and nothing is written to it, also when
// the folder is planted only after the store was opened.
TEST_F(SettingsTest, AStoreThatAnotherUserCouldChangeIsNotUsed) {
    if (!IsRoot())
        GTEST_SKIP() << "needs root to make files of other owners";
    ScratchFolder dir;
    ::chmod(dir.path().c_str(), 0755);
    const auto victim = dir / "bashrc";
    const std::string stored = "[LastStatus]\nWordWrap=1\n";
    struct Case {
        const char* name;
        const char* folder;
        uid_t folderOwner;
        mode_t folderMode;
        uid_t fileOwner;
        mode_t fileMode;
        bool linkToVictim; // Velto.conf a link (of the folder's owner) to the user's own file
        bool plantedAfterOpen;
    };
    const Case cases[] = {
        {"another user's folder, linked to the user's file", "theirs", kOtherUser, 0755, kOtherUser, 0644, true, false},
        {"another user's file in the user's folder", "file-theirs", 0, 0755, kOtherUser, 0644, false, false},
        {"a link of another user's in the user's folder", "link-theirs", 0, 0755, kOtherUser, 0644, true, false},
        {"a folder its group may write to", "group-folder", 0, 0775, 0, 0644, false, false},
        {"a file others may write to", "open-file", 0, 0755, 0, 0666, false, false},
        {"a folder planted after the start", "planted", kOtherUser, 0755, kOtherUser, 0644, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(victim, "# the user's own\n", 0644);
        const auto folder = dir / c.folder, file = folder / "Velto.conf";
        const auto plant = [&] {
            std::filesystem::create_directory(folder);
            ASSERT_EQ(::chown(folder.c_str(), c.folderOwner, c.folderOwner), 0);
            ::chmod(folder.c_str(), c.folderMode);
            if (c.linkToVictim) {
                std::filesystem::create_symlink(victim, file);
                ASSERT_EQ(::lchown(file.c_str(), c.fileOwner, c.fileOwner), 0);
            } else {
                WriteBytes(file, stored, c.fileMode);
                ASSERT_EQ(::chown(file.c_str(), c.fileOwner, c.fileOwner), 0);
                ::chmod(file.c_str(), c.fileMode);
            }
        };
        MessageRecorder messages;
        if (!c.plantedAfterOpen)
            plant();
        OpenSettingsStore(wxString::FromUTF8(file.string()));
        if (c.plantedAfterOpen)
            plant();
        const FileSnapshot before = FileSnapshot::Of(file), victimBefore = FileSnapshot::Of(victim);
        EXPECT_EQ(GetSettingInt(kWordWrap), kWordWrap.defaultValue);
        wxTheApp->ProcessPendingEvents();
        EXPECT_FALSE(WriteSettingInt(kWordWrap, 1));
        EXPECT_FALSE(WriteSettingString(kTimeStyle, "%Y"));
        wxTheApp->ProcessPendingEvents();
        ASSERT_EQ(messages.ids, std::vector<int>{IDS_SETTINGS_FOREIGN});
        EXPECT_NE(messages.texts[0].Find(wxString::FromUTF8(file.string())), wxNOT_FOUND) << messages.texts[0];
        ExpectUnchanged(before, FileSnapshot::Of(file));
        ExpectUnchanged(victimBefore, FileSnapshot::Of(victim));
        EXPECT_EQ(Leftovers(folder), std::vector<std::string>{});
    }
    ResetSettings();
}

// A FIFO or a huge file in the settings file's place neither hangs nor slows the
// start: the defaults are in force, the user is told once, and the file stays as it
// is; a file just under the limit is read as usual.
TEST_F(SettingsTest, ASettingsFileThatIsNoTextFileIsLeftAlone) {
    ScratchFolder dir;
    ::chmod(dir.path().c_str(), 0755);
    const auto fifo = dir / "fifo.conf", huge = dir / "huge.conf", full = dir / "full.conf";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    WriteBytes(huge, "[LastStatus]\nWordWrap=1\n", 0600);
    ASSERT_EQ(::truncate(huge.c_str(), 200 << 20), 0);
    std::string nearLimit = "[LastStatus]\nWordWrap=1\n#";
    nearLimit.resize((1 << 20) - 1, 'x');
    WriteBytes(full, nearLimit + "\n", 0600);
    struct Case {
        std::filesystem::path file;
        int message; // 0: read as usual
    };
    const Case cases[] = {{fifo, IDS_SETTINGS_NOT_REGULAR}, {huge, IDS_SETTINGS_TOO_LARGE}, {full, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        struct stat before {};
        ASSERT_EQ(::stat(c.file.c_str(), &before), 0);
        MessageRecorder messages;
        ::alarm(30); // a start that waits on the FIFO ends the test program
        const auto start = std::chrono::steady_clock::now();
        OpenSettingsStore(wxString::FromUTF8(c.file.string()));
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ::alarm(0);
        std::printf("the store opened over %s in %.3f s\n", c.file.filename().c_str(), seconds);
        EXPECT_LT(seconds, 2.0);
        if (c.message == 0) {
            EXPECT_EQ(GetSettingInt(kWordWrap), 1);
            continue;
        }
        EXPECT_EQ(GetSettingInt(kWordWrap), kWordWrap.defaultValue);
        wxTheApp->ProcessPendingEvents();
        EXPECT_FALSE(WriteSettingInt(kWordWrap, 1));
        ASSERT_EQ(messages.ids, std::vector<int>{c.message});
        EXPECT_NE(messages.texts[0].Find(wxString::FromUTF8(c.file.string())), wxNOT_FOUND) << messages.texts[0];
        struct stat after {};
        ASSERT_EQ(::stat(c.file.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_size, before.st_size);
    }
    ResetSettings();
}

// Without --settings the file is Velto/Velto.conf in the XDG configuration folder,
// which is made (for this user alone) on the first write.
TEST_F(SettingsTest, TheDefaultPlaceIsTheXdgConfigurationFolder) {
    ScratchFolder home;
    const char* savedHome = std::getenv("HOME");
    const std::string oldHome = savedHome ? savedHome : "";
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string oldXdg = savedXdg ? savedXdg : "";
    ::setenv("HOME", home.path().c_str(), 1);
    // A umask that lets the group write (user private groups): the store's own file
    // must still be one the next start accepts.
    const mode_t savedMask = ::umask(002);
    struct Case {
        std::optional<std::string> xdg; // none: unset
        std::filesystem::path expected;
    };
    const Case cases[] = {
        {(home / "xdg").string(), home / "xdg/Velto/Velto.conf"},
        {std::nullopt, home / ".config/Velto/Velto.conf"},
        {"relative/config", home / ".config/Velto/Velto.conf"}, // not absolute: ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg.value_or("unset"));
        std::filesystem::remove_all(c.expected.parent_path());
        if (c.xdg)
            ::setenv("XDG_CONFIG_HOME", c.xdg->c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
        OpenSettingsStore();
        EXPECT_EQ(DefaultSettingsPath().utf8_string(), c.expected.string());
        EXPECT_FALSE(std::filesystem::exists(c.expected.parent_path())) << "made before anything was written";
        EXPECT_TRUE(WriteSettingInt(kWordWrap, 1));
        EXPECT_EQ(ReadBytes(c.expected), "[LastStatus]\nWordWrap=1\n");
        EXPECT_EQ(FileSnapshot::Of(c.expected.parent_path()).mode, 0700u);
        EXPECT_EQ(FileSnapshot::Of(c.expected).mode & 077, 0u) << "a file that others may write is refused";
        OpenSettingsStore();
        EXPECT_EQ(GetSettingInt(kWordWrap), 1);
    }
    ::umask(savedMask);
    ::setenv("HOME", oldHome.c_str(), 1);
    if (savedXdg)
        ::setenv("XDG_CONFIG_HOME", oldXdg.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    ResetSettings();
}

} // namespace
} // namespace velto::test
