// The composition of GTK's simple input method (Ctrl+Shift+U, hex digits, Space)
// over a real control: shown over it while composing, never in its text, and the
// committed character typed into it. Keys go in as the toolkit delivers them, to
// the frame's window, which passes them to the focused control.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "editor/CompositionView.h"
#include "tests/editor/EditFixture.h"

namespace velto::test {
namespace {

class CompositionTest : public EditFixture {
protected:
    void SetUp() override {
        // Read when the context first picks its input method, at the first key.
        setenv("GTK_IM_MODULE", "gtk-im-context-simple", 1);
        EditFixture::SetUp();
        m_edit = MakeEdit();
        m_frame->SetClientSize(600, 300);
        m_frame->Show();
        DrainEvents();
        m_edit->GetWindow().SetFocus();
        DrainEvents();
    }

    CompositionView& View() { return *m_edit->GetCompositionView(); }

    void Send(guint keyval, GdkModifierType state, bool press) {
        GtkWidget* toplevel = gtk_widget_get_toplevel(m_edit->GetWindow().m_wxwindow);
        GdkWindow* window = gtk_widget_get_window(toplevel);
        GdkEvent* event = gdk_event_new(press ? GDK_KEY_PRESS : GDK_KEY_RELEASE);
        event->key.window = GDK_WINDOW(g_object_ref(window));
        event->key.send_event = FALSE;
        event->key.time = ++m_time;
        event->key.state = state;
        event->key.keyval = keyval;
        GdkKeymapKey* keys = nullptr;
        gint count = 0;
        if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(gdk_window_get_display(window)), keyval, &keys,
                                              &count) &&
            count > 0) {
            event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
            event->key.group = static_cast<guint8>(keys[0].group);
        }
        g_free(keys);
        gdk_event_set_device(event,
                             gdk_seat_get_keyboard(gdk_display_get_default_seat(gdk_window_get_display(window))));
        gtk_main_do_event(event);
        gdk_event_free(event);
        DrainEvents();
    }

    void Tap(guint keyval, GdkModifierType state = GdkModifierType(0)) {
        Send(keyval, state, true);
        Send(keyval, state, false);
    }

    // Ctrl+Shift+U as a keyboard sends it, then the digits.
    void StartHex(const char* digits) {
        const auto ctrl = GDK_CONTROL_MASK;
        const auto both = GdkModifierType(GDK_CONTROL_MASK | GDK_SHIFT_MASK);
        Send(GDK_KEY_Control_L, GdkModifierType(0), true);
        Send(GDK_KEY_Shift_L, ctrl, true);
        Send(GDK_KEY_U, both, true);
        Send(GDK_KEY_U, both, false);
        Send(GDK_KEY_Shift_L, both, false);
        Send(GDK_KEY_Control_L, ctrl, false);
        for (const char* d = digits; *d; ++d)
            Tap(gdk_unicode_to_keyval(static_cast<guint32>(*d)));
    }

    CVeltoEdit* m_edit = nullptr;
    guint32 m_time = 0;
};

TEST_F(CompositionTest, CompositionIsShownAtTheCaretAndOnlyTheCommitReachesTheText) {
    m_edit->SetText(Sjis("ab"));
    m_edit->SetSel(-1, -1);
    DrainEvents();

    StartHex("3042");
    const Composition& composing = View().GetComposition();
    EXPECT_EQ(composing.text, "u3042");
    EXPECT_EQ(composing.cursor, 5u);
    ASSERT_FALSE(composing.spans.empty());
    EXPECT_EQ(composing.spans.front().underline, CompositionSpan::Underline::Single);
    EXPECT_EQ(composing.spans.back().end, 5u);

    const wxWindow& overlay = View().GetOverlay();
    EXPECT_TRUE(overlay.IsShown());
    const wxPoint caret = Control(*m_edit).PointFromPosition(Control(*m_edit).GetCurrentPos());
    EXPECT_EQ(overlay.GetPosition(), caret);
    EXPECT_GT(overlay.GetSize().x, Control(*m_edit).TextWidth(wxSTC_STYLE_DEFAULT, "u3042") - 2);
    // The input method's caret, for its candidates: behind the composition, on the line.
    EXPECT_GE(View().GetCaretRect().x, caret.x + Control(*m_edit).TextWidth(wxSTC_STYLE_DEFAULT, "u3042") - 2);
    EXPECT_EQ(View().GetCaretRect().y, caret.y);
    EXPECT_EQ(Control(*m_edit).GetCaretStyle(), wxSTC_CARETSTYLE_INVISIBLE);

    // The document sees nothing of it.
    EXPECT_EQ(m_edit->GetText(), Sjis("ab"));
    EXPECT_EQ(m_edit->GetTextLength(), 2);
    EXPECT_FALSE(m_edit->GetModify());
    EXPECT_FALSE(m_edit->CanUndo());
    std::ptrdiff_t column = 0, line = 0;
    m_edit->GetLineColumn(column, line);
    EXPECT_EQ(column, 3);
    EXPECT_EQ(line, 1);

    Tap(GDK_KEY_space);
    EXPECT_TRUE(View().GetComposition().text.empty());
    EXPECT_FALSE(overlay.IsShown());
    EXPECT_EQ(Control(*m_edit).GetCaretStyle(), wxSTC_CARETSTYLE_LINE);
    EXPECT_EQ(m_edit->GetText(), Sjis("abあ"));
    EXPECT_EQ(m_edit->GetTextLength(), 4);
    EXPECT_TRUE(m_edit->GetModify());
    m_edit->Undo();
    EXPECT_EQ(m_edit->GetText(), Sjis("ab"));
}

// What Space commits, in working-text bytes: a character Shift_JIS cannot hold is
// lent a user-defined code, as typed text is.
TEST_F(CompositionTest, CommittedCharacterIsTypedThroughTheBridge) {
    struct Case {
        const char* digits;
        std::string bytes;
    };
    const std::vector<Case> cases = {
        {"3042", "\x82\xA0"}, // あ
        {"ff76", "\xB6"}, // half-width ｶ
        {"20ac", "\xF0\x40"}, // € on the first lent code
        {"41", "A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        m_edit->ClearText();
        StartHex(c.digits);
        EXPECT_EQ(m_edit->GetTextLength(), 0);
        Tap(GDK_KEY_space);
        EXPECT_EQ(m_edit->GetText(), c.bytes);
    }
}

TEST_F(CompositionTest, CancelledCompositionLeavesNothing) {
    m_edit->SetText(Sjis("x"));
    m_edit->SetSel(-1, -1);
    StartHex("30");
    Tap(GDK_KEY_BackSpace);
    EXPECT_EQ(View().GetComposition().text, "u3");
    Tap(GDK_KEY_Escape);
    EXPECT_TRUE(View().GetComposition().text.empty());
    EXPECT_FALSE(View().GetOverlay().IsShown());
    EXPECT_EQ(m_edit->GetText(), Sjis("x"));
    EXPECT_FALSE(m_edit->GetModify());
    EXPECT_FALSE(m_edit->CanUndo());
}

// Keys the control takes itself (Return) and plain letters, which the input
// method commits, both still type.
TEST_F(CompositionTest, TypingAroundTheInputMethodStillTypes) {
    Tap(GDK_KEY_a);
    Tap(GDK_KEY_Return);
    Tap(GDK_KEY_b);
    StartHex("3044");
    Tap(GDK_KEY_space);
    Tap(GDK_KEY_c);
    EXPECT_EQ(m_edit->GetText(), Sjis("a\r\nbいc"));
}

// Composing inside a line: the rest of the caret's row is drawn behind the
// composition, the line end and the next line are not.
TEST_F(CompositionTest, RestOfTheRowMovesAsideBehindTheComposition) {
    m_edit->SetText(Sjis("ab\tcd\r\nef"));
    m_edit->SetSel(1, 1);
    StartHex("30");
    EXPECT_EQ(View().GetPushedText(), wxString::FromUTF8("b\tcd"));
    const wxWindow& overlay = View().GetOverlay();
    EXPECT_EQ(overlay.GetRect().GetRight() + 1, m_edit->GetWindow().GetClientSize().x);
    EXPECT_EQ(m_edit->GetText(), Sjis("ab\tcd\r\nef"));
    Tap(GDK_KEY_Escape);
    EXPECT_TRUE(View().GetPushedText().empty());
}

TEST_F(CompositionTest, InputMethodReadsAndDeletesAroundTheCaret) {
    m_edit->SetText(Sjis("first\r\nあいう"));
    m_edit->SetSel(11, 11); // behind い
    GtkIMContext* context = m_edit->GetWindow().m_imContext;
    ASSERT_NE(context, nullptr);
    gchar* text = nullptr;
    gint cursor = 0;
    ASSERT_TRUE(gtk_im_context_get_surrounding(context, &text, &cursor));
    EXPECT_STREQ(text, "あいう");
    EXPECT_EQ(cursor, 6);
    g_free(text);

    EXPECT_TRUE(gtk_im_context_delete_surrounding(context, -1, 1));
    EXPECT_EQ(m_edit->GetText(), Sjis("first\r\nあう"));
    EXPECT_TRUE(m_edit->GetModify());
    m_edit->Undo();
    EXPECT_EQ(m_edit->GetText(), Sjis("first\r\nあいう"));
}

TEST_F(CompositionTest, CompositionFollowsTheCaretWhenTheTextScrolls) {
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "line\r\n";
    m_edit->SetText(text);
    Control(*m_edit).GotoLine(40);
    DrainEvents();
    StartHex("30");
    const wxPoint before = View().GetOverlay().GetPosition();
    const int caretY = View().GetCaretRect().y;

    Control(*m_edit).LineScroll(0, 3);
    m_edit->GetWindow().Update();
    DrainEvents();
    const int lineHeight = Control(*m_edit).TextHeight(0);
    EXPECT_EQ(View().GetOverlay().GetPosition().y, before.y - 3 * lineHeight);
    EXPECT_EQ(View().GetCaretRect().y, caretY - 3 * lineHeight);
    EXPECT_EQ(m_edit->GetTextLength(), static_cast<TextPos>(text.size()));
}

} // namespace
} // namespace velto::test
