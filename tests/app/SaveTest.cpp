// Saving: each format's bytes, the failures that must leave the old file alone,
// unedited round trips and the modified state.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include <sys/stat.h>

#include "codec/TextFormat.h"
#include "document/CVeltoDoc.h"
#include "platform/FileProgress.h"
#include "res/CommandIds.h"
#include "res/Strings.h"
#include "tests/app/AppFixture.h"
#include "tests/fileio/FileChecks.h"

namespace velto::test {
namespace {

using SaveTest = AppFixture;

// The text as the edit control holds it: Shift_JIS bytes with CR LF line ends, whatever format the
// file has.
const std::string kWorking = "\x82\xA0\r\na";

// Saves the same text in four formats over the same file, so the bytes of one case must wholly
// replace those of the case before. The pair 82 A0 stays as it is for Windows and Mac, becomes A4
// A2 for Unix, and becomes 24 22 between two escape sequences for Network. Only the line end tells
// Mac from Windows here.
TEST_F(SaveTest, EachFormatWritesItsBytes) {
    struct Case {
        TextFormat format;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {kFormatWindows, "\x82\xA0\r\na"},
        {kFormatUnix, "\xA4\xA2\na"},
        {kFormatNetwork, "\x1B\x24\x42\x24\x22\x1B\x28\x42\r\na"},
        {kFormatMac, "\x82\xA0\ra"},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        // An empty text must give an empty file in every format: no line end, and no escape
        // sequence in the Network format.
        for (const std::string& text : {kWorking, std::string()}) {
            const auto path = dir.file("out.txt");
            edit()->SetText(text);
            SaveAs(path, c.format);
            EXPECT_EQ(ReadFileBytes(path), text.empty() ? std::string() : c.bytes);
            EXPECT_FALSE(doc()->IsModified());
            EXPECT_EQ(doc()->GetFilePath().utf8_string(), path.string());
        }
    }
}

// ⅰ (an IBM extension) and a user-defined character, on the second line.
const std::string kLosing = "a\r\n\xFA\x40\xF0\x40\x81\xAC";

// The text has three characters on its second line, but the question must speak of two. The last,
// 81 AC, is the geta mark itself, which the formats can hold: it becomes A2 AE in the Unix file
// and is no loss. The question must also name the line and show the first character concerned.
TEST_F(SaveTest, CharactersTheFormatCannotHoldAreAskedAboutAndYesSavesThem) {
    struct Case {
        TextFormat format;
        std::string bytes; // written after Yes
    };
    const std::vector<Case> cases = {
        {kFormatUnix, "a\n\xA2\xAE\xFF\xA1\xA2\xAE"},
        {kFormatNetwork, "a\r\n\x1B$B\x22\x2E\x7F\x21\x22\x2E\x1B(B"},
    };
    Start();
    for (const Case& c : cases) {
        // Counted and written in blocks, cut anywhere, the question and the bytes are the same.
        for (const std::ptrdiff_t block : {0, 2, 3}) {
            SCOPED_TRACE(testing::Message() << c.format << " in blocks of " << block);
            const auto path = dir.file("out.txt");
            edit()->SetText(kLosing);
            MessageRecorder yes(wxYES);
            CVeltoDoc::SetFileBlockSize(block);
            SaveAs(path, c.format);
            // The block size is static and so shared by every document. It goes back to 0 before
            // the checks, because a failed ASSERT leaves the test at once and would otherwise pass
            // the small size on to later tests.
            CVeltoDoc::SetFileBlockSize(0);
            ASSERT_EQ(yes.ids, std::vector<int>{IDS_GETA_ON_SAVE});
            for (const char* part : {"2 文字", "2 行目", "ⅰ"})
                EXPECT_NE(yes.texts[0].Find(wxString::FromUTF8(part)), wxNOT_FOUND) << part << " in " << yes.texts[0];
            EXPECT_EQ(ReadFileBytes(path), c.bytes);
            EXPECT_FALSE(doc()->IsModified());
        }
    }
    // The Windows and Mac formats hold them: nothing is asked.
    for (const TextFormat format : {kFormatWindows, kFormatMac}) {
        // The answer would be No, so a question asked by mistake would show in the list and would
        // also stop the save.
        MessageRecorder none(wxNO);
        SaveAs(dir.file("out.txt"), format);
        EXPECT_EQ(none.ids, std::vector<int>{});
    }
}

TEST_F(SaveTest, NoToTheQuestionLeavesTheFileAndTheDocumentModified) {
    Start();
    const auto path = dir.file("keep.txt");
    const std::string old = "old\n\xA4\xA2\n";
    WriteFileBytes(path, old);
    ASSERT_TRUE(Open(path.string()));
    // The format is found from the bytes when the file is loaded. The test rests on it: in the
    // Windows format the character inserted below would be saved without a question.
    ASSERT_EQ(doc()->GetTextFormat(), kFormatUnix);
    edit()->SetSel(0, 0);
    edit()->ReplaceSel("\xFA\x40", true);
    // Taken just before the save, so that a write which put the same bytes back could still show
    // in the file's other data.
    const FileSnapshot before = FileSnapshot::Of(path);
    MessageRecorder no(wxNO);
    Command(wxID_SAVE);
    EXPECT_EQ(no.ids, std::vector<int>{IDS_GETA_ON_SAVE});
    ExpectUnchanged(before, FileSnapshot::Of(path));
    EXPECT_EQ(ReadFileBytes(path), old);
    EXPECT_TRUE(doc()->IsModified());
    // The control keeps its own form of the text, with CR LF and Shift_JIS pairs, although the
    // file has LF and EUC. A refused save must not convert it or put replacements into it.
    EXPECT_EQ(Text(), "\xFA\x40old\r\n\x82\xA0\r\n");
    EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{});
}

// A save writes the file a block at a time: wherever a block's edge cuts a pair, a
// CR LF, a character set of the Network format or a lent character, the bytes are the
// file's own.
TEST_F(SaveTest, UneditedFilesOfEveryFormatRoundTripByteForByteInBlocksOfAnySize) {
    const std::vector<std::string> files = {
        "abc\r\n\x82\xA0\x88\x9F\r\n\xB1\xDE\r\n", // Windows
        "abc\n\xA4\xA2\xB0\xA1\n\x8E\xB1\n", // Unix
        "abc\r\n\x1B$B$\"0!\x1B(B\r\n\x1B(I1\x1B(B\r\n", // Network
        "abc\r\x82\xA0\r", // Mac
        "abc\n漢字〜𠮷\nｶﾅ😀\xEE\x80\x80\n", // UTF-8, lent characters and one of its own
        "\xEF\xBB\xBF漢\r\n〜\r\n", // UTF-8 with the mark
    };
    SetSetting(kUseMacSave, 1);
    Start();
    for (const std::string& bytes : files) {
        const auto path = dir.file("clean.txt");
        // The sizes are small so that an edge falls inside something in each file. Counted in
        // bytes, a block of 4 ends between the CR and the LF of "abc\r\n", and a block of 2 or 3
        // is shorter than an escape sequence with the character after it.
        for (const std::ptrdiff_t block : {0, 2, 3, 4, 5, 7, 16}) {
            SCOPED_TRACE(block);
            WriteFileBytes(path, bytes);
            ASSERT_TRUE(Open(path.string()));
            // Set after the file is opened, so the load runs with the usual size and a difference
            // in the bytes points to the save.
            CVeltoDoc::SetFileBlockSize(block);
            Command(wxID_SAVE);
            CVeltoDoc::SetFileBlockSize(0);
            EXPECT_EQ(ReadFileBytes(path), bytes) << "format " << doc()->GetTextFormat();
        }
    }
}

// A long save shows its progress by the file's name; cancelled, while the losses are
// counted (the first half, for a format that may lose characters) or while the file
// is written, it leaves the old file as it was.
TEST_F(SaveTest, ProgressNamesTheFileAndCancelKeepsTheOldFile) {
    Start();
    const auto path = dir.file("large.txt");
    const std::string old = "old\n"; // read as Unix
    std::string text, saved;
    // The two strings grow together, 7 bytes of control text for 6 bytes of Unix file. The loop
    // ends after 2858 rounds, with 20006 bytes of text and 17148 to be saved.
    while (text.size() < 20000) {
        text += "abc\x82\xA0\r\n";
        saved += "abc\xA4\xA2\n";
    }
    // No share reaches 2.0, so the first round runs to its end. 0.25 cancels in the counting half
    // and 0.75 in the writing half.
    for (const double cancelAt : {2.0, 0.25, 0.75}) {
        SCOPED_TRACE(cancelAt);
        WriteFileBytes(path, old);
        {
            // Only the last round has such a text, since the round before it is the first to be
            // cancelled. The recorder ends before the save, whose own messages are checked
            // separately.
            MessageRecorder discard(wxNO); // the text a cancelled save kept
            ASSERT_TRUE(Open(path.string()));
        }
        ASSERT_EQ(doc()->GetTextFormat(), kFormatUnix);
        edit()->SetSel(0, 0);
        edit()->ReplaceSel(text, true);
        std::vector<double> shares;
        const FileProgressHandler previous = SetFileProgressHandler([&](const wxString& name, double share) {
            EXPECT_EQ(name, "large.txt");
            shares.push_back(share);
            // Returning false asks the save to stop. The share is stored first, so the last entry
            // is the one that cancelled it.
            return share < cancelAt;
        });
        // About 20 blocks in each half make steps of some 0.025, fine enough for a cancel to show
        // within the 0.1 allowed below.
        CVeltoDoc::SetFileBlockSize(1024);
        MessageRecorder messages;
        Command(wxID_SAVE);
        CVeltoDoc::SetFileBlockSize(0);
        SetFileProgressHandler(previous);
        // Neither a finished save nor a cancelled one says anything: the cancel was the user's own
        // wish and is not reported as a failure.
        EXPECT_EQ(messages.ids, std::vector<int>{});
        ASSERT_FALSE(shares.empty());
        // The shares run on through both halves as one scale. They must not fall back when
        // counting ends and writing begins.
        EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
        if (cancelAt > 1) {
            EXPECT_EQ(shares.back(), 1.0);
            // The new text was inserted at the start, so the old line follows it, again with its
            // LF.
            EXPECT_EQ(ReadFileBytes(path), saved + old);
            EXPECT_FALSE(doc()->IsModified());
        } else {
            EXPECT_GE(shares.back(), cancelAt);
            EXPECT_LT(shares.back(), cancelAt + 0.1) << "nothing goes on after the cancel";
            EXPECT_EQ(ReadFileBytes(path), old);
            EXPECT_TRUE(doc()->IsModified());
            EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{});
        }
    }
}

TEST_F(SaveTest, SaveWritesAnUnmodifiedLogFileSoItsStampReachesTheDisk) {
    Start();
    const auto path = dir.file("diary.txt");
    WriteFileBytes(path, ".LOG\r\n");
    ASSERT_TRUE(Open(path.string()));
    ASSERT_FALSE(doc()->IsModified());
    Command(wxID_SAVE);
    // The document counts as unmodified although loading added to its text, so a save that skipped
    // unmodified documents would leave the addition out of the file. The file is in the Windows
    // format, so its bytes can be compared with the control's text directly.
    EXPECT_EQ(ReadFileBytes(path), Text());
    // ".LOG\r\n" has 6 bytes, so more than 8 shows that something was added on loading.
    EXPECT_GT(Text().size(), 8u);
}

// The folder is locked, but the file's own mode is not touched. The save must then fail as a
// whole: same file, no remnant beside it, and a document that still counts as modified.
TEST_F(SaveTest, AReadOnlyFolderKeepsTheOldFileAndTheDocumentModified) {
    Start();
    const auto folder = dir.file("locked");
    std::filesystem::create_directory(folder);
    const auto path = folder / "keep.txt";
    WriteFileBytes(path, "old contents\r\n");
    ASSERT_TRUE(Open(path.string()));
    edit()->ReplaceSel("new text", true);
    // Root writes into read-only folders: the save is made as nobody.
    if (IsRoot()) {
        ASSERT_EQ(::chown(folder.c_str(), kNobody, kNogroup), 0);
        ASSERT_EQ(::chown(path.c_str(), kNobody, kNogroup), 0);
        // The test's folder is opened for passing through, as nobody could not otherwise reach the
        // file inside it.
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    }
    ::chmod(folder.c_str(), 0555);
    // Taken after the changes of owner and mode, which would themselves show up as differences.
    const FileSnapshot before = FileSnapshot::Of(path);
    MessageRecorder messages;
    {
        // Only the save runs as nobody. The file was loaded and edited before, and the checks need
        // the test's own rights again.
        ActingAsNobody nobody;
        Command(wxID_SAVE);
    }
    // The id 0 marks a message recorded without a string resource of its own, so the checks below
    // go by its text: the file's name and the system's reason.
    ASSERT_EQ(messages.ids, std::vector<int>{0});
    EXPECT_NE(messages.texts[0].Find("keep.txt"), wxNOT_FOUND);
    EXPECT_NE(messages.texts[0].Find(wxString(std::strerror(EACCES))), wxNOT_FOUND) << messages.texts[0];
    ExpectUnchanged(before, FileSnapshot::Of(path));
    EXPECT_EQ(Leftovers(folder), std::vector<std::string>{});
    EXPECT_TRUE(doc()->IsModified());
}

// Someone who owns the folder could replace a read-only file through a rename without being
// stopped by the system. The refusal must therefore come from the file's own mode, and its message
// points to saving under another name.
TEST_F(SaveTest, AFileItsUserMayNotWriteIsNotReplacedAndTheTitleSaysReadOnly) {
    Start();
    const auto path = dir.file("ro.txt");
    WriteFileBytes(path, "old\r\n");
    // Root may write anything: the file is nobody's, and nobody acts.
    if (IsRoot()) {
        ASSERT_EQ(::chown(path.c_str(), kNobody, kNogroup), 0);
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    }
    ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
    const FileSnapshot before = FileSnapshot::Of(path);
    // Opened while the test still has its own rights. The title made at this point may differ,
    // which is why the activation as nobody comes before the title is checked.
    ASSERT_TRUE(Open(path.string()));
    MessageRecorder messages;
    {
        ActingAsNobody nobody;
        Activate(); // the title is made again
        EXPECT_EQ(frame()->GetTitle(), wxString::FromUTF8("ro.txt [読み取り専用] - Velto"));
        edit()->ReplaceSel("new ", true);
        Command(wxID_SAVE);
    }
    ASSERT_EQ(messages.ids, std::vector<int>{IDS_READ_ONLY_SAVE});
    EXPECT_NE(messages.texts[0].Find(wxString::FromUTF8("名前を付けて保存")), wxNOT_FOUND);
    ExpectUnchanged(before, FileSnapshot::Of(path));
    EXPECT_TRUE(doc()->IsModified());
}

TEST_F(SaveTest, AFileChangedOnDiskSinceTheLoadMakesTheSaveAskAndNoWritesNothing) {
    const struct {
        const char* change;
        std::function<void(const std::filesystem::path&)> make;
        std::optional<std::string> left; // none: the file stays deleted
    } changes[] = {
        {"a line appended", [](const auto& path) { AppendFileBytes(path, "theirs\r\n"); }, "mine\r\ntheirs\r\n"},
        {"replaced by a rename",
         [](const auto& path) {
             // The new file has the same bytes under the same name, so a comparison of contents
             // alone would miss this change.
             WriteFileBytes(path.string() + ".new", "mine\r\n");
             std::filesystem::rename(path.string() + ".new", path);
         },
         "mine\r\n"},
        {"deleted", [](const auto& path) { std::filesystem::remove(path); }, std::nullopt},
    };
    Start();
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        const auto path = dir.file("shared.txt");
        WriteFileBytes(path, "mine\r\n");
        ASSERT_TRUE(Open(path.string()));
        edit()->SetSel(-1, -1);
        edit()->ReplaceSel("more", true);
        // The change comes after the load and after the edit, so the document is modified and its
        // knowledge of the file is out of date.
        c.make(path);
        {
            MessageRecorder no(wxNO);
            Command(wxID_SAVE);
            ASSERT_EQ(no.ids, std::vector<int>{IDS_CHANGED_BEFORE_SAVE});
            EXPECT_NE(no.texts[0].Find(wxString::FromUTF8("他のプログラムによって変更されています。上書きしますか?")),
                      wxNOT_FOUND);
            Activate(); // the change was told: no offer to read it again
            EXPECT_EQ(no.ids.size(), 1u);
        }
        // After No the disk is as the other program left it: a changed file keeps the change, and
        // a deleted one is not made again.
        EXPECT_EQ(std::filesystem::exists(path), c.left.has_value());
        if (c.left) {
            EXPECT_EQ(ReadFileBytes(path), *c.left);
        }
        EXPECT_TRUE(doc()->IsModified());
        {
            MessageRecorder yes(wxYES);
            Command(wxID_SAVE);
            // No settled nothing, so the next save must ask the same question. Yes then overwrites
            // the change, or makes the deleted file anew.
            EXPECT_EQ(yes.ids, std::vector<int>{IDS_CHANGED_BEFORE_SAVE});
        }
        // The line "theirs" is gone from the first case: the document's text replaces the file and
        // is not merged with it.
        EXPECT_EQ(ReadFileBytes(path), "mine\r\nmore");
        MessageRecorder none; // what was written is what the document now knows
        edit()->ReplaceSel("!", true);
        Command(wxID_SAVE);
        EXPECT_TRUE(none.ids.empty());
    }
}

TEST_F(SaveTest, ActivationOffersToReadAChangedFileAgainOnceAndTellsADeletedOne) {
    Start();
    const auto path = dir.file("watched.txt");
    WriteFileBytes(path, "one\r\n");
    ASSERT_TRUE(Open(path.string()));
    {
        MessageRecorder none;
        Activate();
        EXPECT_TRUE(none.ids.empty()) << "unchanged";
    }
    AppendFileBytes(path, "two\r\n");
    {
        MessageRecorder yes(wxYES);
        Activate();
        // The text has no edits yet, so Yes loads the file again without a loss, and the document
        // counts as unmodified afterwards.
        EXPECT_EQ(yes.ids, std::vector<int>{IDS_CHANGED_RELOAD});
    }
    EXPECT_EQ(Text(), "one\r\ntwo\r\n");
    EXPECT_FALSE(doc()->IsModified());

    edit()->ReplaceSel("mine ", true);
    // Now both sides have changed: the document has unsaved typing and the file has a new line.
    // The question must add the warning that reading again loses the edits.
    AppendFileBytes(path, "three\r\n");
    {
        MessageRecorder no(wxNO);
        Activate();
        Activate(); // told once
        EXPECT_EQ(no.ids, std::vector<int>{IDS_CHANGED_RELOAD});
        EXPECT_NE(no.texts[0].Find(LoadString(IDS_RELOAD_LOSES_EDITS)), wxNOT_FOUND);
    }
    // After No the text has neither lost the typing nor taken in the line "three".
    EXPECT_EQ(Text(), "mine one\r\ntwo\r\n");

    std::filesystem::remove(path);
    MessageRecorder told;
    Activate();
    // A deletion leaves nothing to read again, so it is told under an id of its own. The document
    // keeps its text, now the only copy, and stays modified.
    EXPECT_EQ(told.ids, std::vector<int>{IDS_DELETED_ON_DISK});
    EXPECT_EQ(Text(), "mine one\r\ntwo\r\n");
    EXPECT_TRUE(doc()->IsModified());
}

TEST_F(SaveTest, SaveIntoAVanishedFolderIsReportedAndKeepsTheDocumentModified) {
    Start();
    const auto folder = dir.file("gone");
    std::filesystem::create_directory(folder);
    const auto path = folder / "note.txt";
    WriteFileBytes(path, "text\r\n");
    ASSERT_TRUE(Open(path.string()));
    edit()->ReplaceSel("more ", true);
    std::filesystem::remove_all(folder);
    MessageRecorder messages(wxYES); // yes, write it again
    EXPECT_FALSE(doc()->Save());
    // Two messages in this order: the vanished file first counts as changed on disk, and after Yes
    // the write itself fails, because its folder is missing. A plain Yes must not make the folder
    // again.
    ASSERT_EQ(messages.ids, (std::vector<int>{IDS_CHANGED_BEFORE_SAVE, 0}));
    EXPECT_NE(messages.texts[1].Find("note.txt"), wxNOT_FOUND);
    EXPECT_TRUE(doc()->IsModified());
    EXPECT_FALSE(std::filesystem::exists(folder));
}

TEST_F(SaveTest, FullFileSystemLeavesTheOldFileByteForByte) {
    Start();
    const auto path = dir.file("big.txt");
    const std::string old = "old\r\n";
    WriteFileBytes(path, old);
    ASSERT_TRUE(Open(path.string()));
    // 64 KiB is well past the 4 KiB limit set below, so the write cannot finish.
    edit()->ReplaceSel(std::string(64 * 1024, 'x'), true);
    const FileSnapshot before = FileSnapshot::Of(path);

    // A file-size limit makes every write past 4 KiB fail as a full disk would.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered. A process without special rights may raise it again up to
    // the hard limit, but could not win back a lowered hard limit. A write past the limit also
    // raises SIGXFSZ, which ends the process by default, so the signal must not keep that action
    // if the save is to see an error.
    small.rlim_cur = 4096;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    MessageRecorder messages;
    // The result is kept and checked later, so that the limit is lifted before anything else, such
    // as the test's own output, has to write a file.
    const bool saved_ok = doc()->Save();
    ::setrlimit(RLIMIT_FSIZE, &saved);

    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(messages.ids, std::vector<int>{0});
    ExpectUnchanged(before, FileSnapshot::Of(path));
    EXPECT_TRUE(doc()->IsModified());
    // No half-written file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

TEST_F(SaveTest, SaveKeepsTheFilesPermissions) {
    Start();
    const auto path = dir.file("script.txt");
    WriteFileBytes(path, "x\r\n");
    // 0640 gives nothing to others, so a new file made with common default rights would show as a
    // difference.
    std::filesystem::permissions(path, std::filesystem::perms(0640));
    ASSERT_TRUE(Open(path.string()));
    edit()->SetSel(0, -1);
    edit()->ReplaceSel("y\r\n", true);
    Command(wxID_SAVE);
    EXPECT_EQ(ReadFileBytes(path), "y\r\n");
    // The mask keeps the nine read, write and execute bits, which are the ones this test is about.
    EXPECT_EQ(std::filesystem::status(path).permissions() & std::filesystem::perms::all, std::filesystem::perms(0640));
}

// What a person's file carries besides its text stays after a save: other names,
// the link that was opened, owner, mode, ACL and attributes; and a name of 255
// bytes that could be opened can be saved.
TEST_F(SaveTest, SaveKeepsLinksOwnerAndAttributes) {
    std::string kanji85;
    // Each round adds one character of three UTF-8 bytes, and 85 * 3 = 255, the longest name that
    // common Linux file systems allow. A temporary name made by adding to this one would be too
    // long.
    for (int k = 0; k < 85; ++k)
        kanji85 += "\xE6\x97\xA5";
    struct Case {
        std::string opened; // the name the editor opens
        std::string real; // the file that holds the text
        std::function<void()> prepare;
    };
    const auto at = [&](const std::string& name) { return dir.file(name); };
    // Each case breaks a simple way of saving. Replacing the file by a rename would part the two
    // hard links or turn the symbolic link into a plain file, and a newly made file would lack the
    // ACL, the attribute and the other owner.
    const std::vector<Case> cases = {
        {"hard.txt", "hard.txt", [&] { std::filesystem::create_hard_link(at("hard.txt"), at("hard2.txt")); }},
        {"link.txt", "real.txt", [&] { std::filesystem::create_symlink("real.txt", at("link.txt")); }},
        {"acl.txt", "acl.txt",
         [&] {
             ASSERT_TRUE(Shell("setfattr -n user.tag -v 1 " + ShellQuoted(at("acl.txt")) +
                               " && setfacl -m u:65533:rw " + ShellQuoted(at("acl.txt"))));
         }},
        {"nobody.txt", "nobody.txt",
         [&] {
             // Only root may give a file away. For other users this case is an ordinary save.
             if (IsRoot()) {
                 ASSERT_EQ(::chown(at("nobody.txt").c_str(), kNobody, kNogroup), 0);
             }
         }},
        {kanji85, kanji85, [] {}},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opened.size() > 40 ? "255-byte name" : c.opened);
        WriteFileBytes(at(c.real), "old\r\n");
        ::chmod(at(c.real).c_str(), 0640);
        // Runs once the real file exists, since the links, the attributes and the owner need
        // something to be applied to.
        c.prepare();
        ASSERT_TRUE(Open(at(c.opened).string()));
        // Taken from the real file and after the preparation, so that the link's case compares the
        // file behind the link and the prepared state is what must survive.
        const FileSnapshot before = FileSnapshot::Of(at(c.real));
        edit()->SetSel(0, -1);
        edit()->ReplaceSel("new\r\n", true);
        Command(wxID_SAVE);
        EXPECT_FALSE(doc()->IsModified());
        const FileSnapshot after = FileSnapshot::Of(at(c.real));
        EXPECT_EQ(after.bytes, "new\r\n");
        ExpectSameMetadata(before, after);
    }
    EXPECT_TRUE(std::filesystem::is_symlink(at("link.txt")));
    // The second name shows the new text only if the save wrote into the same file that both names
    // share.
    EXPECT_EQ(ReadFileBytes(at("hard2.txt")), "new\r\n");
    EXPECT_EQ(Leftovers(dir.path()), std::vector<std::string>{});
}

// A FIFO or a device is not a file to save into: the save is refused with a message,
// and the FIFO stays a FIFO with no reader left waiting.
TEST_F(SaveTest, SaveRefusesAFifo) {
    Start();
    const auto fifo = dir.file("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    edit()->ReplaceSel("text", true);
    MessageRecorder messages;
    // Called directly with the path, since the document was never loaded from the FIFO. Opening a
    // FIFO for writing normally waits for a reader, so a save that did not look at the file's type
    // first could hang here.
    EXPECT_FALSE(doc()->OnSaveDocument(wxString::FromUTF8(fifo.string())));
    ASSERT_EQ(messages.ids, std::vector<int>{0});
    EXPECT_NE(messages.texts[0].Find(wxString::FromUTF8("通常のファイルではありません")), wxNOT_FOUND);
    EXPECT_NE(messages.texts[0].Find(wxString::FromUTF8(fifo.string())), wxNOT_FOUND);
    EXPECT_EQ(std::filesystem::status(fifo).type(), std::filesystem::file_type::fifo);
    EXPECT_TRUE(doc()->IsModified());
}

TEST_F(SaveTest, ModifiedStateJoinsTheDocumentAndTheControl) {
    Start();
    const auto path = dir.file("m.txt");
    WriteFileBytes(path, "abc");
    ASSERT_TRUE(Open(path.string()));
    EXPECT_FALSE(doc()->IsModified());
    // Puts the caret after "abc", so the insertion below is plain typing at the end and replaces
    // nothing.
    edit()->SetSel(3, 3);
    edit()->ReplaceSel("d", true); // typing
    EXPECT_TRUE(doc()->IsModified());
    Command(wxID_SAVE);
    EXPECT_FALSE(doc()->IsModified());
    // The save must clear the mark in both places. If the control kept its own, the document could
    // count as modified again without an edit.
    EXPECT_FALSE(edit()->GetModify());
    view()->ApplyBackColorChoice(0x123456);
    // The background colour belongs to the view and not to the text, so changing it must not lead
    // to a question about saving.
    EXPECT_FALSE(doc()->IsModified());
    doc()->SetModifiedFlag(true);
    // The mark also travels the other way: set on the document, it is seen in the control.
    EXPECT_TRUE(edit()->GetModify());
}

} // namespace
} // namespace velto::test
