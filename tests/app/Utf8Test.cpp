// UTF-8 files in the editor: detected and shown with their form, saved back byte for
// byte, and saved in the other formats only after the question that names what they
// lose.
#include <cstdlib>
#include <string>
#include <vector>

#include <wx/statusbr.h>

#include "codec/TextFormat.h"
#include "document/CVeltoFileDlg.h"
#include "res/CommandIds.h"
#include "tests/app/AppFixture.h"
#include "tests/fileio/FileChecks.h"

namespace velto::test {
namespace {

using Utf8Test = AppFixture;

// Kanji, characters code page 932 lacks, a JIS twin, a user-defined character of the
// file's own (U+E000) and one of the bridge's private code points (U+F701).
const std::string kLine = "漢字𠮷😀é㋿한글〜\xC2\xA5\xEE\x80\x80\xEF\x9C\x81ｶﾅ";

std::string Pane(CMainFrame* frame) {
    frame->UpdatePanes();
    return frame->GetStatusBar()->GetStatusText(CMainFrame::kPaneFormat).utf8_string();
}

TEST_F(Utf8Test, OpenedSavedUnchangedOrEditedKeepsEveryByte) {
    struct Case {
        std::string file;
        std::string pane;
    };
    const std::vector<Case> cases = {
        {kLine + "\nx\n", "UTF-8(LF)"},
        {kLine + "\r\nx\r\n", "UTF-8(CRLF)"},
        {"\xEF\xBB\xBF" + kLine + "\r\nx", "UTF-8 BOM(CRLF)"},
    };
    Start();
    const auto path = dir.file("u.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pane);
        WriteFileBytes(path, c.file);
        {
            MessageRecorder messages;
            ASSERT_TRUE(Open(path.string()));
            EXPECT_TRUE(messages.ids.empty());
        }
        EXPECT_EQ(doc()->GetTextFormat(), kFormatUtf8);
        EXPECT_EQ(Pane(frame()), c.pane);
        Command(wxID_SAVE);
        EXPECT_EQ(ReadFileBytes(path), c.file);
        edit()->SetSel(-1, -1);
        edit()->ReplaceSel("y", true);
        Command(wxID_SAVE);
        EXPECT_EQ(ReadFileBytes(path), c.file + "y");
    }
}

TEST_F(Utf8Test, OtherFormatsAskNamingTheLostCharactersAndWriteTheGetaMark) {
    struct Case {
        TextFormat format;
        long long count;
        std::string bytes;
    };
    // 𠮷 and 😀 are lost everywhere; the user-defined character where the format
    // has none; the wave dash nowhere.
    const std::vector<Case> cases = {
        {kFormatWindows, 2, "\x8A\xBF\r\n\x81\xAC\x81\xAC\x81\x60\xF0\x40\r\n"},
        {kFormatMac, 2, "\x8A\xBF\r\x81\xAC\x81\xAC\x81\x60\xF0\x40\r"},
        {kFormatUnix, 3, "\xB4\xC1\n\xA2\xAE\xA2\xAE\xA1\xC1\xFF\xA1\n"},
    };
    Start();
    const auto source = dir.file("u.txt");
    const std::string file = "漢\n𠮷😀〜\xEE\x80\x80\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        WriteFileBytes(source, file);
        ASSERT_TRUE(Open(source.string()));
        const auto target = dir.file("out.txt");
        WriteFileBytes(target, "old");
        for (const int answer : {wxNO, wxYES}) {
            MessageRecorder messages(answer);
            SaveAs(target, c.format);
            ASSERT_EQ(messages.ids, std::vector<int>{IDS_GETA_ON_SAVE});
            const wxString question = messages.texts[0];
            EXPECT_TRUE(question.Contains(wxString::Format(wxString::FromUTF8(" %lld 文字"), c.count))) << question;
            EXPECT_TRUE(question.Contains(wxString::FromUTF8("2 行目"))) << question;
            EXPECT_TRUE(question.Contains(wxString::FromUTF8("文字: 𠮷 😀"))) << question;
            EXPECT_EQ(ReadFileBytes(target), answer == wxYES ? c.bytes : "old");
        }
        EXPECT_EQ(doc()->GetTextFormat(), c.format);
    }
}

// A new document saved as UTF-8 gets the platform's line break and no mark; what was
// typed into it outside code page 932 comes out as itself.
TEST_F(Utf8Test, NewDocumentSavedAsUtf8KeepsTypedCharacters) {
    Start();
    edit()->SetSel(0, 0);
    edit()->ReplaceSel("a\r\n", true);
    EXPECT_TRUE(edit()->GetLending().IsEmpty());
    const std::string typed = edit()->WorkingTextOf("😀");
    edit()->SetSel(-1, -1);
    edit()->ReplaceSel(typed, true);
    const auto path = dir.file("new.txt");
    {
        MessageRecorder messages;
        SaveAs(path, kFormatUtf8);
        EXPECT_TRUE(messages.ids.empty());
    }
    EXPECT_EQ(ReadFileBytes(path), Utf8Form::kNativeCrLf ? "a\r\n😀" : "a\n😀");
    EXPECT_EQ(Pane(frame()), Utf8Form::kNativeCrLf ? "UTF-8(CRLF)" : "UTF-8(LF)");
}

// More distinct characters outside code page 932 than free codes: the rest are told
// of on the load, as the other formats' lost characters are.
TEST_F(Utf8Test, ExhaustedLendingIsToldOnTheLoad) {
    std::string file = "\n";
    for (char32_t k = 0; k < 1882; ++k) {
        const char32_t cp = 0xAC00 + k; // Hangul syllables: three bytes each
        file += static_cast<char>(0xE0 | (cp >> 12));
        file += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        file += static_cast<char>(0x80 | (cp & 0x3F));
    }
    SetSetting(kLimitText, 1 << 20);
    Start();
    const auto path = dir.file("many.txt");
    WriteFileBytes(path, file);
    MessageRecorder messages;
    ASSERT_TRUE(Open(path.string()));
    ASSERT_EQ(messages.ids, std::vector<int>{IDS_GETA_ON_LOAD});
    EXPECT_TRUE(messages.texts[0].Contains(wxString::FromUTF8("2 文字"))) << messages.texts[0];
    EXPECT_TRUE(messages.texts[0].Contains(wxString::FromUTF8("2 行目"))) << messages.texts[0];
}

#if !defined(_WIN32)
// velto-conv converts a UTF-8 file to each format exactly as the editor saves it.
TEST_F(Utf8Test, VeltoConvWritesWhatTheEditorSaves) {
    Start();
    const auto source = dir.file("u.txt");
    WriteFileBytes(source, "\xEF\xBB\xBF" + kLine + "\r\n\xE2\x80\x94x");
    const auto target = dir.file("out.txt");
    const auto converted = dir.file("conv.txt");
    const struct {
        TextFormat format;
        const char* to;
    } cases[] = {{kFormatWindows, "windows"},
                 {kFormatUnix, "unix"},
                 {kFormatNetwork, "network"},
                 {kFormatMac, "mac"},
                 {kFormatUtf8, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.format);
        ASSERT_TRUE(Open(source.string()));
        {
            MessageRecorder yes(wxYES);
            SaveAs(target, c.format);
        }
        const std::string command = std::string("'") + VELTO_CONV_PATH + "' " +
                                    (c.to ? "--to " + std::string(c.to) : "") + " -o '" + converted.string() + "' '" +
                                    source.string() + "' 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        EXPECT_EQ(ReadFileBytes(converted), ReadFileBytes(target));
    }
}
#endif

} // namespace
} // namespace velto::test
