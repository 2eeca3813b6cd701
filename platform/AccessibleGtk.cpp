// ATK objects for our widgets. wx's windows on GTK are all of one widget class
// (wx's own container), whose accessible object is a nameless panel. For the
// editing area the class's get_accessible is taken over: the editing window's
// widget gets a text object of ours (derived from GTK's container accessible, so
// focus, position and children stay GTK's), every other widget what GTK gives it.
#include <wx/defs.h>

#ifdef __WXGTK__

#include "platform/Accessible.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/statusbr.h>
#include <wx/window.h>

namespace velto {

// Joins the window's widget to its ATK object: the widget's qdata points here for getAccessible,
// and the ATK object points back for the callbacks. The window and the source are held by
// reference, so both must outlive it.
struct AccessibleText::Impl {
    wxWindow& window;
    AccessibleTextSource& source;
    std::string name;
    GtkWidget* widget = nullptr;
    AtkObject* accessible = nullptr; // made when first asked for; one reference ours

    // The inner wx container is preferred to the outer widget where the window has one. With
    // neither, widget stays null and the constructor hooks nothing.
    Impl(wxWindow& w, AccessibleTextSource& s, std::string n)
        : window(w), source(s), name(std::move(n)), widget(w.m_wxwindow ? w.m_wxwindow : w.m_widget) {}
};

} // namespace velto

using velto::AccessibleText;
using velto::AccessibleTextSource;

extern "C" {
// The parent must stay the first member, because GObject casts between the two types by address. A
// listener may keep a reference after the editor has gone, which is why impl is cleared rather
// than left dangling.
struct VeltoTextAccessible {
    GtkContainerAccessible parent;
    AccessibleText::Impl* impl; // null once the editing window has gone
};
struct VeltoTextAccessibleClass {
    GtkContainerAccessibleClass parent_class;
};
}

static void velto_text_accessible_text_init(AtkTextIface* iface);
static void velto_text_accessible_editable_init(AtkEditableTextIface* iface);

// Also defines velto_text_accessible_get_type and the parent_class pointer through which
// initialize and refStateSet chain up.
G_DEFINE_TYPE_WITH_CODE(VeltoTextAccessible, velto_text_accessible, GTK_TYPE_CONTAINER_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_TEXT, velto_text_accessible_text_init)
                            G_IMPLEMENT_INTERFACE(ATK_TYPE_EDITABLE_TEXT, velto_text_accessible_editable_init))

namespace {

// The callbacks reach the editor through here. After ~AccessibleText it gives null, and they
// answer with empty text, 0 or FALSE.
AccessibleTextSource* sourceOf(gpointer object) {
    auto* self = reinterpret_cast<VeltoTextAccessible*>(object);
    return self->impl ? &self->impl->source : nullptr;
}

// Null exactly when sourceOf is, so a caller that has tested the source need not test the window.
wxWindow* windowOf(gpointer object) {
    auto* self = reinterpret_cast<VeltoTextAccessible*>(object);
    return self->impl ? &self->impl->window : nullptr;
}

// ATK's callers release returned strings with g_free, so the copy must come from GLib's allocator.
gchar* copyOf(const std::string& text) { return g_strndup(text.data(), text.size()); }

// --- boundaries ---------------------------------------------------------------

struct Unit {
    // Character offsets in the whole text, with end exclusive.
    std::int64_t start = 0;
    std::int64_t end = 0;
};

// The kind names the edge that divides the units: WordStart runs from one word's start to the
// next, so it takes in the spaces after the word.
enum class Kind { Character, WordStart, WordEnd, SentenceStart, SentenceEnd, LineStart, LineEnd };

Kind kindOf(AtkTextBoundary boundary) {
    switch (boundary) {
    case ATK_TEXT_BOUNDARY_WORD_START: return Kind::WordStart;
    case ATK_TEXT_BOUNDARY_WORD_END: return Kind::WordEnd;
    case ATK_TEXT_BOUNDARY_SENTENCE_START: return Kind::SentenceStart;
    case ATK_TEXT_BOUNDARY_SENTENCE_END: return Kind::SentenceEnd;
    case ATK_TEXT_BOUNDARY_LINE_START: return Kind::LineStart;
    case ATK_TEXT_BOUNDARY_LINE_END: return Kind::LineEnd;
    default: return Kind::Character;
    }
}

// Words and sentences as Pango breaks them (the rules GTK's own text views follow,
// Japanese among them), within the line that holds `offset`.
Unit pangoUnit(AccessibleTextSource& source, std::int64_t offset, Kind kind) {
    // Only this line is read and analysed, so a unit never crosses a line's edge and the cost
    // follows the line's length, not the text's.
    const AccessibleTextSource::Line line = source.LineAt(offset);
    const std::string text = source.TextRange(line.start, line.next);
    const auto chars = static_cast<std::int64_t>(g_utf8_strlen(text.data(), static_cast<gssize>(text.size())));
    // Pango fills one entry for each position between characters, both ends included, hence one
    // more than the characters.
    std::vector<PangoLogAttr> attrs(static_cast<std::size_t>(chars) + 1);
    pango_get_log_attrs(text.data(), static_cast<int>(text.size()), -1, pango_language_from_string("ja"), attrs.data(),
                        static_cast<int>(attrs.size()));
    const auto at = [&](std::int64_t i) -> bool {
        const PangoLogAttr& a = attrs[static_cast<std::size_t>(i)];
        switch (kind) {
        case Kind::WordStart: return a.is_word_start;
        case Kind::WordEnd: return a.is_word_end;
        case Kind::SentenceStart: return a.is_sentence_start;
        default: return a.is_sentence_end;
        }
    };
    // Positions are counted from the line's start from here to the return.
    const std::int64_t here = std::clamp<std::int64_t>(offset - line.start, 0, chars);
    std::int64_t start = here;
    // Back to the nearest boundary, or to the line's start. In "one two" with WordStart, offset 1
    // gives [0, 4) and offset 5 gives [4, 7).
    while (start > 0 && !at(start))
        --start;
    // Starting one further on gives the unit at least one character. At the end of the text this
    // passes chars, which the return caps.
    std::int64_t end = here + 1;
    while (end < chars && !at(end))
        ++end;
    return {line.start + start, line.start + std::min(end, chars)};
}

Unit unitAt(AccessibleTextSource& source, std::int64_t offset, Kind kind) {
    switch (kind) {
    // At the end of the text this is the empty unit [count, count).
    case Kind::Character: return {offset, std::min(offset + 1, source.CharacterCount())};
    case Kind::LineStart: {
        // The unit runs to the next line's start, so it includes the line break.
        const AccessibleTextSource::Line line = source.LineAt(offset);
        return {line.start, line.next};
    }
    case Kind::LineEnd: {
        const AccessibleTextSource::Line line = source.LineAt(offset);
        return {line.start > 0 ? source.LineAt(line.start - 1).end : 0, line.end};
    }
    default: return pangoUnit(source, offset, kind);
    }
}

// Reports the unit's bounds through start and end and returns its text as a new string for the
// caller to free.
gchar* textOfUnit(AccessibleTextSource& source, Unit unit, gint* start, gint* end) {
    *start = static_cast<gint>(unit.start);
    *end = static_cast<gint>(unit.end);
    return copyOf(source.TextRange(unit.start, unit.end));
}

enum class Side { Before, At, After };

// Does the work of the four text-by-boundary callbacks: finds the unit at the offset, then steps
// to its neighbour if one is asked for.
gchar* textNear(AtkText* text, gint offset, AtkTextBoundary boundary, Side side, gint* start, gint* end) {
    *start = *end = 0;
    AccessibleTextSource* source = sourceOf(text);
    if (!source)
        return g_strdup("");
    const std::int64_t count = source->CharacterCount();
    // An offset outside the text is taken as its nearest end, so -1 reads at 0.
    const std::int64_t at = std::clamp<std::int64_t>(offset, 0, count);
    const Kind kind = kindOf(boundary);
    Unit unit = unitAt(*source, at, kind);
    // The neighbour is the unit that holds the character just before the start, or the one at the
    // end. For single characters at offset 2, Before gives [1, 2) and After [3, 4). At either end
    // of the text there is none, and the answer is empty.
    if (side == Side::Before)
        unit = unit.start > 0 ? unitAt(*source, unit.start - 1, kind) : Unit{0, 0};
    else if (side == Side::After)
        unit = unit.end < count ? unitAt(*source, unit.end, kind) : Unit{count, count};
    return textOfUnit(*source, unit, start, end);
}

// --- AtkText --------------------------------------------------------------------

gchar* getText(AtkText* text, gint start, gint end) {
    AccessibleTextSource* source = sourceOf(text);
    if (!source)
        return g_strdup("");
    // A negative end means up to the end of the text.
    return copyOf(source->TextRange(start, end < 0 ? source->CharacterCount() : end));
}

gunichar getCharacterAtOffset(AtkText* text, gint offset) {
    AccessibleTextSource* source = sourceOf(text);
    if (!source || offset < 0)
        return 0;
    const std::string one = source->TextRange(offset, offset + 1);
    // At or past the end the clamped range is empty, and the answer is 0.
    return one.empty() ? 0 : g_utf8_get_char(one.c_str());
}

gchar* getTextAtOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
    return textNear(text, offset, boundary, Side::At, start, end);
}

gchar* getTextBeforeOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
    return textNear(text, offset, boundary, Side::Before, start, end);
}

gchar* getTextAfterOffset(AtkText* text, gint offset, AtkTextBoundary boundary, gint* start, gint* end) {
    return textNear(text, offset, boundary, Side::After, start, end);
}

// Each granularity is answered as the boundary kind that begins at a unit's start; one not listed
// gives a single character.
gchar* getStringAtOffset(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start, gint* end) {
    AtkTextBoundary boundary = ATK_TEXT_BOUNDARY_CHAR;
    switch (granularity) {
    case ATK_TEXT_GRANULARITY_WORD: boundary = ATK_TEXT_BOUNDARY_WORD_START; break;
    case ATK_TEXT_GRANULARITY_SENTENCE: boundary = ATK_TEXT_BOUNDARY_SENTENCE_START; break;
    case ATK_TEXT_GRANULARITY_LINE:
    case ATK_TEXT_GRANULARITY_PARAGRAPH: boundary = ATK_TEXT_BOUNDARY_LINE_START; break;
    default: break;
    }
    return textNear(text, offset, boundary, Side::At, start, end);
}

gint getCaretOffset(AtkText* text) {
    AccessibleTextSource* source = sourceOf(text);
    return source ? static_cast<gint>(source->CaretOffset()) : 0;
}

gboolean setCaretOffset(AtkText* text, gint offset) {
    AccessibleTextSource* source = sourceOf(text);
    if (!source)
        return FALSE;
    // An offset outside the text puts the caret at the nearest end and still counts as a success.
    source->SetCaretOffset(std::clamp<std::int64_t>(offset, 0, source->CharacterCount()));
    return TRUE;
}

gint getCharacterCount(AtkText* text) {
    AccessibleTextSource* source = sourceOf(text);
    return source ? static_cast<gint>(source->CharacterCount()) : 0;
}

// The source has at most one selection, and equal bounds mean none.
gint getNSelections(AtkText* text) {
    AccessibleTextSource* source = sourceOf(text);
    if (!source)
        return 0;
    std::int64_t start = 0, end = 0;
    source->GetSelection(start, end);
    return start != end ? 1 : 0;
}

gchar* getSelection(AtkText* text, gint number, gint* start, gint* end) {
    *start = *end = 0;
    AccessibleTextSource* source = sourceOf(text);
    // Number 0 is the only selection there can be; any other gets null, with both bounds left at
    // 0.
    if (!source || number != 0)
        return nullptr;
    std::int64_t from = 0, to = 0;
    source->GetSelection(from, to);
    if (from == to)
        return nullptr;
    return textOfUnit(*source, {from, to}, start, end);
}

gboolean setSelection(AtkText* text, gint number, gint start, gint end) {
    AccessibleTextSource* source = sourceOf(text);
    if (!source || number != 0)
        return FALSE;
    // The bounds may come in either order; the source gets the smaller one first.
    source->SetSelection(std::min(start, end), std::max(start, end));
    return TRUE;
}

gboolean addSelection(AtkText* text, gint start, gint end) {
    // One selection only, as the control has.
    return getNSelections(text) == 0 && setSelection(text, 0, start, end);
}

gboolean removeSelection(AtkText* text, gint number) {
    AccessibleTextSource* source = sourceOf(text);
    if (!source || number != 0 || getNSelections(text) == 0)
        return FALSE;
    // Selecting the empty range at the caret clears the selection and leaves the caret where it
    // was.
    const std::int64_t caret = source->CaretOffset();
    source->SetSelection(caret, caret);
    return TRUE;
}

// The client area's origin in the coordinates ATK asks for.
void originIn(wxWindow& window, GtkWidget* widget, AtkCoordType coords, int& x, int& y) {
    const wxPoint screen = window.ClientToScreen(wxPoint(0, 0));
    x = screen.x;
    y = screen.y;
    if (coords == ATK_XY_SCREEN)
        return;
    // Taking off the top-level window's origin makes the position relative to that window: a
    // client area at (300, 200) on the screen in a window at (250, 150) gives (50, 50). Without a
    // GdkWindow nothing is taken off.
    GdkWindow* top = gtk_widget_get_window(gtk_widget_get_toplevel(widget));
    gint topX = 0, topY = 0;
    if (top)
        gdk_window_get_origin(top, &topX, &topY);
    x -= topX;
    y -= topY;
}

void getCharacterExtents(AtkText* text, gint offset, gint* x, gint* y, gint* width, gint* height, AtkCoordType coords) {
    *x = *y = *width = *height = -1;
    AccessibleTextSource* source = sourceOf(text);
    wxWindow* window = windowOf(text);
    int left = 0, top = 0, w = 0, h = 0;
    // The four results stay -1 when the editor has gone or the character is not on the screen.
    if (!source || !source->CharacterBox(offset, left, top, w, h))
        return;
    int originX = 0, originY = 0;
    originIn(*window, gtk_accessible_get_widget(GTK_ACCESSIBLE(text)), coords, originX, originY);
    *x = originX + left;
    *y = originY + top;
    *width = w;
    *height = h;
}

gint getOffsetAtPoint(AtkText* text, gint x, gint y, AtkCoordType coords) {
    AccessibleTextSource* source = sourceOf(text);
    wxWindow* window = windowOf(text);
    if (!source)
        return -1;
    int originX = 0, originY = 0;
    // The reverse of getCharacterExtents: the origin is subtracted from the point, because the
    // source expects client coordinates.
    originIn(*window, gtk_accessible_get_widget(GTK_ACCESSIBLE(text)), coords, originX, originY);
    return static_cast<gint>(source->OffsetAtPoint(x - originX, y - originY));
}

// The end is never below the offset asked about, even when that lies past the text.
AtkAttributeSet* getRunAttributes(AtkText* text, gint offset, gint* start, gint* end) {
    // One font and one colour for the whole text: a single run without attributes.
    *start = 0;
    *end = std::max(getCharacterCount(text), offset);
    return nullptr;
}

// --- AtkEditableText ----------------------------------------------------------------

void insertText(AtkEditableText* text, const gchar* string, gint length, gint* position) {
    AccessibleTextSource* source = sourceOf(text);
    if (!source || !string || !position)
        return;
    // The length counts bytes, not characters; a negative one means the string ends at its NUL.
    const std::string utf8 = length < 0 ? std::string(string) : std::string(string, static_cast<std::size_t>(length));
    // The position moves by what the text really grew, since the editor's text limit can cut the
    // insertion: if 3 of 5 characters go in at 10, it becomes 13.
    const std::int64_t before = source->CharacterCount();
    source->InsertText(*position, utf8);
    *position += static_cast<gint>(source->CharacterCount() - before);
}

void deleteText(AtkEditableText* text, gint start, gint end) {
    // An empty or reversed range is ignored.
    if (AccessibleTextSource* source = sourceOf(text); source && start < end)
        source->DeleteText(start, end);
}

void setTextContents(AtkEditableText* text, const gchar* string) {
    AccessibleTextSource* source = sourceOf(text);
    if (!source)
        return;
    // The old text goes first, so that it takes up none of the text limit when the new one is
    // inserted. A null string just empties the text.
    source->DeleteText(0, source->CharacterCount());
    source->InsertText(0, string ? string : "");
}

void copyText(AtkEditableText* text, gint start, gint end) {
    if (AccessibleTextSource* source = sourceOf(text))
        source->CopyText(start, end);
}

void cutText(AtkEditableText* text, gint start, gint end) {
    if (AccessibleTextSource* source = sourceOf(text))
        source->CutText(start, end);
}

void pasteText(AtkEditableText* text, gint position) {
    if (AccessibleTextSource* source = sourceOf(text))
        source->PasteText(position);
}

// --- the object -------------------------------------------------------------------

void initialize(AtkObject* object, gpointer data) {
    // GTK's own set-up runs first; the role is set after it, so that it stands whatever role that
    // gives.
    ATK_OBJECT_CLASS(velto_text_accessible_parent_class)->initialize(object, data);
    object->role = ATK_ROLE_TEXT;
}

// The parent returns a new set that the caller owns, so changing it here affects no other object.
// Once the editor has gone, GTK's states are returned as they are.
AtkStateSet* refStateSet(AtkObject* object) {
    AtkStateSet* states = ATK_OBJECT_CLASS(velto_text_accessible_parent_class)->ref_state_set(object);
    if (sourceOf(object)) {
        atk_state_set_add_state(states, ATK_STATE_EDITABLE);
        atk_state_set_add_state(states, ATK_STATE_MULTI_LINE);
        atk_state_set_remove_state(states, ATK_STATE_SINGLE_LINE);
    }
    return states;
}

// --- get_accessible of wx's widget class ---------------------------------------------

using GetAccessible = AtkObject* (*)(GtkWidget*);

// A widget class whose get_accessible was replaced, with the function that stood there before.
struct TakenClass {
    GtkWidgetClass* widgetClass;
    GetAccessible original;
};

// Entries are never removed, as the classes keep the replacement until the program ends.
std::vector<TakenClass>& takenClasses() {
    static std::vector<TakenClass> classes;
    return classes;
}

// The key under which a widget carries its Impl; the AccessibleText constructor sets the value and
// the destructor clears it.
GQuark implQuark() { return g_quark_from_static_string("velto-accessible-text"); }

// The walk goes up through the parents because a class derived after the take-over inherits
// getAccessible without an entry of its own; its parent's entry then gives the original.
GetAccessible originalFor(GtkWidget* widget) {
    for (GType type = G_OBJECT_TYPE(widget); type; type = g_type_parent(type)) {
        auto* widgetClass = static_cast<GtkWidgetClass*>(g_type_class_peek(type));
        for (const TakenClass& taken : takenClasses())
            if (taken.widgetClass == widgetClass)
                return taken.original;
    }
    return nullptr;
}

// Runs for every widget of a taken class. Only one with an Impl in its qdata gets our object; the
// others go on to the function that was replaced.
AtkObject* getAccessible(GtkWidget* widget) {
    auto* impl = static_cast<AccessibleText::Impl*>(g_object_get_qdata(G_OBJECT(widget), implQuark()));
    if (!impl) {
        const GetAccessible original = originalFor(widget);
        return original ? original(widget) : nullptr;
    }
    // Made on the first request, which is what turns IsActive() true; later requests get the same
    // object.
    if (!impl->accessible) {
        AtkObject* object = ATK_OBJECT(g_object_new(velto_text_accessible_get_type(), "widget", widget, nullptr));
        // Set before the initialization and the naming, so that a callback they set off already
        // finds the editor.
        reinterpret_cast<VeltoTextAccessible*>(object)->impl = impl;
        atk_object_initialize(object, widget);
        atk_object_set_name(object, impl->name.c_str());
        // Keeps the reference from g_object_new, which the destructor releases. Callers are handed
        // the pointer without one of their own.
        impl->accessible = object;
    }
    return impl->accessible;
}

void takeClassOf(GtkWidget* widget) {
    auto* widgetClass = GTK_WIDGET_GET_CLASS(widget);
    // Taking a class twice would record getAccessible as its own original, and the pass-through
    // would then call itself without end.
    if (widgetClass->get_accessible == getAccessible)
        return;
    takenClasses().push_back({widgetClass, widgetClass->get_accessible});
    widgetClass->get_accessible = getAccessible;
}

} // namespace

// Only these two methods are replaced; the rest of the object's behaviour comes from GTK's
// container accessible.
static void velto_text_accessible_class_init(VeltoTextAccessibleClass* klass) {
    AtkObjectClass* objectClass = ATK_OBJECT_CLASS(klass);
    objectClass->initialize = initialize;
    objectClass->ref_state_set = refStateSet;
}

// Covers the time between g_object_new and the assignment in getAccessible, when sourceOf must
// give null.
static void velto_text_accessible_init(VeltoTextAccessible* self) { self->impl = nullptr; }

static void velto_text_accessible_text_init(AtkTextIface* iface) {
    iface->get_text = getText;
    iface->get_text_after_offset = getTextAfterOffset;
    iface->get_text_at_offset = getTextAtOffset;
    iface->get_character_at_offset = getCharacterAtOffset;
    iface->get_text_before_offset = getTextBeforeOffset;
    iface->get_string_at_offset = getStringAtOffset;
    iface->get_caret_offset = getCaretOffset;
    iface->set_caret_offset = setCaretOffset;
    iface->get_character_count = getCharacterCount;
    iface->get_n_selections = getNSelections;
    iface->get_selection = getSelection;
    iface->add_selection = addSelection;
    iface->remove_selection = removeSelection;
    iface->set_selection = setSelection;
    iface->get_character_extents = getCharacterExtents;
    iface->get_offset_at_point = getOffsetAtPoint;
    iface->get_run_attributes = getRunAttributes;
}

// set_run_attributes stays unset, in keeping with the single run without attributes that
// getRunAttributes reports.
static void velto_text_accessible_editable_init(AtkEditableTextIface* iface) {
    iface->set_text_contents = setTextContents;
    iface->insert_text = insertText;
    iface->delete_text = deleteText;
    iface->copy_text = copyText;
    iface->cut_text = cutText;
    iface->paste_text = pasteText;
}

namespace velto {

// Makes no ATK object, only the means to make one. The qdata holds a plain pointer to the Impl,
// which owns nothing, so the destructor must clear it.
AccessibleText::AccessibleText(wxWindow& window, AccessibleTextSource& source, const std::string& name)
    : m_impl(std::make_unique<Impl>(window, source, name)) {
    if (!m_impl->widget)
        return;
    takeClassOf(m_impl->widget);
    g_object_set_qdata(G_OBJECT(m_impl->widget), implQuark(), m_impl.get());
}

// The widget must still exist here. Its qdata is cleared first, so that a later request gets GTK's
// own object and not the Impl about to be freed.
AccessibleText::~AccessibleText() {
    if (m_impl->widget)
        g_object_set_qdata(G_OBJECT(m_impl->widget), implQuark(), nullptr);
    if (AtkObject* object = m_impl->accessible) {
        // Unreferencing may not destroy the object, since a listener can hold it too. It is
        // therefore cut off from the Impl and the widget first, and its callbacks then give their
        // empty answers.
        reinterpret_cast<VeltoTextAccessible*>(object)->impl = nullptr;
        gtk_accessible_set_widget(GTK_ACCESSIBLE(object), nullptr);
        g_object_unref(object);
    }
}

// Once true it stays true, for the object is kept until the destructor.
bool AccessibleText::IsActive() const { return m_impl->accessible != nullptr; }

void AccessibleText::CaretMoved(std::int64_t offset) {
    if (m_impl->accessible)
        g_signal_emit_by_name(m_impl->accessible, "text-caret-moved", static_cast<gint>(offset));
}

void AccessibleText::SelectionChanged() {
    if (m_impl->accessible)
        g_signal_emit_by_name(m_impl->accessible, "text-selection-changed");
}

// An empty insertion is not announced, nor is anything before the object exists.
void AccessibleText::TextInserted(std::int64_t offset, std::int64_t length) {
    if (m_impl->accessible && length > 0)
        g_signal_emit_by_name(m_impl->accessible, "text-changed::insert", static_cast<gint>(offset),
                              static_cast<gint>(length));
}

// Signal handlers run before the emission returns, so they read the characters while the text
// still has them.
void AccessibleText::TextDeleting(std::int64_t offset, std::int64_t length) {
    if (m_impl->accessible && length > 0)
        g_signal_emit_by_name(m_impl->accessible, "text-changed::delete", static_cast<gint>(offset),
                              static_cast<gint>(length));
}

void UpdateAccessibleStatusBar(wxStatusBar& bar) {
    if (!bar.m_widget)
        return;
    AtkObject* object = gtk_widget_get_accessible(bar.m_widget);
    if (!object)
        return;
    // Set only when it differs, so that repeated updates do not announce the role again.
    if (atk_object_get_role(object) != ATK_ROLE_STATUSBAR)
        atk_object_set_role(object, ATK_ROLE_STATUSBAR);
    wxString name;
    for (int pane = 0; pane < bar.GetFieldsCount(); ++pane) {
        // The panes pad their texts with spaces, full-width ones among them.
        wxString text = bar.GetStatusText(pane);
        // Done by hand to take off ordinary and full-width spaces in any mixture; Trim(false)
        // below then clears the left side.
        while (!text.empty() && (text.Last() == wxS(' ') || text.Last() == wxUniChar(0x3000)))
            text.RemoveLast();
        text.Trim(false);
        if (text.empty())
            continue;
        // Two spaces keep the panes apart, and empty ones leave no gap: "Ln 3  ", "" and "JIS"
        // give "Ln 3  JIS".
        if (!name.empty())
            name += wxS("  ");
        name += text;
    }
    // The buffer owns the bytes that data() points to, so it must live until the name is set.
    const wxScopedCharBuffer utf8 = name.utf8_str();
    // An unchanged name is not set again, so that updates without news do not make a screen reader
    // repeat it.
    const gchar* old = atk_object_get_name(object);
    if (!old || std::string_view(old) != std::string_view(utf8.data(), utf8.length()))
        atk_object_set_name(object, utf8.data());
}

void MarkAccessibleDialog(wxWindow& dialog) {
    if (!dialog.m_widget)
        return;
    if (AtkObject* object = gtk_widget_get_accessible(dialog.m_widget))
        atk_object_set_role(object, ATK_ROLE_DIALOG);
}

} // namespace velto

#endif
