// Opening files: detection with its messages, decoding, the text limit, ".LOG".
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "codec/TextFormat.h"
#include "platform/LoadProgress.h"
#include "platform/Modal.h"
#include "platform/Settings.h"
#include "res/CommandIds.h"
#include "tests/app/AppFixture.h"
#include "tests/fileio/FileChecks.h"

namespace velto::test {
namespace {

using LoadTest = AppFixture;

const std::string kSjisA = "\x82\xA0"; // あ
const std::string kEucA = "\xA4\xA2";
const std::string kJisA = "\x1B\x24\x42\x24\x22\x1B\x28\x42";

struct LoadCase {
    const char* name;
    std::string file;
    bool allowMac;
    int format;
    std::vector<int> messages;
};

TEST_F(LoadTest, EachKanjiCodeWithEachLineBreakDecodesToWorkingText) {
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
        SetSetting(kUseMacSave, c.allowMac);
        MessageRecorder messages;
        ASSERT_TRUE(Open(path.string()));
        EXPECT_EQ(messages.ids, c.messages);
        EXPECT_EQ(doc()->GetTextFormat(), c.format);
        EXPECT_EQ(doc()->GetFilePath().utf8_string(), path.string());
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
    WriteFileBytes(exact, std::string(62, 'x') + "\r\n");
    ASSERT_TRUE(Open(exact.string()));
    EXPECT_EQ(edit()->GetTextLength(), 64);

    const auto tooLong = dir.file("long.txt");
    WriteFileBytes(tooLong, std::string(64, '\xA4') + "\n"); // EUC with LF: detection would say nothing
    MessageRecorder messages;
    EXPECT_FALSE(Open(tooLong.string()));
    EXPECT_EQ(messages.ids, std::vector<int>{IDS_FILE_TOO_LARGE});
    ASSERT_EQ(messages.texts.size(), 1u);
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
    if (IsRoot()) // root reads anything: the open is made as nobody
        ASSERT_EQ(::chmod(dir.path().c_str(), 0755), 0);
    refused.push_back({unreadable, {0}});
#endif
    for (const auto& r : refused) {
        SCOPED_TRACE(r.file.string());
        MessageRecorder messages(wxNO); // a save question answered No would lose the edit
        {
            ActingAsNobody nobody;
            EXPECT_FALSE(Open(r.file.string()));
        }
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
    while (text.size() < (5u << 19)) // 2.5 MiB: three blocks
        text += "abc" + kSjisA + "\r\n";
    WriteFileBytes(path, text);

    for (const bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "loaded");
        std::vector<double> shares;
        const LoadProgressHandler previous = SetLoadProgressHandler([&](const wxString& name, double share) {
            EXPECT_EQ(name, "large.txt");
            shares.push_back(share);
            return !(cancel && shares.size() == 2);
        });
        MessageRecorder messages;
        const bool opened = Open(path.string());
        SetLoadProgressHandler(previous);
        EXPECT_TRUE(messages.ids.empty());
        if (cancel) {
            EXPECT_FALSE(opened);
            EXPECT_EQ(shares.size(), 2u) << "nothing goes on after the cancel";
            EXPECT_EQ(Text(), "");
            EXPECT_FALSE(doc()->IsModified());
            EXPECT_EQ(edit()->GetTextLength(), 0);
        } else {
            EXPECT_TRUE(opened);
            ASSERT_EQ(shares.size(), 3u);
            EXPECT_LT(shares[0], shares[1]);
            EXPECT_EQ(shares.back(), 1.0);
            EXPECT_TRUE(Text() == text);
        }
    }
}

TEST_F(LoadTest, MissingFileIsReportedByName) {
    Start();
    MessageRecorder messages;
    EXPECT_FALSE(Open(dir.file("absent.txt").string()));
    ASSERT_EQ(messages.ids, std::vector<int>{0}); // a system error text, no string id
    EXPECT_NE(messages.texts[0].Find("absent.txt"), wxNOT_FOUND);
    EXPECT_EQ(Text(), "");
}

TEST_F(LoadTest, LogFileGetsTheStampOnALineOfItsOwnWithTheCaretAtTheEnd) {
    Start();
    edit()->SetTimeStyle("%Y");
    const std::string year = wxDateTime::Now().Format("%Y").utf8_string();
    struct Case {
        std::string file;
        std::string text; // "" when no stamp is expected
    };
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
            EXPECT_EQ(Text(), c.file);
            continue;
        }
        EXPECT_EQ(Text(), c.text);
        TextPos start = 0, end = 0;
        edit()->GetSel(start, end);
        EXPECT_EQ(start, edit()->GetTextLength());
        EXPECT_EQ(end, start);
        EXPECT_FALSE(doc()->IsModified());
    }
}

TEST_F(LoadTest, EmptyFileLoadsAsAnEmptyWindowsDocument) {
    Start();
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
    EXPECT_EQ(atStartUp, messages.ids);
}

TEST_F(LoadTest, FileOnTheCommandLineThatCannotLoadStillStartsTheEditor) {
    SetSetting(kLimitText, 10);
    const auto big = dir.file("big.txt");
    WriteFileBytes(big, std::string(100, 'x'));
    MessageRecorder messages;
    Start(big.string());
    EXPECT_EQ(messages.ids, std::vector<int>{IDS_FILE_TOO_LARGE});
    ASSERT_NE(frame(), nullptr);
    ASSERT_NE(edit(), nullptr);
    EXPECT_EQ(Text(), "");
}

TEST_F(LoadTest, OpeningAskesToSaveAModifiedDocumentAndCancelKeepsIt) {
    Start();
    edit()->SetText("draft");
    edit()->SetModify(true);
    const auto other = dir.file("other.txt");
    WriteFileBytes(other, "other");
    MessageRecorder cancel(wxCANCEL);
    EXPECT_FALSE(Open(other.string()));
    EXPECT_EQ(cancel.ids, std::vector<int>{0});
    EXPECT_EQ(Text(), "draft");
    EXPECT_TRUE(doc()->IsModified());
}

} // namespace
} // namespace velto::test
