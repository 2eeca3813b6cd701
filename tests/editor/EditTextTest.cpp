// Text access, byte offsets, the index under edits, the limit and text entry.
#include <functional>
#include <random>
#include <vector>

#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/statusbr.h>

#include "res/CommandIds.h"
#include "tests/editor/EditFixture.h"

namespace velto::test {
namespace {

using TextTest = EditFixture;

TEST_F(TextTest, ByteOffsetsAtTheEndsOfTheText) {
    CVeltoEdit* edit = MakeEdit();
    const std::string text = Sjis("漢字ab\r\nｱ\r\n");
    ASSERT_TRUE(edit->SetText(text));
    EXPECT_EQ(edit->GetTextLength(), 11);
    EXPECT_EQ(edit->GetText(), text);

    const struct {
        TextPos setStart, setEnd, start, end;
    } selections[] = {
        {0, -1, 0, 11}, // all
        {-1, -1, 11, 11}, // caret at the end
        {2, 2, 2, 2}, // behind 漢
        {1, 3, 0, 2}, // inside a double-byte character: its start
        {4, 99, 4, 11}, // beyond the end: the end
        {6, 8, 6, 8}, // the CR LF counts 2
    };
    for (const auto& s : selections) {
        SCOPED_TRACE(testing::Message() << s.setStart << "," << s.setEnd);
        edit->SetSel(s.setStart, s.setEnd);
        TextPos start = -7, end = -7;
        edit->GetSel(start, end);
        EXPECT_EQ(start, s.start);
        EXPECT_EQ(end, s.end);
        EXPECT_EQ(edit->GetSelText(), text.substr(static_cast<size_t>(start), static_cast<size_t>(end - start)));
    }

    EXPECT_EQ(edit->LineIndex(0), 0);
    EXPECT_EQ(edit->LineIndex(1), 8);
    EXPECT_EQ(edit->LineIndex(2), 11); // the empty last line
    EXPECT_EQ(edit->LineIndex(3), -1);
    EXPECT_EQ(edit->LineFromChar(9), 1);
    edit->SetSel(9, 9);
    EXPECT_EQ(edit->LineFromChar(-1), 1);
    EXPECT_EQ(edit->LineIndex(-1), 8);

    // A buffer too small never gets half a character.
    char small[4];
    EXPECT_EQ(edit->GetText(small, sizeof small), 2);
    EXPECT_EQ(std::string(small), text.substr(0, 2));
}

TEST_F(TextTest, InvalidBytesSurviveAndShowVisibly) {
    CVeltoEdit* edit = MakeEdit();
    const std::string text("\x80\xa0\xfd\xfe\xff\x81\r\n\x82", 9);
    edit->SetText(text);
    EXPECT_EQ(edit->GetText(), text);
    EXPECT_EQ(edit->GetTextLength(), 9);
    for (TextPos i = 0; i <= 9; ++i) {
        edit->SetSel(i, i);
        TextPos start, end;
        edit->GetSel(start, end);
        EXPECT_EQ(start, i);
    }
    EXPECT_EQ(Control(*edit).GetRepresentation(wxString::FromUTF8("\xef\x9e\x80")), "x80");
    EXPECT_EQ(Control(*edit).GetRepresentation(wxString::FromUTF8("\xef\x9f\xbf")), "xFF");
}

TEST_F(TextTest, EmptyTextAndClearText) {
    CVeltoEdit* edit = MakeEdit();
    EXPECT_EQ(edit->GetTextLength(), 0);
    EXPECT_EQ(edit->GetText(), "");
    edit->SetText("abc");
    Control(*edit).AddText("x");
    ASSERT_TRUE(edit->GetModify());
    EXPECT_TRUE(edit->ClearText());
    EXPECT_EQ(edit->GetTextLength(), 0);
    EXPECT_FALSE(edit->GetModify());
    edit->SetSel(0, -1);
    TextPos start, end;
    edit->GetSel(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
}

// Every edit the control makes keeps the working-text offsets exact: checked
// against the control's own UTF-8 after random inserts, deletes, undo and redo on
// a text long enough for many pieces.
TEST_F(TextTest, OffsetsStayExactUnderRandomEdits) {
    CVeltoEdit* edit = MakeEdit();
    edit->LimitText(CVeltoEdit::kMaxLimit);
    std::string text;
    const char* words[] = {"漢字", "abc", "\r\n", "ｱｲｳ", "\x80", "かな", "\x81\x40"};
    std::mt19937 random(4);
    while (text.size() < 600000)
        text += words[random() % 7];
    edit->SetText(text);
    ASSERT_EQ(edit->GetText(), text);

    const char* inserts[] = {"漢", "a", "\r\n", "ｱ", "\xef\x9e\x81", "😀", "long line 長い行 long line 長い行"};
    for (int step = 0; step < 300; ++step) {
        const int total = Control(*edit).GetTextLength();
        const int action = static_cast<int>(random() % 10);
        const int at =
            EditControlAccess::ControlFromWorking(*edit, static_cast<TextPos>(random() % (edit->GetTextLength() + 1)));
        if (action < 5) {
            Control(*edit).InsertText(at, wxString::FromUTF8(inserts[random() % 7]));
        } else if (action < 8 && at < total) {
            const int to = EditControlAccess::ControlFromWorking(
                *edit, EditControlAccess::WorkingFromControl(*edit, at) + 1 + static_cast<int>(random() % 5000));
            Control(*edit).DeleteRange(at, std::max(to, Control(*edit).PositionAfter(at)) - at);
        } else if (action == 8 && edit->CanUndo()) {
            edit->Undo();
        } else if (Control(*edit).CanRedo()) {
            Control(*edit).Redo();
        }
    }

    const std::string utf8 = ControlUtf8(*edit);
    const std::string expected = Utf8ToSjis(utf8, &edit->GetLending());
    ASSERT_EQ(edit->GetTextLength(), static_cast<TextPos>(expected.size()));
    ASSERT_EQ(edit->GetText(), expected);
    EXPECT_FALSE(edit->GetLending().IsEmpty()) << "the emoji held on a lent code";
    for (int sample = 0; sample < 200; ++sample) {
        int p = static_cast<int>(random() % (utf8.size() + 1));
        while (p < static_cast<int>(utf8.size()) && (static_cast<unsigned char>(utf8[p]) & 0xC0) == 0x80)
            ++p;
        const auto work = static_cast<TextPos>(WorkingLength(std::string_view(utf8).substr(0, p), &edit->GetLending()));
        ASSERT_EQ(EditControlAccess::WorkingFromControl(*edit, p), work) << p;
        ASSERT_EQ(EditControlAccess::ControlFromWorking(*edit, work), p) << work;
    }
}

// A whole text goes into the control in chunks of 256 KiB, each converted on another
// core while the control takes the one before: a pair, a CR LF or a katakana cut by a
// chunk's edge comes out whole, and the offsets stay exact at every edge.
TEST_F(TextTest, SetTextKeepsCharactersCutByAChunkEdge) {
    CVeltoEdit* edit = MakeEdit();
    edit->LimitText(CVeltoEdit::kMaxLimit);
    const std::size_t chunk = 256 << 10;
    const std::size_t edges[] = {chunk, 2 * chunk, 3 * chunk, 4 * chunk, 5 * chunk};
    for (const std::string atEdge : {"\x8a\xbf", "\r\n", "\xb1\x8a\xbf", "\x81\r\n"}) {
        SCOPED_TRACE(testing::PrintToString(atEdge));
        std::string text(5 * chunk + 10, 'a');
        for (std::size_t k = 0; k + 2 < text.size(); k += 3000)
            text.replace(k, 2, "\x82\xa0"); // pairs on both sides of the smaller pieces' edges
        for (const std::size_t edge : edges)
            text.replace(edge - 1, atEdge.size(), atEdge);
        text += "z";
        ASSERT_TRUE(edit->SetText(text));
        EXPECT_TRUE(edit->GetText() == text);
        EXPECT_TRUE(ControlUtf8(*edit) == SjisToUtf8(text));
        EXPECT_EQ(edit->GetTextLength(), static_cast<TextPos>(text.size()));
        const auto last = static_cast<TextPos>(text.size() - 1);
        edit->SetSel(last, last + 1);
        EXPECT_EQ(edit->GetSelText(), "z");
        for (const std::size_t edge : edges) {
            const auto from = static_cast<TextPos>(edge - 1);
            edit->SetSel(from, from + static_cast<TextPos>(atEdge.size()));
            EXPECT_EQ(edit->GetSelText(), atEdge) << edge;
        }
    }
}

TEST_F(TextTest, ReplaceSelWithAndWithoutUndo) {
    CVeltoEdit* edit = MakeEdit();
    edit->SetText(Sjis("一二三四"));
    edit->SetSel(2, 4);
    edit->ReplaceSel(Sjis("ニabc"), true);
    EXPECT_EQ(edit->GetText(), Sjis("一ニabc三四"));
    TextPos start, end;
    edit->GetSel(start, end);
    EXPECT_EQ(start, 7); // caret after the replacement
    EXPECT_EQ(end, 7);
    edit->Undo();
    EXPECT_EQ(edit->GetText(), Sjis("一二三四")); // one step

    edit->SetModify(false);
    edit->SetSel(0, 2);
    edit->ReplaceSel("x", false);
    EXPECT_EQ(edit->GetText(), Sjis("x二三四"));
    EXPECT_FALSE(edit->CanUndo());
    EXPECT_TRUE(edit->GetModify());
}

TEST_F(TextTest, FindTextInWorkingOffsets) {
    CVeltoEdit* edit = MakeEdit();
    edit->SetText(Sjis("漢字 Abc 漢字 abc\r\nabc"));
    const struct {
        bool matchCase;
        TextPos from, to;
        const char* what;
        TextPos found, end;
    } cases[] = {
        {false, 0, -1, "abc", 5, 8},  {true, 0, -1, "abc", 14, 17},  {true, 15, -1, "abc", 19, 22},
        {false, 0, -1, "字 a", 2, 6}, {true, 0, -1, "字 a", 11, 15}, {true, 0, 16, "abc", -1, 0},
        {true, 0, -1, "xyz", -1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TextPos end = 0;
        EXPECT_EQ(edit->FindText(c.matchCase, c.from, c.to, Sjis(c.what), &end), c.found);
        if (c.found >= 0) {
            EXPECT_EQ(end, c.end);
        }
    }
}

// Typing: a character event as the keyboard gives it.
void type(CVeltoEdit& edit, wxChar c) {
    wxKeyEvent key(wxEVT_CHAR);
    key.m_uniChar = c;
    key.m_keyCode = c < 128 ? static_cast<int>(c) : static_cast<int>(WXK_NONE);
    key.SetEventObject(&edit.GetWindow());
    edit.GetWindow().GetEventHandler()->ProcessEvent(key);
}

TEST_F(TextTest, InsertionsPastTheLimitAreRefusedWholeAndTold) {
    CVeltoEdit* edit = MakeEdit();
    edit->LimitText(10);
    edit->SetText("12345678");
    edit->SetSel(-1, -1);
    MessageRecorder messages;
    type(*edit, L'漢');
    DrainEvents();
    ASSERT_EQ(edit->GetText(), Sjis("12345678漢")) << "exactly the limit is allowed";
    EXPECT_TRUE(messages.ids.empty());

    const auto setClipboard = [](const char* utf8) {
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->SetData(new wxTextDataObject(wxString::FromUTF8(utf8)));
        wxTheClipboard->Close();
    };
    const std::string full = edit->GetText();
    // Each would pass the limit by a little: nothing of it goes in, and the user is
    // told once for each.
    const struct {
        const char* what;
        std::function<void()> insert;
    } refused[] = {
        {"typing", [&] { type(*edit, L'a'); }},
        {"typing over a selection",
         [&] {
             edit->SetSel(0, 1);
             type(*edit, L'漢');
         }},
        {"paste over a selection",
         [&] {
             setClipboard("かな");
             edit->SetSel(0, 3);
             edit->PastePlain();
         }},
        {"text dropped",
         [&] {
             edit->SetSel(0, 0);
             edit->DoDragOver(1, 1, wxDragCopy);
             EXPECT_TRUE(edit->DoDropText(1, 1, "xyz"));
         }},
        {"replacing",
         [&] {
             edit->SetSel(0, 1);
             EXPECT_FALSE(edit->ReplaceSel("xy", true));
         }},
        {"the date stamp",
         [&] {
             edit->SetSel(0, 0);
             edit->SetTimeStyle("%Y/%m/%d");
             edit->InsertDateTime();
         }},
    };
    edit->SetModify(false);
    for (const auto& r : refused) {
        SCOPED_TRACE(r.what);
        messages.ids.clear();
        r.insert();
        DrainEvents();
        EXPECT_EQ(edit->GetText(), full);
        EXPECT_FALSE(edit->GetModify()) << "nothing changed";
        EXPECT_EQ(messages.ids, std::vector<int>{IDS_TEXT_LIMIT});
    }

    // What the selection frees counts: a paste that fits goes in whole.
    messages.ids.clear();
    setClipboard("かな");
    edit->SetSel(0, 4);
    edit->PastePlain();
    EXPECT_EQ(edit->GetText(), Sjis("かな5678漢"));
    edit->SetSel(0, 2);
    EXPECT_TRUE(edit->ReplaceSel("xy", true));
    EXPECT_EQ(edit->GetText(), Sjis("xyな5678漢"));
    DrainEvents();
    EXPECT_TRUE(messages.ids.empty());

    // A refusal leaves an edited text modified.
    edit->SetSel(-1, -1);
    type(*edit, L'a');
    DrainEvents();
    EXPECT_EQ(messages.ids, std::vector<int>{IDS_TEXT_LIMIT});
    EXPECT_TRUE(edit->GetModify());
}

TEST_F(TextTest, EnteredTextBecomesGetaOnlyWhenNoCodeIsLeftToLendAndTheStatusBarSaysSo) {
    wxStatusBar* status = m_frame->CreateStatusBar();
    CVeltoEdit* edit = MakeEdit();
    // Every user-defined code lent: distinct characters of the supplementary ideographs.
    std::string many;
    for (char32_t cp = 0x20000; cp < 0x20000 + CodeLending::kCodeCount; ++cp)
        many += wxString(wxUniChar(cp)).utf8_string();
    Control(*edit).AddText(wxString::FromUTF8(many));
    EXPECT_EQ(status->GetStatusText(), wxString()) << "every one of them is held";
    status->SetStatusText(wxString());
    edit->ClearText();
    Control(*edit).AddText(wxString::FromUTF8(many));
    type(*edit, L'é'); // one key: a wchar_t holds no character beyond the BMP on Windows
    EXPECT_EQ(status->GetStatusText(), wxString::FromUTF8("表せない文字 1 個を 〓 にしました。"));
    EXPECT_EQ(ControlUtf8(*edit).substr(many.size()), "〓") << "the control shows what is saved";

    // A JIS twin is held as code page 932's character, without a notice.
    status->SetStatusText(wxString());
    type(*edit, L'\u301C');
    EXPECT_EQ(edit->GetText().substr(2 * CodeLending::kCodeCount), Sjis("〓") + "\x81\x60");
    EXPECT_EQ(status->GetStatusText(), wxString());
}

TEST_F(TextTest, NulNeverEntersTheWorkingText) {
    CVeltoEdit* edit = MakeEdit();
    Control(*edit).AddTextRaw("ab\0cd", 5);
    EXPECT_EQ(edit->GetText(), "abcd");
    edit->ClearText();

    const wxString withNul = wxString::FromUTF8(std::string("ab\0cd", 5));
    ASSERT_EQ(withNul.length(), 5u);
    edit->DoDragOver(1, 1, wxDragCopy);
    EXPECT_TRUE(edit->DoDropText(1, 1, withNul));
    ASSERT_TRUE(wxTheClipboard->Open());
    wxTheClipboard->SetData(new wxTextDataObject(withNul));
    wxTheClipboard->Close();
    edit->SetSel(-1, -1);
    edit->PastePlain();
    const std::string text = edit->GetText();
    EXPECT_EQ(text.find('\0'), std::string::npos) << text;
    EXPECT_EQ(text.find("ab"), 0u);
}

// Typed and pasted characters outside code page 932 keep their own form on lent codes;
// the wave dash becomes its code page 932 twin unless the document keeps every code
// point, as a UTF-8 one does.
TEST_F(TextTest, EnteredTextOutsideCodePage932IsHeldOnLentCodes) {
    CVeltoEdit* edit = MakeEdit();
    Control(*edit).AddText(wxString::FromUTF8("😀"));
    Control(*edit).AddText(wxString::FromUTF8("a한b〜"));
    EXPECT_EQ(edit->GetText(),
              "\xF0\x40"
              "a\xF0\x41"
              "b\x81\x60");
    EXPECT_EQ(ControlUtf8(*edit), "😀a한b～");
    edit->KeepEveryCodePoint(true);
    Control(*edit).AddText(wxString::FromUTF8("〜😀"));
    EXPECT_EQ(edit->GetText(),
              "\xF0\x40"
              "a\xF0\x41"
              "b\x81\x60\xF0\x42\xF0\x40");
    EXPECT_EQ(ControlUtf8(*edit), "😀a한b～〜😀");
    EXPECT_EQ(edit->GetTextLength(), 12);
    // A new text starts a new table, and keeps the user-defined codes it holds itself.
    edit->ClearText();
    type(*edit, L'한');
    EXPECT_EQ(edit->GetText(), "\xF0\x40");
    edit->SetText("\xF0\x40");
    edit->SetSel(-1, -1);
    type(*edit, L'한');
    EXPECT_EQ(edit->GetText(), "\xF0\x40\xF0\x41");
    EXPECT_EQ(ControlUtf8(*edit), "\xEE\x80\x80한");
}

} // namespace
} // namespace velto::test
