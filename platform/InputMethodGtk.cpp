// The window's GtkIMContext, which wx makes for every generic window when it is
// realized. wx leaves it without preedit (the composition never shows) and asks it
// only after the control has had the key, so the control's own bindings (Ctrl+Shift+U
// among them) and accelerators come first. Here the context is told that the
// composition is drawn by us, sees every key before wx does, and hands its
// composition and its committed text to the client.
#include <wx/defs.h>

#ifdef __WXGTK__

#include "platform/InputMethod.h"

#include <algorithm>
#include <string>

#include <gtk/gtk.h>
#include <wx/window.h>

namespace velto {

struct InputMethod::Impl {
    wxWindow& window;
    InputMethodClient& client;
    GtkWidget* widget = nullptr;
    GtkIMContext* context = nullptr;
    guint wxCommitsBlocked = 0;

    Impl(wxWindow& w, InputMethodClient& c) : window(w), client(c), widget(w.m_wxwindow) {}
    void Connect();
    void Disconnect();
};

namespace {

CompositionSpan::Underline underlineOf(int pango) {
    switch (pango) {
    case PANGO_UNDERLINE_SINGLE: return CompositionSpan::Underline::Single;
    case PANGO_UNDERLINE_DOUBLE: return CompositionSpan::Underline::Double;
    case PANGO_UNDERLINE_LOW: return CompositionSpan::Underline::Low;
    case PANGO_UNDERLINE_ERROR: return CompositionSpan::Underline::Error;
    default: return CompositionSpan::Underline::None;
    }
}

std::uint32_t rgbOf(const PangoColor& color) {
    return (static_cast<std::uint32_t>(color.red >> 8) << 16) | (static_cast<std::uint32_t>(color.green >> 8) << 8) |
           static_cast<std::uint32_t>(color.blue >> 8);
}

Composition readComposition(GtkIMContext* context) {
    gchar* text = nullptr;
    PangoAttrList* attributes = nullptr;
    gint cursorChars = 0;
    gtk_im_context_get_preedit_string(context, &text, &attributes, &cursorChars);
    Composition composition;
    if (text) {
        composition.text = text;
        const glong chars = g_utf8_strlen(text, -1);
        composition.cursor =
            static_cast<std::size_t>(g_utf8_offset_to_pointer(text, std::clamp<glong>(cursorChars, 0, chars)) - text);
    }
    const auto length = static_cast<gint>(composition.text.size());
    if (attributes && length > 0) {
        PangoAttrIterator* it = pango_attr_list_get_iterator(attributes);
        do {
            gint start = 0, end = 0;
            pango_attr_iterator_range(it, &start, &end);
            start = std::clamp(start, 0, length);
            end = std::clamp(end, 0, length);
            if (start >= end)
                continue;
            CompositionSpan span;
            span.start = static_cast<std::size_t>(start);
            span.end = static_cast<std::size_t>(end);
            if (auto* u = reinterpret_cast<PangoAttrInt*>(pango_attr_iterator_get(it, PANGO_ATTR_UNDERLINE)))
                span.underline = underlineOf(u->value);
            if (auto* f = reinterpret_cast<PangoAttrColor*>(pango_attr_iterator_get(it, PANGO_ATTR_FOREGROUND))) {
                span.hasForeground = true;
                span.foreground = rgbOf(f->color);
            }
            if (auto* b = reinterpret_cast<PangoAttrColor*>(pango_attr_iterator_get(it, PANGO_ATTR_BACKGROUND))) {
                span.hasBackground = true;
                span.background = rgbOf(b->color);
            }
            composition.spans.push_back(span);
        } while (pango_attr_iterator_next(it));
        pango_attr_iterator_destroy(it);
    }
    g_free(text);
    if (attributes)
        pango_attr_list_unref(attributes);
    return composition;
}

void onPreedit(GtkIMContext* context, gpointer data) {
    static_cast<InputMethod::Impl*>(data)->client.CompositionChanged(readComposition(context));
}

void onCommit(GtkIMContext*, const gchar* text, gpointer data) {
    if (text && *text)
        static_cast<InputMethod::Impl*>(data)->client.TextCommitted(text);
}

gboolean onRetrieveSurrounding(GtkIMContext* context, gpointer data) {
    std::string text;
    std::size_t cursor = 0;
    static_cast<InputMethod::Impl*>(data)->client.GetSurrounding(text, cursor);
    gtk_im_context_set_surrounding(context, text.data(), static_cast<gint>(text.size()), static_cast<gint>(cursor));
    return TRUE;
}

gboolean onDeleteSurrounding(GtkIMContext*, gint offset, gint count, gpointer data) {
    static_cast<InputMethod::Impl*>(data)->client.DeleteSurrounding(offset, count);
    return TRUE;
}

// Every key goes to the input method first, as in GTK's own text widgets; what it
// does not take goes on to wx (which asks the context once more and is told no).
gboolean onEvent(GtkWidget*, GdkEvent* event, gpointer data) {
    auto* impl = static_cast<InputMethod::Impl*>(data);
    if (!impl->context || (event->type != GDK_KEY_PRESS && event->type != GDK_KEY_RELEASE))
        return FALSE;
    return gtk_im_context_filter_keypress(impl->context, &event->key);
}

void onRealize(GtkWidget*, gpointer data) {
    auto* impl = static_cast<InputMethod::Impl*>(data);
    if (!impl->context)
        impl->Connect();
}

guint commitSignal() { return g_signal_lookup("commit", GTK_TYPE_IM_CONTEXT); }

} // namespace

void InputMethod::Impl::Connect() {
    if (!window.m_imContext)
        return;
    context = GTK_IM_CONTEXT(g_object_ref(window.m_imContext));
    gtk_im_context_set_use_preedit(context, TRUE);
    // wx turns committed text into character events itself; the client does that
    // now, after it has taken the composition down.
    wxCommitsBlocked =
        g_signal_handlers_block_matched(context, static_cast<GSignalMatchType>(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA),
                                        commitSignal(), 0, nullptr, nullptr, static_cast<wxWindowGTK*>(&window));
    g_signal_connect(context, "preedit-start", G_CALLBACK(onPreedit), this);
    g_signal_connect(context, "preedit-changed", G_CALLBACK(onPreedit), this);
    g_signal_connect(context, "preedit-end", G_CALLBACK(onPreedit), this);
    if (wxCommitsBlocked > 0)
        g_signal_connect(context, "commit", G_CALLBACK(onCommit), this);
    g_signal_connect(context, "retrieve-surrounding", G_CALLBACK(onRetrieveSurrounding), this);
    g_signal_connect(context, "delete-surrounding", G_CALLBACK(onDeleteSurrounding), this);
}

void InputMethod::Impl::Disconnect() {
    if (widget)
        g_signal_handlers_disconnect_by_data(widget, this);
    if (!context)
        return;
    g_signal_handlers_disconnect_by_data(context, this);
    if (wxCommitsBlocked > 0)
        g_signal_handlers_unblock_matched(context,
                                          static_cast<GSignalMatchType>(G_SIGNAL_MATCH_ID | G_SIGNAL_MATCH_DATA),
                                          commitSignal(), 0, nullptr, nullptr, static_cast<wxWindowGTK*>(&window));
    gtk_im_context_set_use_preedit(context, FALSE);
    g_object_unref(context);
    context = nullptr;
}

InputMethod::InputMethod(wxWindow& window, InputMethodClient& client) : m_impl(std::make_unique<Impl>(window, client)) {
    if (!m_impl->widget)
        return;
    g_signal_connect(m_impl->widget, "event", G_CALLBACK(onEvent), m_impl.get());
    // wx makes the context when the window is realized, which for a window made
    // before its frame is shown is later than now.
    g_signal_connect_after(m_impl->widget, "realize", G_CALLBACK(onRealize), m_impl.get());
    m_impl->Connect();
}

InputMethod::~InputMethod() { m_impl->Disconnect(); }

void InputMethod::SetCaretRect(int x, int y, int width, int height) {
    if (!m_impl->context)
        return;
    GdkRectangle rect{x, y, width, height};
    gtk_im_context_set_cursor_location(m_impl->context, &rect);
}

void InputMethod::Reset() {
    if (m_impl->context)
        gtk_im_context_reset(m_impl->context);
}

} // namespace velto

#endif
