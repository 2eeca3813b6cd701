/*
 * Connects the edit control to m_text, which deals in character offsets while the control deals in
 * UTF-8 byte positions. Control events go one way, turned into announcements of text, caret and
 * selection changes; requests come the other way and are carried out on the control. Both rely on
 * m_offsets, which OnModified keeps in step with the text edit by edit. A replacement of the whole
 * text is bracketed by TextReplacing and TextReplaced instead.
 */
#include "editor/EditAccessibility.h"

#include <algorithm>

#include <wx/event.h>
#include <wx/stc/stc.h>

#include "editor/CVeltoEdit.h"

namespace velto {

namespace {

// What one idle turn counts ahead: about a millisecond's reading of the text.
constexpr std::int64_t kIdleStretch = 8 * 1024 * 1024;

} // namespace

EditAccessibility::EditAccessibility(CVeltoEdit& edit, wxStyledTextCtrl& control, const wxString& name)
    : m_edit(edit), m_control(control), m_text(control, *this, name.utf8_string()) {
    m_control.Bind(wxEVT_STC_MODIFIED, &EditAccessibility::OnModified, this);
    m_control.Bind(wxEVT_STC_UPDATEUI, &EditAccessibility::OnUpdateUI, this);
    m_control.Bind(wxEVT_IDLE, &EditAccessibility::OnIdle, this);
}

EditAccessibility::~EditAccessibility() {
    // The control has to outlive this object, and without unbinding, its later events would call a
    // destroyed handler.
    m_control.Unbind(wxEVT_STC_MODIFIED, &EditAccessibility::OnModified, this);
    m_control.Unbind(wxEVT_STC_UPDATEUI, &EditAccessibility::OnUpdateUI, this);
    m_control.Unbind(wxEVT_IDLE, &EditAccessibility::OnIdle, this);
}

std::int64_t EditAccessibility::ControlText::Size() const { return m_control.GetLength(); }

std::string_view EditAccessibility::ControlText::Read(std::int64_t from, std::int64_t length) const {
    if (length <= 0)
        return {};
    // The view points into the control's own buffer, so it must be used before the text changes
    // again.
    return {m_control.GetRangePointer(static_cast<int>(from), static_cast<int>(length)),
            static_cast<std::size_t>(length)};
}

std::int64_t EditAccessibility::CharacterOf(std::int64_t pos) { return m_offsets.CharacterOf(m_textRead, pos); }

int EditAccessibility::PositionOf(std::int64_t offset) {
    // Negative offsets become 0 because the search in m_offsets needs a checkpoint at or before
    // the character asked for.
    return static_cast<int>(m_offsets.PositionOf(m_textRead, std::max<std::int64_t>(offset, 0)));
}

std::int64_t EditAccessibility::CharactersIn(int pos, int length) const {
    if (length <= 0)
        return 0;
    return CharacterOffsets::CountCharacters(
        {m_control.GetRangePointer(pos, length), static_cast<std::size_t>(length)});
}

// Holds off the counting in OnIdle until TextReplaced, so that no checkpoints are made from a
// half-replaced text.
void EditAccessibility::TextReplacing() { m_replacing = true; }

void EditAccessibility::TextReplaced() {
    m_replacing = false;
    m_offsets.Reset();
    m_deleting.reset();
    // No real offset is -1, so the next OnUpdateUI announces the caret even at 0, while two equal
    // values count as no earlier selection.
    m_caret = m_anchor = -1;
    if (m_text.IsActive())
        m_text.TextInserted(0, CharacterCount());
}

void EditAccessibility::OnModified(wxStyledTextEvent& event) {
    event.Skip();
    if (!m_text.IsActive())
        return;
    const int type = event.GetModificationType();
    const int pos = event.GetPosition();
    const int length = event.GetLength();
    if (type & wxSTC_MOD_BEFOREDELETE) {
        // The characters can be counted only now, while the text is still there; the count is kept
        // for the notice that follows the deletion.
        const std::int64_t chars = CharactersIn(pos, length);
        m_text.TextDeleting(CharacterOf(pos), chars);
        m_deleting = Deletion{pos, length, chars};
    } else if (type & wxSTC_MOD_DELETETEXT) {
        // Without a matching earlier notice the number of characters removed is unknown, so the
        // checkpoints are given up and made anew.
        if (m_deleting && m_deleting->pos == pos && m_deleting->length == length)
            m_offsets.Deleted(pos, length, m_deleting->chars);
        else
            m_offsets.Reset();
        m_deleting.reset();
    } else if (type & wxSTC_MOD_INSERTTEXT) {
        const std::int64_t chars = CharactersIn(pos, length);
        // The text already holds the insertion, so the checkpoints must be moved before
        // CharacterOf reads it.
        m_offsets.Inserted(pos, length, chars);
        m_text.TextInserted(CharacterOf(pos), chars);
    }
}

void EditAccessibility::OnIdle(wxIdleEvent& event) {
    event.Skip();
    // Counting in turns spares a later question about the end from reading everything at once: a
    // 20 MB text takes three turns, and the last asks for no more.
    if (m_text.IsActive() && !m_replacing && m_offsets.CountAhead(m_textRead, kIdleStretch))
        event.RequestMore();
}

void EditAccessibility::OnUpdateUI(wxStyledTextEvent& event) {
    event.Skip();
    if (!m_text.IsActive())
        return;
    const std::int64_t caret = CharacterOf(m_control.GetCurrentPos());
    const std::int64_t anchor = CharacterOf(m_control.GetAnchor());
    if (caret != m_caret)
        m_text.CaretMoved(caret);
    // A selection that changed, grew from nothing or went: a caret moving without one is no selection change.
    const bool hadSelection = m_anchor != m_caret;
    const bool hasSelection = anchor != caret;
    // Compares the ranges without regard to direction. From caret and anchor 5, moving the caret
    // to 8 with the anchor kept is a change; swapping the two ends afterwards moves the caret but
    // leaves the selection the same.
    if ((hadSelection || hasSelection) && (std::min(anchor, caret) != std::min(m_anchor, m_caret) ||
                                           std::max(anchor, caret) != std::max(m_anchor, m_caret)))
        m_text.SelectionChanged();
    m_caret = caret;
    m_anchor = anchor;
}

std::int64_t EditAccessibility::CharacterCount() { return m_offsets.Count(m_textRead); }

std::string EditAccessibility::TextRange(std::int64_t start, std::int64_t end) {
    const int from = PositionOf(start);
    // An end before start is raised to start, which gives an empty string.
    const int to = PositionOf(std::max(start, end));
    if (to <= from)
        return {};
    return std::string(m_control.GetRangePointer(from, to - from), static_cast<std::size_t>(to - from));
}

std::int64_t EditAccessibility::CaretOffset() { return CharacterOf(m_control.GetCurrentPos()); }

void EditAccessibility::SetCaretOffset(std::int64_t offset) {
    m_control.GotoPos(PositionOf(offset));
    m_control.EnsureCaretVisible();
}

void EditAccessibility::GetSelection(std::int64_t& start, std::int64_t& end) {
    start = CharacterOf(m_control.GetSelectionStart());
    end = CharacterOf(m_control.GetSelectionEnd());
}

void EditAccessibility::SetSelection(std::int64_t start, std::int64_t end) {
    m_control.SetSelection(PositionOf(start), PositionOf(end));
}

// The end leaves out the line break and next includes it: in "ab\r\ncd", offset 1 gives start 0,
// end 2, next 4. On the last line, next is the end of the text.
AccessibleTextSource::Line EditAccessibility::LineAt(std::int64_t offset) {
    const int line = m_control.LineFromPosition(PositionOf(offset));
    Line result;
    result.start = CharacterOf(m_control.PositionFromLine(line));
    result.end = CharacterOf(m_control.GetLineEndPosition(line));
    result.next = line + 1 < m_control.GetLineCount() ? CharacterOf(m_control.PositionFromLine(line + 1))
                                                      : CharacterOf(m_control.GetLength());
    return result;
}

bool EditAccessibility::CharacterBox(std::int64_t offset, int& x, int& y, int& width, int& height) {
    const int pos = PositionOf(offset);
    const int line = m_control.LineFromPosition(pos);
    const wxPoint at = m_control.PointFromPosition(pos);
    x = at.x;
    y = at.y;
    height = m_control.TextHeight(line);
    const int after = m_control.PositionAfter(pos);
    const wxPoint next = m_control.PointFromPosition(after);
    // At a line end, a wrap or the end of the text, the next position gives no usable width, so a
    // space's width stands in.
    width = after > pos && next.y == y && next.x > x ? next.x - x : m_control.TextWidth(0, wxS(" "));
    const wxSize client = m_control.GetClientSize();
    // True when any part of the box lies within the client area; the box is filled in either way.
    return y + height > 0 && y < client.y && x + width > 0 && x < client.x;
}

std::int64_t EditAccessibility::OffsetAtPoint(int x, int y) {
    const int pos = m_control.PositionFromPointClose(x, y);
    // A point away from the text gives a negative position, which CharacterOf would clamp to 0 and
    // report as the first character.
    return pos < 0 ? -1 : CharacterOf(pos);
}

void EditAccessibility::InsertText(std::int64_t offset, const std::string& utf8) {
    // The control's own insertion: the edit control filters it as it filters typing.
    m_control.InsertText(PositionOf(offset), wxString::FromUTF8(utf8));
}

void EditAccessibility::DeleteText(std::int64_t start, std::int64_t end) {
    const int from = PositionOf(start);
    const int to = PositionOf(end);
    if (to > from)
        m_control.DeleteRange(from, to - from);
}

void EditAccessibility::CopyText(std::int64_t start, std::int64_t end) {
    // CopyPlain takes no range, so the selection carries it, and the user's earlier selection is
    // not put back here.
    SetSelection(start, end);
    m_edit.CopyPlain();
}

void EditAccessibility::CutText(std::int64_t start, std::int64_t end) {
    SetSelection(start, end);
    m_edit.CutPlain();
}

void EditAccessibility::PasteText(std::int64_t offset) {
    // Moving the caret also drops the selection, so the paste has none to replace.
    SetCaretOffset(offset);
    m_edit.PastePlain();
}

} // namespace velto
