// The file dialog with the format choice, answered in-process: the types it lists
// and preselects, the state of the format buttons and the box, and what a
// confirmed or cancelled dialog leaves behind, up to the bytes that are saved.
#include <optional>
#include <vector>

#include <wx/display.h>
#include <wx/statusbr.h>
#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

#include "codec/TextFormat.h"
#include "document/CVeltoFileDlg.h"
#include "platform/DialogSize.h"
#include "platform/Settings.h"
#include "res/CommandIds.h"
#include "res/Strings.h"
#include "tests/app/AppFixture.h"
#include "tests/fileio/FileChecks.h"

namespace velto::test {
namespace {

using FileDialogTest = AppFixture;

wxString path(const std::filesystem::path& file) { return wxString::FromUTF8(file.string()); }

TEST_F(FileDialogTest, TypesComeFromTheTableAndMatchByPrefixWithCase) {
    Start();
    CVeltoDocManager* manager = app().GetDocManager();
    ASSERT_EQ(manager->GetFileTypeCount(), 3u);
    int match = -1;
    EXPECT_EQ(manager->BuildFilter(wxString(), &match),
              wxString::FromUTF8("テキスト文書(*.txt)|*.txt|HTML文書(*.htm/html)|*.htm*|CGIプログラム(*.cgi)|*.cgi|") +
                  LoadString(IDS_ALL_FILES) + "|" + wxFileSelectorDefaultWildcardStr);
    EXPECT_EQ(match, 0);
    EXPECT_EQ(CVeltoDocManager::StripStars("*.h*t*m*"), ".htm");

    struct Case {
        const char* extension;
        int match; // the type BuildFilter picks, 0 for none
    };
    for (const Case& c : {Case{".txt", 1}, Case{".html", 2}, Case{".htm", 2}, Case{".htmx", 2}, Case{".cgi", 3},
                          Case{".HTM", 0}, Case{".ht", 0}, Case{".TXT", 0}, Case{".c", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.extension);
        manager->BuildFilter(c.extension, &match);
        EXPECT_EQ(match, c.match);
    }
    EXPECT_EQ(manager->DefaultExtension(1), "txt");
    EXPECT_EQ(manager->DefaultExtension(2), "htm");
    EXPECT_EQ(manager->DefaultExtension(3), "cgi");
    EXPECT_EQ(manager->DefaultExtension(4), "");
}

TEST_F(FileDialogTest, OpenStartsWithTheTextTypeAndRemembersTheTypeAndTheFolder) {
    Start();
    const auto page = dir.file("page.htm");
    WriteFileBytes(page, "<p>x</p>\r\n");
    std::vector<int> startIndex;
    std::vector<wxString> startFolder;
    FileDialogAnswer answer([&](CVeltoFileDlg& dialog) {
        startIndex.push_back(dialog.GetFilterIndex());
        startFolder.push_back(dialog.GetDirectory());
        EXPECT_FALSE(dialog.HasFlag(wxFD_SAVE));
        EXPECT_EQ(dialog.GetMessage(), wxString::FromUTF8("開く"));
        dialog.SetFilterIndex(1); // the HTML type
        dialog.SetPath(path(page));
        return int(wxID_OK);
    });
    Command(wxID_OPEN);
    EXPECT_EQ(doc()->GetFilename(), path(page));
    EXPECT_EQ(app().GetDocManager()->GetFilterIndex(), 2);
    Command(wxID_OPEN);
    EXPECT_EQ(startIndex, (std::vector<int>{0, 1}));
    // The file's folder became the current directory, where the next dialog starts.
    ASSERT_EQ(startFolder.size(), 2u);
    EXPECT_EQ(startFolder[1], path(dir.path()));
}

TEST_F(FileDialogTest, OpenStartsBesideTheDocumentsFileWhateverTheCurrentDirectory) {
    const auto folder = dir.path() / "letters";
    std::filesystem::create_directory(folder);
    const auto memo = folder / "memo.txt";
    WriteFileBytes(memo, "abc");
    Start(memo.string());
    const wxString before = wxGetCwd();
    ASSERT_TRUE(wxSetWorkingDirectory(path(dir.path())));
    std::vector<wxString> startFolder;
    FileDialogAnswer answer([&](CVeltoFileDlg& dialog) {
        startFolder.push_back(dialog.GetDirectory());
        return int(wxID_CANCEL);
    });
    Command(wxID_OPEN);
    Command(wxID_NEW);
    Command(wxID_OPEN);
    wxSetWorkingDirectory(before);
    EXPECT_EQ(startFolder, (std::vector<wxString>{path(folder), path(dir.path())})) << "no file: the current directory";
}

#ifdef __WXGTK__
// The toolkit's chooser measures itself from its font; as it opens it is cut down
// to the screen it opens on, yet keeps the row of format controls whole.
TEST_F(FileDialogTest, TheDialogOpensNoLargerThanItsScreenWithItsFormatRowWhole) {
    Start();
    for (const long style : {long{wxFD_SAVE}, long{wxFD_OPEN}}) {
        SCOPED_TRACE(style);
        // The toolkit's ShowModal makes the format row first; shown modeless, it is made here.
        struct ShownDialog : CVeltoFileDlg {
            using CVeltoFileDlg::CreateExtraControl;
            using CVeltoFileDlg::CVeltoFileDlg;
        } dialog(kFormatWindows, 0, frame(), "t", "*.txt|*.txt", style);
        FitToScreenWhenShown(dialog);
        dialog.CreateExtraControl();
        dialog.Show();
        for (int i = 0; i < 20; ++i) {
            DrainEvents();
            wxMilliSleep(10);
        }
        int width = 0, height = 0;
        gtk_window_get_size(GTK_WINDOW(dialog.GetHandle()), &width, &height);
        GtkWidget* row = gtk_file_chooser_get_extra_widget(GTK_FILE_CHOOSER(dialog.GetHandle()));
        ASSERT_NE(row, nullptr);
        int rowWidth = 0;
        gtk_widget_get_preferred_width(row, nullptr, &rowWidth);
        const int rowGot = gtk_widget_get_allocated_width(row);
        dialog.Hide();
        const wxRect area = wxDisplay(0u).GetClientArea();
        EXPECT_GT(width, 0);
        EXPECT_LE(width, area.width);
        EXPECT_LE(height, area.height * 85 / 100);
        EXPECT_GE(rowGot, rowWidth) << "the last control's label is cut short";
    }
}
#endif

TEST_F(FileDialogTest, SaveAsPreselectsTheTypeOfTheProposedName) {
    struct Case {
        const char* name; // empty: a new document
        int filterIndex; // as the dialog counts, from 0
        const char* defaultExtension;
    };
    const std::vector<Case> cases = {
        {"page.html", 1, "htm"}, {"run.cgi", 2, "cgi"}, {"PAGE.HTM", 3, ""}, {"noextension", 3, ""}, {"", 0, "txt"},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = c.name;
        if (name.empty()) {
            Command(wxID_NEW);
            name = doc()->GetUserReadableName().utf8_string() + ".txt";
        } else {
            WriteFileBytes(dir.file(name), "x");
            ASSERT_TRUE(Open(dir.file(name).string()));
        }
        FileDialogAnswer answer([&](CVeltoFileDlg& dialog) {
            EXPECT_TRUE(dialog.HasFlag(wxFD_SAVE));
            EXPECT_EQ(dialog.GetMessage(), wxString::FromUTF8("名前を付けて保存"));
            EXPECT_EQ(dialog.GetFilterIndex(), c.filterIndex);
            EXPECT_EQ(dialog.GetDefaultExtension(), c.defaultExtension);
            EXPECT_EQ(dialog.GetFilename().utf8_string(), name);
            return int(wxID_CANCEL);
        });
        Command(wxID_SAVEAS);
        EXPECT_EQ(answer.shown, 1);
    }
}

TEST_F(FileDialogTest, SaveAsNetworkWritesJisShowsItAndLaterSavesKeepIt) {
    Start();
    const auto source = dir.file("memo.txt");
    WriteFileBytes(source, "\xA4\xA2\na\n"); // EUC-JP
    ASSERT_TRUE(Open(source.string()));
    ASSERT_EQ(doc()->GetTextFormat(), kFormatUnix);
    const auto target = dir.file("memo-jis.txt");
    {
        FileDialogAnswer answer([&](CVeltoFileDlg& dialog) {
            EXPECT_EQ(dialog.GetFormat(), kFormatUnix);
            EXPECT_TRUE(dialog.IsRadioEnabled(kFormatNetwork));
            dialog.OnRadio(kFormatNetwork);
            dialog.SetPath(path(target));
            return int(wxID_OK);
        });
        Command(wxID_SAVEAS);
    }
    EXPECT_EQ(ReadFileBytes(target), "\x1B$B$\"\x1B(B\r\na\r\n");
    EXPECT_EQ(doc()->GetTextFormat(), kFormatNetwork);
    EXPECT_EQ(doc()->GetFilePath(), path(target));
    frame()->UpdatePanes();
    EXPECT_EQ(frame()->GetStatusBar()->GetStatusText(CMainFrame::kPaneFormat), "NET(JIS/CRLF)");

    edit()->SetSel(-1, -1);
    edit()->ReplaceSel("b", true);
    Command(wxID_SAVE); // no dialog: the default handler fails the test on one
    EXPECT_EQ(ReadFileBytes(target), "\x1B$B$\"\x1B(B\r\na\r\nb");
}

// A Save As that writes nothing leaves the document as it was: its file, format,
// name, title, modified flag and status bar; the next Save writes the old format.
TEST_F(FileDialogTest, FailedSaveAsChangesNothingAndTheNextSaveKeepsTheOldFormat) {
    struct Case {
        const char* name;
        std::string file; // memo.txt, Shift_JIS
        const char* target; // under the test's folder
        int answer; // to the message
        int message;
    };
    const std::vector<Case> cases = {
        {"missing folder", "\x82\xA0\r\n", "no-such-folder/memo.txt", wxOK, 0},
        {"lost character refused", "\x82\xA0\xFA\x40\r\n", "memo-unix.txt", wxNO, IDS_GETA_ON_SAVE},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto memo = dir.file("memo.txt");
        WriteFileBytes(memo, c.file);
        ASSERT_TRUE(Open(memo.string()));
        edit()->SetSel(-1, -1);
        edit()->ReplaceSel("b", true);
        const FileSnapshot before = FileSnapshot::Of(memo);
        frame()->UpdateTitle(); // as at the idle moment after the edit: "*memo.txt - Velto"
        const wxString title = frame()->GetTitle();
        {
            MessageRecorder messages(c.answer);
            SaveAs(dir.file(c.target), kFormatUnix);
            EXPECT_EQ(messages.ids, std::vector<int>{c.message});
        }
        EXPECT_FALSE(std::filesystem::exists(dir.file(c.target)));
        ExpectUnchanged(before, FileSnapshot::Of(memo));
        EXPECT_EQ(doc()->GetTextFormat(), kFormatWindows);
        EXPECT_EQ(doc()->GetFilePath(), path(memo));
        EXPECT_EQ(frame()->GetTitle(), title);
        EXPECT_TRUE(doc()->IsModified());
        frame()->UpdatePanes();
        EXPECT_EQ(frame()->GetStatusBar()->GetStatusText(CMainFrame::kPaneFormat), "WIN(SJIS/CRLF)");

        Command(wxID_SAVE);
        EXPECT_EQ(ReadFileBytes(memo), c.file + "b");
        EXPECT_FALSE(doc()->IsModified());
    }
}

// A cut EUC-JP file (its last character lacks its second byte) is read with the geta
// mark in its place, named by the load warning; saved as Network it writes that mark,
// never a byte the file did not hold, and reads back as the same text.
TEST_F(FileDialogTest, CutEucFileSavedAsNetworkHoldsTheGetaMarkAndReadsBackTheSame) {
    Start();
    const auto source = dir.file("cut.txt");
    WriteFileBytes(source, "\xA4\xA2\n\xA4\xA4\xCC");
    {
        MessageRecorder load;
        ASSERT_TRUE(Open(source.string()));
        ASSERT_EQ(load.ids, std::vector<int>{IDS_GETA_ON_LOAD});
        for (const char* part : {"1 文字", "2 行目"})
            EXPECT_NE(load.texts[0].Find(wxString::FromUTF8(part)), wxNOT_FOUND) << part << " in " << load.texts[0];
    }
    const std::string working = "\x82\xA0\r\n\x82\xA2\x81\xAC";
    EXPECT_EQ(Text(), working);
    const auto target = dir.file("cut-jis.txt");
    {
        MessageRecorder none; // nothing is lost: the mark is a character of its own now
        SaveAs(target, kFormatNetwork);
        EXPECT_EQ(none.ids, std::vector<int>{});
    }
    const std::string written = ReadFileBytes(target);
    EXPECT_EQ(written, "\x1B$B$\"\x1B(B\r\n\x1B$B$$\".\x1B(B");
    EXPECT_EQ(written.find('\0'), std::string::npos);
    MessageRecorder reload;
    ASSERT_TRUE(Open(target.string()));
    EXPECT_EQ(reload.ids, std::vector<int>{});
    EXPECT_EQ(Text(), working);
}

// The question before a save lists what is lost as the editor shows it: FA 4A as Ⅰ, the
// character it stands for, and a lead byte without a trail byte as its xNN form.
TEST_F(FileDialogTest, SaveQuestionNamesEachLostCharacterAsTheEditorShowsIt) {
    Start();
    edit()->SetText("\xFA\x4A\x95\r\n");
    const auto target = dir.file("lost.txt");
    MessageRecorder yes(wxYES);
    SaveAs(target, kFormatUnix);
    ASSERT_EQ(yes.ids, std::vector<int>{IDS_GETA_ON_SAVE});
    EXPECT_NE(yes.texts[0].Find(wxString::FromUTF8("2 文字")), wxNOT_FOUND) << yes.texts[0];
    EXPECT_NE(yes.texts[0].Find(wxString::FromUTF8("文字: Ⅰ x95）")), wxNOT_FOUND) << yes.texts[0];
    EXPECT_EQ(ReadFileBytes(target), "\xA2\xAE\xA2\xAE\n");
}

TEST_F(FileDialogTest, FirstSaveOfANewDocumentAsksWithTheDialogAndAddsTheDefaultExtension) {
    Start();
    edit()->SetText("a");
    const auto typed = dir.file("notes");
    FileDialogAnswer answer([&](CVeltoFileDlg& dialog) {
        dialog.SetPath(path(typed));
        return int(wxID_OK);
    });
    Command(wxID_SAVE);
    EXPECT_EQ(answer.shown, 1);
    EXPECT_EQ(ReadFileBytes(dir.file("notes.txt")), "a");
    EXPECT_EQ(doc()->GetFilename(), path(dir.file("notes.txt")));

    // The toolkit asked about "notes" only: the name with the extension is asked about here.
    Command(wxID_NEW);
    edit()->ReplaceSel("b", true);
    {
        MessageRecorder keep(wxNO);
        Command(wxID_SAVE);
        ASSERT_EQ(keep.texts.size(), 1u);
        EXPECT_TRUE(keep.texts[0].Contains(path(dir.file("notes.txt"))));
    }
    EXPECT_EQ(ReadFileBytes(dir.file("notes.txt")), "a");
    EXPECT_TRUE(doc()->IsModified());
}

TEST_F(FileDialogTest, MacButtonFollowsTheBoxAndOnlyOneAllowsIt) {
    struct Case {
        int useMacSave;
        bool ticked;
        int startFormat;
    };
    // Only exactly 1 allows Mac: any other stored value starts with the box clear.
    for (const Case& c : {Case{0, false, kFormatWindows}, Case{1, true, kFormatMac}, Case{2, false, kFormatWindows},
                          Case{-1, false, kFormatWindows}}) {
        SCOPED_TRACE(c.useMacSave);
        EXPECT_EQ(CVeltoFileDlg::InitialFormat(kFormatMac, c.useMacSave), c.startFormat);
        CVeltoFileDlg dialog(CVeltoFileDlg::InitialFormat(kFormatMac, c.useMacSave), c.useMacSave, nullptr, "t", "*|*",
                             wxFD_SAVE);
        EXPECT_EQ(dialog.IsMacBoxTicked(), c.ticked);
        EXPECT_EQ(dialog.IsRadioEnabled(kFormatMac), c.ticked);
        EXPECT_TRUE(dialog.IsRadioEnabled(kFormatWindows) && dialog.IsRadioEnabled(kFormatNetwork));
        dialog.OnCheckMacSave(true);
        EXPECT_TRUE(dialog.IsRadioEnabled(kFormatMac));
        dialog.OnRadio(kFormatMac);
        dialog.OnCheckMacSave(false);
        EXPECT_EQ(dialog.GetFormat(), kFormatWindows);
        EXPECT_FALSE(dialog.IsRadioEnabled(kFormatMac));
    }
    for (int unknown : {-1, 5, 7})
        EXPECT_EQ(CVeltoFileDlg::InitialFormat(static_cast<TextFormat>(unknown), 1), kFormatWindows);
    EXPECT_EQ(CVeltoFileDlg::InitialFormat(kFormatUtf8, 0), kFormatUtf8);

    // An untouched box writes nothing back, whatever value it started from.
    SetSetting(kUseMacSave, 2);
    Start();
    ASSERT_EQ(GetSettingInt(kUseMacSave), 2);
    FileDialogAnswer answer([&](CVeltoFileDlg& dialog) {
        dialog.SetPath(path(dir.file("out.txt")));
        return int(wxID_OK);
    });
    Command(wxID_SAVEAS);
    EXPECT_EQ(GetSettingInt(kUseMacSave), 2);
    EXPECT_EQ(StoredInt(kUseMacSave), 2);
}

TEST_F(FileDialogTest, OpenDialogDetectsByDefaultAndItsBoxDecidesMacBeforeTheLoad) {
    Start();
    const auto mac = dir.file("mac.txt");
    WriteFileBytes(mac, "a\rb\r");
    FileDialogAnswer answer([&](CVeltoFileDlg& dialog) {
        EXPECT_TRUE(dialog.IsDetecting());
        EXPECT_EQ(dialog.GetFormat(), kFormatWindows); // the current document's format
        EXPECT_FALSE(dialog.IsMacBoxTicked());
        EXPECT_FALSE(dialog.IsRadioEnabled(kFormatMac));
        dialog.OnCheckMacSave(true);
        for (TextFormat format : {kFormatWindows, kFormatUnix, kFormatNetwork, kFormatMac, kFormatUtf8})
            EXPECT_TRUE(dialog.IsRadioEnabled(format)) << format;
        dialog.SetPath(path(mac));
        return int(wxID_OK);
    });
    Command(wxID_OPEN);
    EXPECT_EQ(doc()->GetTextFormat(), kFormatMac);
    EXPECT_EQ(GetSettingInt(kUseMacSave), 1);
    EXPECT_EQ(GetSettingInt(kUseMacSave), 1);
}

TEST_F(FileDialogTest, ClearingTheBoxInTheOpenDialogTakesMacAwayBeforeTheSaveQuestion) {
    SetSetting(kUseMacSave, 1);
    Start();
    const auto mac = dir.file("mac.txt");
    const auto unix = dir.file("unix.txt");
    WriteFileBytes(mac, "a\rb\r");
    WriteFileBytes(unix, "c\n");
    ASSERT_TRUE(Open(mac.string()));
    ASSERT_EQ(doc()->GetTextFormat(), kFormatMac);
    edit()->SetSel(-1, -1);
    edit()->ReplaceSel("d", true);
    FileDialogAnswer answer([&](CVeltoFileDlg& dialog) {
        EXPECT_EQ(dialog.GetFormat(), kFormatMac);
        dialog.OnCheckMacSave(false);
        dialog.SetPath(path(unix));
        return int(wxID_OK);
    });
    {
        MessageRecorder save(wxYES);
        Command(wxID_OPEN);
        EXPECT_EQ(save.ids, std::vector<int>{0}); // the question about the changes
    }
    // The box and the format went back together, before the old document was saved.
    EXPECT_EQ(ReadFileBytes(mac), "a\r\nb\r\nd");
    EXPECT_EQ(StoredInt(kUseMacSave), 0);
    EXPECT_EQ(doc()->GetFilename(), path(unix));
}

// A format chosen in the Open dialog is read as it is: a Shift_JIS file of half-width
// kana alone, which detection takes for EUC-JP (its odd last byte then a character
// cut short), opens as Windows without the
// line-break warning and is saved back unchanged; a UTF-8 file chosen as Windows is
// read as Shift_JIS bytes.
TEST_F(FileDialogTest, OpenAsAChosenFormatSkipsTheDetection) {
    Start();
    const std::string kana = "\xB1\xB2\xB3\xB4\xB5\r\n";
    const auto file = dir.file("kana.txt");
    WriteFileBytes(file, kana);
    struct Case {
        std::optional<TextFormat> chosen;
        TextFormat format;
        std::vector<int> messages;
    };
    for (const Case& c :
         {Case{std::nullopt, kFormatUnix, {IDS_BAD_LINE_BREAK, IDS_GETA_ON_LOAD}},
          Case{kFormatWindows, kFormatWindows, {}}, Case{kFormatUtf8, kFormatUtf8, {IDS_GETA_ON_LOAD}}}) {
        SCOPED_TRACE(c.format);
        FileDialogAnswer answer([&](CVeltoFileDlg& dialog) {
            if (c.chosen)
                dialog.OnRadio(*c.chosen);
            dialog.SetPath(path(file));
            return int(wxID_OK);
        });
        MessageRecorder messages;
        Command(wxID_OPEN);
        EXPECT_EQ(messages.ids, c.messages);
        EXPECT_EQ(doc()->GetTextFormat(), c.format);
    }
    // Chosen once more as Windows, then saved: not a byte changes.
    FileDialogAnswer answer([&](CVeltoFileDlg& dialog) {
        dialog.OnRadio(kFormatWindows);
        EXPECT_FALSE(dialog.IsDetecting());
        dialog.OnRadioDetect();
        EXPECT_TRUE(dialog.IsDetecting());
        dialog.OnRadio(kFormatWindows);
        dialog.SetPath(path(file));
        return int(wxID_OK);
    });
    Command(wxID_OPEN);
    EXPECT_EQ(Text(), kana);
    Command(wxID_SAVE);
    EXPECT_EQ(ReadFileBytes(file), kana);

    // UTF-8 chosen as Windows: its bytes as they are, and the user told why it looks so.
    const auto utf8 = dir.file("u.txt");
    WriteFileBytes(utf8, "日本\r\n");
    FileDialogAnswer asWindows([&](CVeltoFileDlg& dialog) {
        dialog.OnRadio(kFormatWindows);
        dialog.SetPath(path(utf8));
        return int(wxID_OK);
    });
    MessageRecorder messages;
    Command(wxID_OPEN);
    EXPECT_EQ(messages.ids, std::vector<int>{IDS_LOOKS_LIKE_UTF8});
    EXPECT_EQ(doc()->GetTextFormat(), kFormatWindows);
    EXPECT_EQ(Text(), "日本\r\n");
}

TEST_F(FileDialogTest, CancelLeavesTypeFormatPermissionAndPathAsTheyWere) {
    Start();
    const auto unix = dir.file("unix.txt");
    WriteFileBytes(unix, "a\n");
    ASSERT_TRUE(Open(unix.string()));
    FileDialogAnswer answer([&](CVeltoFileDlg& dialog) {
        dialog.SetFilterIndex(2);
        dialog.OnCheckMacSave(true);
        dialog.OnRadio(kFormatMac);
        dialog.SetPath(path(dir.file("other.cgi")));
        return int(wxID_CANCEL);
    });
    Command(wxID_SAVEAS);
    Command(wxID_OPEN);
    EXPECT_EQ(answer.shown, 2);
    EXPECT_EQ(app().GetDocManager()->GetFilterIndex(), 1);
    EXPECT_EQ(doc()->GetTextFormat(), kFormatUnix);
    EXPECT_EQ(GetSettingInt(kUseMacSave), 0);
    EXPECT_EQ(StoredInt(kUseMacSave), std::nullopt);
    EXPECT_EQ(doc()->GetFilePath(), path(unix));
    EXPECT_EQ(doc()->GetFilename(), path(unix));
}

} // namespace
} // namespace velto::test
