// The settings store over a temporary file, and at its default place.
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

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

// Without --settings the file is Velto/Velto.conf in the XDG configuration folder,
// which is made (for this user alone) on the first write.
TEST_F(SettingsTest, TheDefaultPlaceIsTheXdgConfigurationFolder) {
    ScratchFolder home;
    const char* savedHome = std::getenv("HOME");
    const std::string oldHome = savedHome ? savedHome : "";
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    const std::string oldXdg = savedXdg ? savedXdg : "";
    ::setenv("HOME", home.path().c_str(), 1);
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
        OpenSettingsStore();
        EXPECT_EQ(GetSettingInt(kWordWrap), 1);
    }
    ::setenv("HOME", oldHome.c_str(), 1);
    if (savedXdg)
        ::setenv("XDG_CONFIG_HOME", oldXdg.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
    ResetSettings();
}

} // namespace
} // namespace velto::test
