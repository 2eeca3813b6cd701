// Opening files: detection with its messages, decoding, the text limit, ".LOG".
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <vector>

#include "bridge/FileText.h"
#include "bridge/SjisBridge.h"
#include "codec/TextFormat.h"
#include "platform/FileProgress.h"
#include "platform/Modal.h"
#include "platform/Settings.h"
#include "res/CommandIds.h"
#include "tests/app/AppFixture.h"
#include "tests/fileio/FileChecks.h"
#include "tests/support/EditControlAccess.h"

namespace velto::test {
namespace {

using LoadTest = AppFixture;

const std::string kSjisA = "\x82\xA0"; // あ
const std::string kEucA = "\xA4\xA2";
// The same character in each code. The JIS bytes 24 22 are the EUC bytes with 0x80 taken off (0xA4
// - 0x80 = 0x24), set between the escape sequences that switch to two-byte characters and back to
// ASCII.
const std::string kJisA = "\x1B\x24\x42\x24\x22\x1B\x28\x42";

struct LoadCase {
    const char* name;
    std::string file;
    bool allowMac;
    int format;
    // The ids in the order in which they must appear; an empty list means the file loads without a
    // word.
    std::vector<int> messages;
};

TEST_F(LoadTest, EachKanjiCodeWithEachLineBreakDecodesToWorkingText) {
    // The kanji code decides the format, and a line break that doesn't suit it brings a message.
    // The exception is Shift_JIS with CR, which becomes Mac when that is allowed. The NUL case
    // gives the string's length explicitly, since the literal would otherwise end at the NUL.
    const std::vector<LoadCase> cases = {
        {"sjis crlf", "a" + kSjisA + "\r\nb", false, kFormatWindows, {}},
        {"sjis lf", "a" + kSjisA + "\nb", false, kFormatWindows, {IDS_BAD_LINE_BREAK}},
        {"sjis cr, mac refused", "a" + kSjisA + "\rb", false, kFormatWindows, {IDS_BAD_LINE_BREAK}},
        {"sjis cr, mac allowed", "a" + kSjisA + "\rb", true, kFormatMac, {}},
        {"euc lf", "a" + kEucA + "\nb", false, kFormatUnix, {}},
        {"euc crlf", "a" + kEucA + "\r\nb", false, kFormatUnix, {IDS_BAD_LINE_BREAK}},
        {"euc cr", "a" + kEucA + "\rb", false, kFormatUnix, {IDS_BAD_LINE_BREAK}},
        {"jis crlf", "a" + kJisA + "\r\nb", false, kFormatNetwork, {}},
        {"jis lf", "a" + kJisA + "\nb", false, kFormatNetwork, {IDS_BAD_LINE_BREAK}},
        {"jis cr", "a" + kJisA + "\rb", false, kFormatNetwork, {IDS_BAD_LINE_BREAK}},
        {"nul and lf",
         std::string("a\0", 2) + kSjisA + "\nb",
         false,
         kFormatWindows,
         {IDS_NUL_FOUND, IDS_BAD_LINE_BREAK}},
    };
    Start();
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir.file("in.txt");
        WriteFileBytes(path, c.file);
        // Set before each open and without a restart, so the load has to read the setting afresh
        // each time.
        SetSetting(kUseMacSave, c.allowMac);
        MessageRecorder messages;
        ASSERT_TRUE(Open(path.string()));
        EXPECT_EQ(messages.ids, c.messages);
        EXPECT_EQ(doc()->GetTextFormat(), c.format);
        EXPECT_EQ(doc()->GetFilePath().utf8_string(), path.string());
        // One expectation serves all cases: whatever the file's code and breaks, the working text
        // is Shift_JIS with CR LF. The NUL of the last case is dropped.
        EXPECT_EQ(Text(), "a" + kSjisA + "\r\nb");
        EXPECT_FALSE(doc()->IsModified());
    }
}

TEST_F(LoadTest, CharactersReadAsGetaAreToldAfterTheOtherMessages) {
    struct Case {
        const char* name;
        std::string file;
        std::vector<int> messages;
        std::string says; // part of the last message
    };
    const std::vector<Case> cases = {
        {"euc x 0212 on line 2", "a\n\x8F\xB0\xA1\x8F\xB0\xA2" + kEucA + "\n", {IDS_GETA_ON_LOAD}, "2 文字"},
        {"euc with crlf", "a\r\n\x8F\xB0\xA1\r\n", {IDS_BAD_LINE_BREAK, IDS_GETA_ON_LOAD}, "2 行目"},
        {"jis x 0212", "\x1B$(D\x30\x21\x1B(B\r\n", {IDS_GETA_ON_LOAD}, "1 文字"},
        {"euc geta of its own", "\xA2\xAE\n", {}, ""},
        {"utf-8, read as such", "日本語\n", {}, ""},
        {"ascii", "plain\r\n", {}, ""},
        {"sjis", "ab" + kSjisA + "\r\n", {}, ""},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = dir.file("in.txt");
        WriteFileBytes(path, c.file);
        MessageRecorder messages;
        ASSERT_TRUE(Open(path.string()));
        EXPECT_EQ(messages.ids, c.messages);
        // Cases without a message have no last text, and calling back() on an empty vector is
        // undefined.
        if (!c.says.empty()) {
            EXPECT_NE(messages.texts.back().Find(wxString::FromUTF8(c.says)), wxNOT_FOUND) << messages.texts.back();
        }
        EXPECT_FALSE(doc()->IsModified());
    }
}

TEST_F(LoadTest, FileOfExactlyTheLimitLoadsAndOneByteMoreIsRefusedBeforeDetection) {
    SetSetting(kLimitText, 64);
    Start();
    const auto exact = dir.file("exact.txt");
    // 62 letters and CR LF make exactly 64 bytes, so the limit itself is still allowed.
    WriteFileBytes(exact, std::string(62, 'x') + "\r\n");
    ASSERT_TRUE(Open(exact.string()));
    EXPECT_EQ(edit()->GetTextLength(), 64);

    const auto tooLong = dir.file("long.txt");
    WriteFileBytes(tooLong, std::string(64, '\xA4') + "\n"); // EUC with LF: detection would say nothing
    MessageRecorder messages;
    EXPECT_FALSE(Open(tooLong.string()));
    EXPECT_EQ(messages.ids, std::vector<int>{IDS_FILE_TOO_LARGE});
    ASSERT_EQ(messages.texts.size(), 1u);
    // The blanks around the numbers keep 65 and 64 from matching inside a longer number.
    EXPECT_NE(messages.texts[0].Find(" 65 "), wxNOT_FOUND) << "the file's size: " << messages.texts[0];
    EXPECT_NE(messages.texts[0].Find(" 64 "), wxNOT_FOUND) << "the limit: " << messages.texts[0];
    // The earlier file stays open as it was.
    EXPECT_EQ(doc()->GetFilePath().utf8_string(), exact.string());
    EXPECT_EQ(Text(), std::string(62, 'x') + "\r\n");
    EXPECT_FALSE(doc()->IsModified());
}

TEST_F(LoadTest, ARefusedOpenIsRefusedBeforeTheSaveQuestionAndKeepsTheModifiedText) {
    SetSetting(kLimitText, 64);
    Start();
    const auto draft = dir.file("draft.txt");
    WriteFileBytes(draft, "draft\r\n");
    ASSERT_TRUE(Open(draft.string()));
    edit()->SetSel(-1, -1);
    edit()->ReplaceSel("edited", true);
    // Taken from the control after the edit, so the later comparison doesn't depend on where the
    // insertion went.
    const std::string text = Text();

    const auto tooLarge = dir.file("large.txt");
    WriteFileBytes(tooLarge, std::string(65, 'x'));
    struct Refused {
        std::filesystem::path file;
        std::vector<int> messages; // 0: the system's reason, with no string id
    };
    std::vector<Refused> refused = {{tooLarge, {IDS_FILE_TOO_LARGE}}, {dir.file("absent.txt"), {0}}};
#ifndef _WIN32 // a mode that forbids reading
    const auto unreadable = dir.file("unreadable.txt");
    WriteFileBytes(unreadable, "secret");
    ASSERT_EQ(::chmod(unreadable.c_str(), 0), 0);
    if (IsRoot()) { // root reads anything: the open is made as nobody
        // The other user must be able to pass through the folder. Otherwise the open would fail on
        // the folder and not on the file's own mode.
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    }
    refused.push_back({unreadable, {0}});
#endif
    for (const auto& r : refused) {
        SCOPED_TRACE(r.file.string());
        MessageRecorder messages(wxNO); // a save question answered No would lose the edit
        {
            // The changed identity is held for the open alone; the block ends it before the checks
            // run.
            ActingAsNobody nobody;
            EXPECT_FALSE(Open(r.file.string()));
        }
        // Only the refusal may be told. A save question would add an entry to this list, since the
        // document is modified.
        EXPECT_EQ(messages.ids, r.messages);
        EXPECT_EQ(Text(), text);
        EXPECT_TRUE(doc()->IsModified());
        EXPECT_EQ(doc()->GetFilePath().utf8_string(), draft.string());
    }
}

TEST_F(LoadTest, WorkingTextThatOutgrowsTheLimitShowsDetectionThenTheLimit) {
    SetSetting(kLimitText, 100);
    Start();
    const auto unix = dir.file("unix.txt");
    std::string lines;
    for (int i = 0; i < 20; ++i)
        lines += "ab" + kSjisA + "\n"; // 100 bytes, Shift_JIS with LF: warned, and CR LF makes it 120
    WriteFileBytes(unix, lines);
    MessageRecorder messages;
    EXPECT_FALSE(Open(unix.string()));
    // The limit is checked twice. The file's 100 bytes pass the first check, detection then warns
    // about the LF breaks, and the 120 bytes of working text fail the second.
    EXPECT_EQ(messages.ids, (std::vector<int>{IDS_BAD_LINE_BREAK, IDS_FILE_TOO_LARGE}));
    EXPECT_TRUE(doc()->GetFilePath().empty());
}

// A load tells its progress by the file's name as its blocks go in; cancelled, it
// ends as a refused file does, in a new and empty document, with nothing to tell.
TEST_F(LoadTest, ProgressNamesTheFileAndCancelLeavesANewEmptyDocument) {
    SetSetting(kLimitText, 8 << 20);
    Start();
    const auto path = dir.file("large.txt");
    std::string text;
    // 5 << 19 is 2621440 bytes, built from lines of 7 bytes.
    while (text.size() < (5u << 19)) // 2.5 MiB: three blocks
        text += "abc" + kSjisA + "\r\n";
    WriteFileBytes(path, text);

    // The cancelled round comes second and opens the file over the text already loaded. An empty
    // result there shows that the earlier text is gone too, unlike with a file refused before
    // loading.
    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "loaded");
        std::vector<double> shares;
        std::size_t cancelledAt = 0;
        // Returning false cancels the load. The handler refers to locals of this round, so it is
        // replaced as soon as the open returns.
        const FileProgressHandler previous = SetFileProgressHandler([&](const wxString& name, double share) {
            EXPECT_EQ(name, "large.txt");
            // What the control has taken so far is no edit: the title shows no modified mark.
            EXPECT_TRUE(doc()->IsLoading());
            EXPECT_FALSE(app().GetDocManager()->MakeFrameTitle(doc()).StartsWith("*"));
            EXPECT_FALSE(frame()->GetTitle().StartsWith("*"));
            shares.push_back(share);
            // Cancelled half-way, while the control is taking the text.
            if (cancel && share > 0.5 && cancelledAt == 0)
                cancelledAt = shares.size();
            // Stays false from the first share above one half. If that is the fifth call,
            // cancelledAt is 5, and a sixth call would make the list longer than that.
            return cancelledAt == 0;
        });
        MessageRecorder messages;
        const bool opened = Open(path.string());
        SetFileProgressHandler(previous);
        EXPECT_TRUE(messages.ids.empty());
        if (cancel) {
            EXPECT_FALSE(opened);
            EXPECT_EQ(shares.size(), cancelledAt) << "nothing goes on after the cancel";
            EXPECT_EQ(Text(), "");
            EXPECT_FALSE(doc()->IsModified());
            EXPECT_EQ(edit()->GetTextLength(), 0);
        } else {
            EXPECT_TRUE(opened);
            ASSERT_GE(shares.size(), 3u); // at least once for each block
            // Equal neighbours pass as sorted, so the next check also asks for real progress
            // between the first and the last share.
            EXPECT_TRUE(std::is_sorted(shares.begin(), shares.end()));
            EXPECT_LT(shares.front(), shares.back());
            EXPECT_EQ(shares.back(), 1.0);
            // Compared inside EXPECT_TRUE, so a failure doesn't print megabytes of text.
            EXPECT_TRUE(Text() == text);
        }
    }
}

// What the control holds after a load: its UTF-8, the working text, where each
// working-text position lies in the control, the codes lent, and what was told.
struct Loaded {
    std::string utf8;
    std::string working;
    std::vector<int> positions;
    std::vector<std::uint16_t> codes; // of the characters of kLentCharacters, then of one lent next
    std::vector<wxString> messages;
};

// The first two lie beyond the basic plane, the third is in the private use area. A file without
// one of them still gives a result for it, which must not vary with the block size.
const std::vector<char32_t> kLentCharacters = {0x20BB7, 0x1F600, 0xE000, 0x301C};

Loaded loadedNow(CVeltoEdit& edit, const MessageRecorder& messages) {
    Loaded l;
    l.utf8 = Control(edit).GetTextRaw().data();
    l.working = edit.GetText();
    // Runs up to and including the text's length, so the end position is compared as well.
    for (TextPos p = 0; p <= edit.GetTextLength(); ++p)
        l.positions.push_back(EditControlAccess::ControlFromWorking(edit, p));
    CodeLending lending = edit.GetLending();
    for (const char32_t cp : kLentCharacters)
        l.codes.push_back(lending.CodeOf(cp));
    // Lending one more character shows which code comes next. Two loads agree here only if they
    // also left the lending at the same point.
    l.codes.push_back(lending.Lend(0x1F601));
    l.messages = messages.texts;
    return l;
}

// Each form's fixture holds a pair, a line break, half-width katakana, a lead byte
// without its second byte and what the form has of its own; the UTF-8 ones a 4-byte
// character lent a code before the file's own user-defined character.
TEST_F(LoadTest, ALoadInBlocksOfAnySizeGivesWhatTheWholeFileGives) {
    const std::string line = "The quick brown fox 0123456789";
    const std::string sjis = line + "\nab\x8A\xBF\x8E\x9A\n\xB6\xC5\x81\nx\xF0\x40\x82\xA0\n" + line;
    const std::string euc = line + "\nab\xB4\xC1\n\x8E\xB6\xA4x\n\x8F\xB0\xA1z\n" + line;
    const std::string jis = line + "\r\nab\x1B$B4A;z\x1B(B\r\n\x1B(I6E\x1B(B\r\n\x1B$B0\r\n" + line;
    const std::string utf8 = line + "\nab漢字\nｶﾅ〜𠮷\n\xEE\x80\x80😀\x82\n" + line;
    // Replaces each LF with the given break. The JIS text already has CR LF written out and isn't
    // passed through it, as that would double the CR.
    const auto breaks = [](const std::string& text, const std::string& lineBreak) {
        std::string out;
        for (char c : text)
            out += c == '\n' ? lineBreak : std::string(1, c);
        return out;
    };
    const std::vector<std::pair<const char*, std::string>> files = {
        {"sjis crlf", breaks(sjis, "\r\n")},
        {"sjis lf", sjis},
        {"sjis cr", breaks(sjis, "\r")},
        {"euc lf", euc},
        {"jis crlf", jis},
        {"utf-8", utf8},
        {"utf-8 bom", "\xEF\xBB\xBF" + breaks(utf8, "\r\n")},
    };
    // Without this the Shift_JIS file with CR breaks would be read as the Windows format with a
    // message, and the Mac case would not be covered.
    SetSetting(kUseMacSave, 1);
    Start();
    const auto path = dir.file("in.txt");
    for (const auto& [name, file] : files) {
        SCOPED_TRACE(name);
        WriteFileBytes(path, file);
        Loaded whole;
        {
            MessageRecorder messages;
            ASSERT_TRUE(Open(path.string()));
            whole = loadedNow(*edit(), messages);
        }
        // The whole-file road: the decoding at once, then the control given it at once.
        CodeLending lending;
        GetaLoss lost;
        // Decoding the file apart from the loader gives a reference of its own. Comparing loads
        // only with each other would miss a mistake they all share.
        const ByteBuffer text =
            DecodeDocumentFile(reinterpret_cast<const unsigned char*>(file.c_str()),
                               static_cast<std::ptrdiff_t>(file.size()), doc()->GetTextFormat(), lending, lost);
        EXPECT_EQ(whole.working,
                  std::string(reinterpret_cast<const char*>(text.data.get()), static_cast<std::size_t>(text.size)));
        // Sizes 1 to 5 cut through characters of two to four bytes, through escape sequences and
        // between CR and LF. The larger ones put the cuts at other places in the lines.
        for (const std::ptrdiff_t block : {1, 2, 3, 4, 5, 7, 16, 17, 33}) {
            SCOPED_TRACE(block);
            CVeltoDoc::SetFileBlockSize(block);
            MessageRecorder messages;
            const bool opened = Open(path.string());
            // The block size is shared by all documents, so it goes back to its usual value before
            // the assertion, which could leave the test early.
            CVeltoDoc::SetFileBlockSize(0);
            ASSERT_TRUE(opened);
            const Loaded got = loadedNow(*edit(), messages);
            EXPECT_EQ(got.utf8, whole.utf8);
            EXPECT_EQ(got.working, whole.working);
            EXPECT_EQ(got.positions, whole.positions);
            EXPECT_EQ(got.codes, whole.codes);
            EXPECT_EQ(got.messages, whole.messages);
        }
    }
}

// A large text's buffer in the control is faulted in ahead of it on another core, and
// the pages the text leaves unused are given back at its end: a JIS file far larger
// than its text, and a Shift_JIS one whose text is larger than the file, keep every
// byte, loaded whole and cancelled half-way.
TEST_F(LoadTest, ALargeLoadKeepsEveryByteWhereverItsTextEnds) {
    SetSetting(kLimitText, 64 << 20);
    Start();
    const auto path = dir.file("large.txt");
    // The JIS unit shrinks from 19 bytes to 7, because its escape sequences vanish. The Shift_JIS
    // unit stays 9 bytes as working text but takes 14 in the control's UTF-8, where each kanji and
    // half-width katakana needs three.
    const struct {
        const char* name;
        std::string unit; // of the file
        std::string working; // of the text
    } cases[] = {
        {"jis, more file than text", "\x1B$B4A\x1B(Ba\x1B$B;z\x1B(B\r\n",
         "\x8A\xBF"
         "a"
         "\x8E\x9A\r\n"},
        {"sjis, more text than file",
         "\x8A\xBF\xB6\xC5"
         "abc\r\n",
         "\x8A\xBF\xB6\xC5"
         "abc\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string file, working;
        while (file.size() < (20u << 20)) {
            file += c.unit;
            working += c.working;
        }
        // A last letter without a line break, so that a byte lost at the very end shows up.
        file += "z";
        working += "z";
        WriteFileBytes(path, file);
        ASSERT_TRUE(Open(path.string()));
        EXPECT_TRUE(Text() == working);
        // The control's own UTF-8 is checked too, since Text() sees it only after conversion back
        // to working text.
        EXPECT_TRUE(Control(*edit()).GetTextRaw().data() == SjisToUtf8(working));

        const FileProgressHandler previous =
            SetFileProgressHandler([](const wxString&, double share) { return share < 0.5; });
        EXPECT_FALSE(Open(path.string()));
        SetFileProgressHandler(previous);
        EXPECT_EQ(edit()->GetTextLength(), 0);
        // After a cancelled load the control must still take and return text, not merely look
        // empty.
        edit()->ReplaceSel(c.working, false);
        EXPECT_EQ(Text(), c.working);
        // The insertion has marked the document as modified. Clearing that keeps the next open
        // from asking to save.
        doc()->Modify(false);
    }
}

// Another program shortens, lengthens or rewrites the file while it loads: the load
// stops with a message, and the document ends as after a refused file, new and empty.
TEST_F(LoadTest, AFileChangedWhileItLoadsIsRefusedWithoutHarm) {
    Start();
    const auto path = dir.file("changing.txt");
    std::string text;
    while (text.size() < 4096)
        text += "abc" + kSjisA + "\r\n";
    struct Change {
        const char* name;
        double at; // the share of the load after which it happens
        std::function<void()> change;
    };
    const std::vector<Change> changes = {
        {"cut short while detected", 0.0, [&] { std::filesystem::resize_file(path, 100); }},
        {"cut short while decoded", 0.5, [&] { std::filesystem::resize_file(path, 2000); }},
        {"emptied while decoded", 0.5, [&] { std::filesystem::resize_file(path, 0); }},
        {"grown while decoded", 0.5, [&] { AppendFileBytes(path, "more\r\n"); }},
        {"rewritten while decoded", 0.5,
         [&] {
             // Keeps the length and alters only the first byte, so neither the size nor the bytes
             // still to be read give the change away.
             std::string same = text;
             same[0] = 'X';
             WriteFileBytes(path, same);
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        WriteFileBytes(path, text);
        bool changed = false;
        CVeltoDoc::SetFileBlockSize(1024);
        const FileProgressHandler previous = SetFileProgressHandler([&](const wxString&, double share) {
            // Makes the change once, at the first report beyond the given share. With 0.0 that is
            // the first report above zero.
            if (!changed && share > c.at) {
                c.change();
                changed = true;
            }
            return true;
        });
        MessageRecorder messages;
        const bool opened = Open(path.string());
        SetFileProgressHandler(previous);
        CVeltoDoc::SetFileBlockSize(0);
        // Guards the test itself: if no report passed the given share, the file was never touched
        // and the other checks would mean nothing.
        EXPECT_TRUE(changed);
        EXPECT_FALSE(opened);
        EXPECT_EQ(messages.ids, std::vector<int>{IDS_CHANGED_DURING_LOAD});
        EXPECT_EQ(Text(), "");
        EXPECT_TRUE(doc()->GetFilePath().empty());
        EXPECT_FALSE(doc()->IsModified());
    }
}

TEST_F(LoadTest, MissingFileIsReportedByName) {
    Start();
    MessageRecorder messages;
    EXPECT_FALSE(Open(dir.file("absent.txt").string()));
    // An assertion, because the next line reads the first text and needs it to exist.
    ASSERT_EQ(messages.ids, std::vector<int>{0}); // a system error text, no string id
    EXPECT_NE(messages.texts[0].Find("absent.txt"), wxNOT_FOUND);
    EXPECT_EQ(Text(), "");
}

TEST_F(LoadTest, LogFileGetsTheStampOnALineOfItsOwnWithTheCaretAtTheEnd) {
    Start();
    // A stamp of the year alone keeps the expected text independent of the minute in which the
    // test runs.
    edit()->SetTimeStyle("%Y");
    const std::string year = wxDateTime::Now().Format("%Y").utf8_string();
    struct Case {
        std::string file;
        std::string text; // "" when no stamp is expected
    };
    // A CR LF goes in front of the stamp whether or not the text already ends in one. After
    // "first" and its break this leaves a blank line, while for ".LOG" alone it only ends that
    // line. Lower case, a leading blank or a shortened mark gives no stamp.
    const std::vector<Case> cases = {
        {".LOG\r\nfirst\r\n", ".LOG\r\nfirst\r\n\r\n" + year + "\r\n"},
        {".LOG", ".LOG\r\n" + year + "\r\n"},
        {".LOG\n\xA4\xA2\n", ".LOG\r\n\x82\xA0\r\n\r\n" + year + "\r\n"}, // EUC: the raw bytes decide
        {".log\r\n", ""},
        {" .LOG\r\n", ""},
        {".LO", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const auto path = dir.file("notes.txt");
        WriteFileBytes(path, c.file);
        ASSERT_TRUE(Open(path.string()));
        if (c.text.empty()) {
            // These files are plain ASCII with CR LF or no break at all, so the working text
            // equals the file byte for byte.
            EXPECT_EQ(Text(), c.file);
            continue;
        }
        EXPECT_EQ(Text(), c.text);
        TextPos start = 0, end = 0;
        edit()->GetSel(start, end);
        EXPECT_EQ(start, edit()->GetTextLength());
        EXPECT_EQ(end, start);
        // The stamp is part of loading, so closing the file straight afterwards must not ask to
        // save.
        EXPECT_FALSE(doc()->IsModified());
    }
}

TEST_F(LoadTest, EmptyFileLoadsAsAnEmptyWindowsDocument) {
    Start();
    // A Unix document is opened first, so the Windows format found after the empty file must have
    // been set by that load and not left from the start.
    const auto euc = dir.file("euc.txt");
    WriteFileBytes(euc, "a" + kEucA + "\n");
    ASSERT_TRUE(Open(euc.string()));
    ASSERT_EQ(doc()->GetTextFormat(), kFormatUnix);
    const auto empty = dir.file("empty.txt");
    WriteFileBytes(empty, "");
    ASSERT_TRUE(Open(empty.string()));
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(doc()->GetTextFormat(), kFormatWindows);
    EXPECT_EQ(doc()->GetFilePath().utf8_string(), empty.string());
}

TEST_F(LoadTest, MacFileOnTheCommandLineLoadsAsMacWhenMacIsAllowed) {
    SetSetting(kUseMacSave, 1);
    const auto mac = dir.file("mac.txt");
    WriteFileBytes(mac, "a\rb\r");
    // Created before Start, because the file is loaded during start-up and its messages would
    // otherwise be missed.
    MessageRecorder messages;
    Start(mac.string());
    EXPECT_EQ(messages.ids, std::vector<int>{});
    EXPECT_EQ(doc()->GetTextFormat(), kFormatMac);
    EXPECT_EQ(Text(), "a\r\nb\r\n");
}

TEST_F(LoadTest, StartUpMessagesComeOverTheShownWindowInTheOrderOfFileOpen) {
    // EUC-JP with CR LF breaks and a JIS X 0212 character: two messages.
    const auto euc = dir.file("euc.txt");
    WriteFileBytes(euc, "a" + kEucA + "\x8f\xb0\xa1\r\nb");
    std::vector<int> atStartUp;
    bool allOverTheWindow = true;
    // A handler of its own in place of a recorder, since the window has to be looked at while each
    // message is being shown. frame() is tested first, in case a message comes before there is
    // one.
    const MessageHandler previous = SetMessageHandler([&](int id, const wxString&, long) {
        atStartUp.push_back(id);
        allOverTheWindow = allOverTheWindow && frame() && frame()->IsShown();
        return wxOK;
    });
    Start(euc.string());
    SetMessageHandler(previous);
    EXPECT_TRUE(allOverTheWindow);

    MessageRecorder messages;
    ASSERT_TRUE(Open(euc.string()));
    EXPECT_EQ(messages.ids, (std::vector<int>{IDS_BAD_LINE_BREAK, IDS_GETA_ON_LOAD}));
    // Start-up and File Open must tell the same messages in the same order for the same file.
    EXPECT_EQ(atStartUp, messages.ids);
}

TEST_F(LoadTest, FileOnTheCommandLineThatCannotLoadStillStartsTheEditor) {
    SetSetting(kLimitText, 10);
    const auto big = dir.file("big.txt");
    WriteFileBytes(big, std::string(100, 'x'));
    MessageRecorder messages;
    Start(big.string());
    EXPECT_EQ(messages.ids, std::vector<int>{IDS_FILE_TOO_LARGE});
    // Assertions, since Text() below needs an editor to read from.
    ASSERT_NE(frame(), nullptr);
    ASSERT_NE(edit(), nullptr);
    EXPECT_EQ(Text(), "");
}

TEST_F(LoadTest, OpeningAskesToSaveAModifiedDocumentAndCancelKeepsIt) {
    Start();
    edit()->SetText("draft");
    // Marks the document as modified explicitly, so the save question doesn't hang on what SetText
    // does to that state.
    edit()->SetModify(true);
    const auto other = dir.file("other.txt");
    WriteFileBytes(other, "other");
    // The id 0 is the save question. Cancel there makes the whole open fail, and the draft stays
    // both in place and unsaved.
    MessageRecorder cancel(wxCANCEL);
    EXPECT_FALSE(Open(other.string()));
    EXPECT_EQ(cancel.ids, std::vector<int>{0});
    EXPECT_EQ(Text(), "draft");
    EXPECT_TRUE(doc()->IsModified());
}

} // namespace
} // namespace velto::test
