// The frame, the view's commands and the application's commands.
#include <wx/colordlg.h>
#include <wx/statusbr.h>

#include "codec/TextFormat.h"
#include "editor/CFontDlg.h"
#include "editor/EditAppearance.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "res/BuildInfo.h"
#include "res/CommandIds.h"
#include "tests/app/AppFixture.h"
#include "tests/fileio/FileChecks.h"

namespace velto::test {
namespace {

using FrameTest = AppFixture;

// Updates the panes itself before reading, so a test sees the text for the state it has just set
// up and doesn't depend on when the frame would next refresh.
wxString pane(CMainFrame* frame, int index) {
    frame->UpdatePanes();
    return frame->GetStatusBar()->GetStatusText(index);
}

TEST_F(FrameTest, FormatPaneFollowsTheDocumentsFormat) {
    Start();
    const std::pair<TextFormat, const char*> cases[] = {
        {kFormatWindows, "WIN(SJIS/CRLF)"},
        {kFormatUnix, "UNIX(EUC/LF)"},
        {kFormatNetwork, "NET(JIS/CRLF)"},
        {kFormatMac, "MAC(SJIS/CR)"},
    };
    // Each round saves to the same path, so only the format can account for a change in the pane.
    for (const auto& [format, text] : cases) {
        SaveAs(dir.file("out.txt"), format);
        EXPECT_EQ(pane(frame(), CMainFrame::kPaneFormat), text);
    }
    // The loop leaves the document in the Mac format. Opening EUC text with an LF break must
    // therefore change the pane, which shows that it follows a load as well as a save.
    const auto unix = dir.file("u.txt");
    WriteFileBytes(unix, "\xA4\xA2\n");
    ASSERT_TRUE(Open(unix.string()));
    EXPECT_EQ(pane(frame(), CMainFrame::kPaneFormat), "UNIX(EUC/LF)");
}

TEST_F(FrameTest, LineColumnPaneCountsBytesAndGivesWayToWordWrap) {
    Start();
    // The pane pads its text with three full-width spaces, and the comparisons are exact, so each
    // line and column expectation has to end with them.
    const wxString spaces = wxString::FromUTF8("　　　");
    edit()->SetText("a\r\nb\r\n\x82\xA0x");
    EXPECT_EQ(pane(frame(), CMainFrame::kPaneLineColumn), wxString::FromUTF8("00001行、00001列") + spaces);
    edit()->SetSel(8, 8); // behind the double-byte character at the start of line 3
    EXPECT_EQ(pane(frame(), CMainFrame::kPaneLineColumn), wxString::FromUTF8("00003行、00003列") + spaces);
    Command(ID_WORD_WRAP);
    EXPECT_EQ(pane(frame(), CMainFrame::kPaneLineColumn), "WordWrap Mode");
    EXPECT_EQ(StoredInt(kWordWrap), 1);
    // In the pair from UpdateRule, the first value is whether the command is enabled and the
    // second whether it is checked.
    EXPECT_TRUE(UpdateRule(ID_WORD_WRAP).second);
    // The second command has to bring back the same line and column, so switching the wrap on and
    // off must not move the caret.
    Command(ID_WORD_WRAP);
    EXPECT_EQ(pane(frame(), CMainFrame::kPaneLineColumn), wxString::FromUTF8("00003行、00003列") + spaces);
    EXPECT_EQ(StoredInt(kWordWrap), 0);
}

TEST_F(FrameTest, WordWrapSurvivesARestart) {
    // Stored before Start, because the point is that start-up reads the setting and applies it to
    // both the menu's check mark and the control.
    SetSetting(kWordWrap, 1);
    Start();
    EXPECT_TRUE(UpdateRule(ID_WORD_WRAP).second);
    EXPECT_EQ(edit()->GetWrapMode(), wxSTC_WRAP_WORD);
}

TEST_F(FrameTest, StatusBarSwitchStartsHiddenAndWritesItsState) {
    // The setting and the check mark run opposite ways: the stored value 1 means hidden, while the
    // menu item is checked when the bar is shown. Showing the bar therefore stores 0 and sets the
    // check.
    SetSetting(kHideStatusBar, 1);
    Start();
    EXPECT_FALSE(frame()->GetStatusBar()->IsShown());
    EXPECT_FALSE(UpdateRule(ID_TOGGLE_STATUS_BAR).second);
    Command(ID_TOGGLE_STATUS_BAR);
    EXPECT_TRUE(frame()->GetStatusBar()->IsShown());
    EXPECT_EQ(StoredInt(kHideStatusBar), 0);
    EXPECT_TRUE(UpdateRule(ID_TOGGLE_STATUS_BAR).second);
}

TEST_F(FrameTest, AlwaysOnTopTwiceLeavesEverythingAsItWas) {
    // Starting from the stored 1, the first command must give 0 and the second 1 again. Window,
    // check mark and setting have to change together.
    SetSetting(kTopMost, 1);
    Start();
    EXPECT_TRUE(frame()->IsTopMost());
    EXPECT_TRUE(UpdateRule(ID_TOPMOST).second);
    Command(ID_TOPMOST);
    EXPECT_FALSE(frame()->IsTopMost());
    EXPECT_EQ(StoredInt(kTopMost), 0);
    Command(ID_TOPMOST);
    EXPECT_TRUE(frame()->IsTopMost());
    EXPECT_EQ(StoredInt(kTopMost), 1);
}

TEST_F(FrameTest, EditCommandsFollowTheSelectionAndTheText) {
    Start();
    EXPECT_FALSE(UpdateRule(wxID_SELECTALL).first);
    EXPECT_FALSE(UpdateRule(wxID_CUT).first);
    // Some text is enough to enable Select All, but Copy stays disabled until something is
    // selected. The two rules are checked apart for that reason.
    edit()->SetText("abc");
    EXPECT_TRUE(UpdateRule(wxID_SELECTALL).first);
    EXPECT_FALSE(UpdateRule(wxID_COPY).first);
    Command(wxID_SELECTALL);
    for (int id : {wxID_CUT, wxID_COPY, wxID_DELETE})
        EXPECT_TRUE(UpdateRule(id).first) << id;
    Command(wxID_DELETE);
    EXPECT_EQ(Text(), "");
    EXPECT_TRUE(UpdateRule(wxID_UNDO).first);
    Command(wxID_UNDO);
    EXPECT_EQ(Text(), "abc");
}

TEST_F(FrameTest, ItemsWithoutStockKeysCarryTheStandardCommands) {
    Start();
    edit()->SetText("abc");
    EXPECT_FALSE(UpdateRule(ID_MENU_CUT).first) << "nothing selected";
    // Selects "ab", so the cut leaves "c" with the caret in front of it. Pasting there gives "abc"
    // again.
    edit()->SetSel(0, 2);
    EXPECT_TRUE(UpdateRule(ID_MENU_COPY).first);
    Command(ID_MENU_CUT);
    EXPECT_EQ(Text(), "c");
    Command(ID_MENU_PASTE);
    EXPECT_EQ(Text(), "abc");
    // The cut and the paste have modified the document, so New asks whether to save. The answer No
    // drops the text, and the id 0 marks a question that has no string id.
    MessageRecorder no(wxNO);
    Command(ID_MENU_NEW);
    EXPECT_EQ(no.ids, std::vector<int>{0}) << "the save question";
    EXPECT_EQ(Text(), "") << "a new document";
}

TEST_F(FrameTest, DateFormatCommandsCheckTheStyleInForce) {
    Start();
    Command(ID_TIME_STYLE_2);
    // The command has to reach both places: the control, which uses the style now, and the
    // settings, which keep it.
    EXPECT_EQ(edit()->GetTimeStyle(), "%Y/%m/%d %H:%M");
    EXPECT_EQ(GetSettingString(kTimeStyle), "%Y/%m/%d %H:%M");
    EXPECT_FALSE(UpdateRule(ID_TIME_STYLE_1).second);
    EXPECT_TRUE(UpdateRule(ID_TIME_STYLE_2).second);
    // Set on the control directly, this style belongs to none of the three commands, so no item
    // may be checked. The check marks follow the style in force and not the last command chosen.
    edit()->SetTimeStyle("%d.%m.");
    for (int id : {ID_TIME_STYLE_1, ID_TIME_STYLE_2, ID_TIME_STYLE_3})
        EXPECT_FALSE(UpdateRule(id).second);
    // The document is still empty, so the inserted stamp is the whole text. With only day and
    // month in the style, the minutes or seconds between the two clock readings make no
    // difference.
    Command(ID_DATE_TIME);
    EXPECT_EQ(Text(), wxDateTime::Now().Format("%d.%m.").utf8_string());
}

TEST_F(FrameTest, ViewInBrowserFollowsTheExtensionAndSavesFirst) {
    const std::pair<const char*, bool> paths[] = {
        {"/x/page.html", true}, {"/x/PAGE.HTM", true}, {"/x/a.shtml", true},
        {"/x/page.Htm", false}, {"/x/a.txt", false},   {"", false},
    };
    // An extension counts in all lower or all upper case: ".html" and ".HTM" are taken, the mixed
    // ".Htm" is not. An empty path is refused too.
    for (const auto& [path, enabled] : paths)
        EXPECT_EQ(CVeltoApp::IsBrowsablePath(path), enabled) << path;

    Start();
    EXPECT_FALSE(UpdateRule(ID_VIEW_IN_BROWSER).first); // a new document has no path
    std::vector<wxString> opened;
    // Records browser launches only and reports success for every kind. It refers to the local
    // list, so the previous handler must be put back before the test ends.
    const auto previous = SetLaunchHandler([&](const wxString& kind, const wxString& target) {
        if (kind == "browser")
            opened.push_back(target);
        return true;
    });
    const auto page = dir.file("page.html");
    WriteFileBytes(page, "<p>a</p>\r\n");
    ASSERT_TRUE(Open(page.string()));
    EXPECT_TRUE(UpdateRule(ID_VIEW_IN_BROWSER).first);
    // Replacing the whole text modifies the document without saving it, so the command finds a
    // difference between the control and the file.
    edit()->SetSel(0, -1);
    edit()->ReplaceSel("<p>b</p>\r\n", true);
    {
        // Cancel must stop the whole command: nothing is launched, and the document keeps its
        // modified state for the next attempt.
        MessageRecorder cancel(wxCANCEL);
        Command(ID_VIEW_IN_BROWSER);
        EXPECT_EQ(cancel.ids, std::vector<int>{IDS_SAVE_BEFORE_BROWSER});
    }
    EXPECT_TRUE(opened.empty());
    EXPECT_TRUE(doc()->IsModified());
    {
        // With OK the file is written, so the browser is given a path whose content matches the
        // editor. The bytes on disk are checked for that reason.
        MessageRecorder ok(wxOK);
        Command(ID_VIEW_IN_BROWSER);
    }
    EXPECT_EQ(ReadFileBytes(page), "<p>b</p>\r\n");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].utf8_string(), page.string());
    SetLaunchHandler(previous);
}

TEST_F(FrameTest, CalculatorThatCannotStartIsReported) {
    Start();
    // Kept as a wxString copy, since the pointer from wxGetenv need not stay valid once the
    // variable is changed.
    const wxString oldPath = wxGetenv("PATH");
    wxSetEnv("PATH", wxString::FromUTF8(dir.path().string())); // no calculator there
    MessageRecorder messages;
    Command(ID_START_CALCULATOR);
    wxSetEnv("PATH", oldPath);
    EXPECT_EQ(messages.ids, std::vector<int>{IDS_CALC_FAILED});
}

// The page beside the executable comes first (the build tree, Windows), then the
// installed one found from the executable's folder; with neither, the one beside.
TEST_F(FrameTest, HelpPageIsBesideTheExecutableOrWhereItIsInstalled) {
    // This local folder hides the fixture's one of the same name, so the test works in a tree of
    // its own.
    ScratchFolder dir;
    const std::filesystem::path bin = dir / "bin";
    const std::filesystem::path beside = bin / "velto.htm";
    // The result is compared as a string, so any parent steps in the relative part are folded away
    // first.
    const std::filesystem::path installed = (bin / VELTO_HELP_FROM_BINDIR / "velto.htm").lexically_normal();
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(installed.parent_path());
    const wxString executable = wxString::FromUTF8((bin / "velto").string());
    struct Case {
        bool besideExists, installedExists;
        std::filesystem::path expected;
    };
    for (const Case& c : {Case{true, true, beside}, Case{false, true, installed}, Case{false, false, beside}}) {
        // Each case starts with neither file and then writes the ones it needs. Removing a file
        // that isn't there is no error for std::filesystem::remove.
        std::filesystem::remove(beside);
        std::filesystem::remove(installed);
        if (c.installedExists)
            WriteBytes(installed, "<p>installed</p>");
        if (c.besideExists)
            WriteBytes(beside, "<p>beside</p>");
        EXPECT_EQ(CVeltoApp::HelpPagePath(executable).utf8_string(), c.expected.string())
            << c.besideExists << c.installedExists;
    }
}

TEST_F(FrameTest, FirstStartWritesTheAppearanceButNotTheSwitches) {
    Start();
    for (const char* written : {kLimitText.key, kFontSize.key, kFontWeight.key, kFontStyle.key, kFontName.key,
                                kBackColor.key, kFontColor.key})
        EXPECT_TRUE(IsStored(written)) << written;
    for (const char* untouched : {kHideStatusBar.key, kTopMost.key, kUseMacSave.key, kTimeStyle.key, kWordWrap.key})
        EXPECT_FALSE(IsStored(untouched)) << untouched;
}

// The first start writes its file once; a start that changes nothing writes nothing,
// and closing writes nothing either. The recent-file list is in the same file.
TEST_F(FrameTest, OnlyTheFirstStartWritesTheSettingsFile) {
    Start();
    const FileSnapshot first = FileSnapshot::Of(SettingsFile());
    ASSERT_TRUE(first.exists);
    const auto path = dir.file("memo.txt");
    WriteFileBytes(path, "abc");
    ASSERT_TRUE(Open(path.string()));
    // Opening a file adds it to the recent-file list and so changes the settings file. The
    // snapshot to compare with has to be taken after that, not after the first start.
    const FileSnapshot withHistory = FileSnapshot::Of(SettingsFile());
    EXPECT_NE(withHistory.bytes.find("memo.txt"), std::string::npos);
    app().ExitInstance();
    // Two runs, so that a write put off until the next start would show as well.
    for (int run = 0; run < 2; ++run) {
        Start();
        EXPECT_EQ(edit()->GetLimitText(), 1048576);
        app().ExitInstance();
        ExpectUnchanged(withHistory, FileSnapshot::Of(SettingsFile()));
    }
}

TEST_F(FrameTest, FontAndBackgroundDialogsApplyTheirChoiceAndCancelChangesNothing) {
    Start();
    const unsigned int back = view()->GetAppearance()->GetBackColor();
    const auto previous = SetDialogHandler([&](wxDialog& dialog) {
        auto* fontDialog = dynamic_cast<CFontDlg*>(&dialog);
        if (!fontDialog)
            return int(wxID_CANCEL);
        // Starts from the font the dialog already holds, so italic is the only attribute that
        // changes.
        LogFont font = fontDialog->GetLogFont();
        font.lfItalic = 1;
        fontDialog->SetChoice(font, back); // the text colour of the background
        return int(wxID_OK);
    });
    {
        MessageRecorder messages;
        Command(ID_FONT);
        // The message about equal colours is a warning only: the checks below find the italic
        // style and the colour applied all the same.
        EXPECT_EQ(messages.ids, std::vector<int>{IDS_SAME_COLOR});
    }
    EXPECT_EQ(StoredInt(kFontStyle), 1);
    EXPECT_EQ(view()->GetAppearance()->GetTextColor(), back);

    // The background dialog is answered with Cancel: nothing changes, nothing is written.
    const int storedBack = GetSettingInt(kBackColor);
    Command(ID_BACK_COLOR);
    EXPECT_EQ(view()->GetAppearance()->GetBackColor(), back);
    EXPECT_EQ(GetSettingInt(kBackColor), storedBack);

    SetDialogHandler([](wxDialog& dialog) {
        auto* colourDialog = dynamic_cast<wxColourDialog*>(&dialog);
        if (!colourDialog)
            return int(wxID_CANCEL);
        colourDialog->GetColourData().SetColour(wxColour(0x10, 0x20, 0x30));
        return int(wxID_OK);
    });
    Command(ID_BACK_COLOR);
    // Red sits in the lowest byte and blue in the third: 0x10, 0x20 and 0x30 become 0x302010.
    EXPECT_EQ(view()->GetAppearance()->GetBackColor(), 0x302010u);
    // The setting holds the bitwise complement of the colour, here 0xFFCFDFEF. It is read as a
    // signed int, hence the cast before comparing.
    EXPECT_EQ(static_cast<unsigned int>(GetSettingInt(kBackColor)), ~0x302010u);
    SetDialogHandler(previous);
}

} // namespace
} // namespace velto::test
