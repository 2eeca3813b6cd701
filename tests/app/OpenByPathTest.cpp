// Opening by name: short names expanded to the spelling on disk, the current
// directory, names left alone, missing names, dropped files, File New and the
// recent-file list, which all take the same road.
#include <unistd.h>

#include <filesystem>
#include <vector>

#include <wx/config.h>
#include <wx/filefn.h>
#include <wx/filehistory.h>
#include <wx/menu.h>

#include "editor/EditDropTarget.h"
#include "platform/ShortName.h"
#include "res/CommandIds.h"
#include "tests/app/AppFixture.h"

namespace velto::test {
namespace {

wxString path(const std::filesystem::path& file) { return wxString::FromUTF8(file.string()); }

class OpenByPathTest : public AppFixture {
protected:
    void SetUp() override { m_cwd = wxGetCwd(); }
    void TearDown() override {
        wxSetWorkingDirectory(m_cwd);
        AppFixture::TearDown();
    }
    // A folder "sub" in the test's folder holding the named files, each holding its own name.
    std::filesystem::path Folder(const std::vector<std::string>& names) {
        const auto sub = dir.file("sub");
        std::filesystem::create_directory(sub);
        for (const std::string& name : names)
            WriteFileBytes(sub / name, name);
        return sub;
    }
    wxDocument* OpenByName(const std::filesystem::path& name) {
        return app().GetDocManager()->OpenDocumentFile(path(name));
    }
    void Drop(const std::vector<std::filesystem::path>& files) {
        auto* target = dynamic_cast<EditDropTarget*>(edit()->GetWindow().GetDropTarget());
        ASSERT_NE(target, nullptr);
        wxArrayString names;
        for (const auto& file : files)
            names.Add(path(file));
        target->OnDropFiles(10, 10, names);
        DrainEvents();
    }

    wxString m_cwd;
};

TEST(ShortForm, BaseOfEightBytesAndExtensionOfFourWithItsDot) {
    struct Case {
        const char* name;
        bool fits;
    };
    for (const Case& c : {Case{"readme.txt", true}, Case{"ABCDEFGH.TXT", true}, Case{"abcdefghi.txt", false},
                          Case{"page.html", false}, Case{"page.htm", true}, Case{"noext", true}, Case{"x.", true},
                          Case{"日本語の.txt", true}, Case{"日本語の名.txt", false}, Case{"*.txt", true},
                          Case{"/a folder with a long name/a.b/short.c", true}, Case{"/tmp/long.name/file", true}}) {
        EXPECT_EQ(FitsShortForm(wxString::FromUTF8(c.name)), c.fits) << c.name;
    }
}

TEST_F(OpenByPathTest, ShortNameOpensUnderTheSpellingOnDiskAndBecomesTheCurrentDirectory) {
    Start();
    const auto folder = dir.file("PROGRA~1");
    std::filesystem::create_directory(folder);
    WriteFileBytes(folder / "readme.txt", "a");
    ASSERT_TRUE(OpenByName(folder / "README.TXT"));
    EXPECT_EQ(doc()->GetFilename(), path(folder / "readme.txt"));
    EXPECT_EQ(doc()->GetFilePath(), path(folder / "readme.txt"));
    EXPECT_EQ(std::filesystem::current_path(), folder);
    EXPECT_EQ(app().GetDocManager()->GetHistoryFile(0), path(folder / "readme.txt"));

    // Spelled as it is on disk, the name wins over one that differs only in case.
    WriteFileBytes(folder / "README.TXT", "b");
    ASSERT_TRUE(OpenByName(folder / "README.TXT"));
    EXPECT_EQ(Text(), "b");
}

TEST_F(OpenByPathTest, LongNamesAreOpenedUnchangedAndLeaveTheDirectory) {
    Start();
    const auto sub = Folder({"page.html", "abcdefghi.txt"});
    ASSERT_TRUE(std::filesystem::current_path() != sub);
    const auto before = std::filesystem::current_path();
    ASSERT_TRUE(OpenByName(sub / "page.html"));
    ASSERT_TRUE(OpenByName(sub / "abcdefghi.txt"));
    EXPECT_EQ(std::filesystem::current_path(), before);

    // Not looked up, so a different case is a missing file, which the load reports.
    MessageRecorder messages;
    EXPECT_FALSE(OpenByName(sub / "PAGE.HTML"));
    EXPECT_EQ(messages.texts.size(), 1u);
}

TEST_F(OpenByPathTest, WildcardsOpenTheFirstMatchAndRelativeNamesStayTheSameFile) {
    Start();
    const auto sub = Folder({"b.txt", "a.txt", "c.cgi"});
    ASSERT_TRUE(OpenByName(sub / "*.TXT"));
    EXPECT_EQ(doc()->GetFilename(), path(sub / "a.txt"));

    // The folder becomes the current directory after the name was made whole.
    ASSERT_TRUE(wxSetWorkingDirectory(path(dir.path())));
    ASSERT_TRUE(app().GetDocManager()->OpenDocumentFile("sub/?.cgi"));
    EXPECT_EQ(doc()->GetFilename(), path(sub / "c.cgi"));
    EXPECT_EQ(std::filesystem::current_path(), sub);
}

TEST_F(OpenByPathTest, MissingShortNameOpensNothingAndSaysNothing) {
    const auto missing = dir.file("gone.txt");
    {
        MessageRecorder messages;
        Start(missing.string()); // the program keeps running with an empty document
        EXPECT_TRUE(messages.ids.empty());
    }
    ASSERT_NE(doc(), nullptr);
    EXPECT_EQ(Text(), "");
    edit()->SetText("kept");
    MessageRecorder messages;
    EXPECT_FALSE(OpenByName(missing));
    EXPECT_TRUE(messages.ids.empty());
    EXPECT_EQ(Text(), "kept");
}

TEST_F(OpenByPathTest, ExpandedNameLongerThanTheOldPathLimitStillOpens) {
    Start();
    std::filesystem::path deep = dir.path();
    while (deep.string().size() < 300)
        deep /= std::string(40, 'd');
    std::filesystem::create_directories(deep);
    WriteFileBytes(deep / "Long.txt", "z");
    ASSERT_TRUE(OpenByName(deep / "LONG.TXT"));
    EXPECT_EQ(doc()->GetFilename(), path(deep / "Long.txt"));
    EXPECT_GT(doc()->GetFilename().utf8_string().size(), 259u);
}

TEST_F(OpenByPathTest, OneDroppedFileOpensAfterTheSaveQuestionAndTwoAreRefused) {
    Start();
    const auto sub = Folder({"first.txt", "second.txt"});
    const auto first = sub / "first.txt";
    const auto second = sub / "second.txt";
    edit()->ReplaceSel("changed", true);
    {
        MessageRecorder refused;
        Drop({first, second});
        EXPECT_EQ(refused.ids, std::vector<int>{IDS_DROP_ONE_FILE});
    }
    EXPECT_EQ(Text(), "changed");
    {
        MessageRecorder question(wxNO);
        Drop({first});
        EXPECT_EQ(question.ids, std::vector<int>{0}); // asked before anything is opened
    }
    EXPECT_EQ(Text(), "first.txt");
    EXPECT_EQ(doc()->GetFilename(), path(first));
}

TEST_F(OpenByPathTest, FileNewEmptiesTheCurrentPath) {
    Start();
    const auto page = dir.file("page.html");
    WriteFileBytes(page, "x");
    ASSERT_TRUE(OpenByName(page));
    ASSERT_TRUE(UpdateRule(ID_VIEW_IN_BROWSER).first);
    Command(wxID_NEW);
    EXPECT_TRUE(doc()->GetFilePath().empty());
    EXPECT_FALSE(UpdateRule(ID_VIEW_IN_BROWSER).first);
}

TEST_F(OpenByPathTest, RecentFilesOpenByNameAndAMissingOneLeavesListMenuAndSettings) {
    Start();
    const auto sub = Folder({"kept.txt", "gone.txt"});
    const auto kept = sub / "kept.txt";
    const auto gone = sub / "gone.txt";
    ASSERT_TRUE(OpenByName(gone));
    ASSERT_TRUE(OpenByName(kept)); // the list: kept, gone
    std::filesystem::remove(gone);

    wxMenu* fileMenu = frame()->GetMenuBar()->GetMenu(0);
    const size_t itemsBefore = fileMenu->GetMenuItemCount();
    Command(wxID_FILE2); // gone: a short name that is not there, dropped in silence
    CVeltoDocManager* manager = app().GetDocManager();
    ASSERT_EQ(manager->GetHistoryFilesCount(), 1u);
    EXPECT_EQ(manager->GetHistoryFile(0), path(kept));
    EXPECT_EQ(fileMenu->GetMenuItemCount(), itemsBefore - 1);
    EXPECT_EQ(fileMenu->FindChildItem(wxID_FILE2), nullptr);
    wxConfigBase* config = wxConfigBase::Get();
    EXPECT_EQ(config->Read("/Recent File List/file1"), path(kept));
    EXPECT_EQ(config->Read("/Recent File List/file2"), ""); // an empty entry is no entry

    // A recent file takes the road of every name: its short form is looked up.
    std::filesystem::rename(kept, sub / "KEPT.TXT");
    Command(wxID_FILE1);
    EXPECT_EQ(doc()->GetFilename(), path(sub / "KEPT.TXT"));
}

} // namespace
} // namespace velto::test
