#include "editor/CompositionView.h"

#include <algorithm>
#include <vector>

#include <wx/dcclient.h>
#include <wx/stc/stc.h>
#include <wx/window.h>

namespace velto {
namespace {

constexpr int kCaretWidth = 2;

wxColour colourOf(std::uint32_t rgb) { return wxColour((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

// The composition as consecutive runs: the input method's spans, with the parts
// it leaves unmarked as plain runs between them.
std::vector<CompositionSpan> runsOf(const Composition& composition) {
    std::vector<CompositionSpan> runs;
    std::size_t at = 0;
    for (const CompositionSpan& span : composition.spans) {
        if (span.start > at)
            runs.push_back({at, span.start});
        runs.push_back(span);
        at = span.end;
    }
    if (at < composition.text.size())
        runs.push_back({at, composition.text.size()});
    return runs;
}

// The clause being converted: the input method sets it apart with colours or a
// heavier underline than the rest.
bool isTarget(const CompositionSpan& run) {
    return run.hasBackground || run.underline == CompositionSpan::Underline::Double ||
           run.underline == CompositionSpan::Underline::Low;
}

} // namespace

CompositionView::CompositionView(wxStyledTextCtrl& edit)
    : m_edit(edit), m_overlay(new wxWindow(&edit, wxID_ANY, wxDefaultPosition, wxSize(0, 0), wxBORDER_NONE)),
      m_method(edit, *this) {
    m_overlay->Hide();
    m_overlay->SetCanFocus(false);
    m_overlay->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_overlay->SetCursor(wxCursor(wxCURSOR_IBEAM));
    m_overlay->Bind(wxEVT_PAINT, &CompositionView::OnPaintOverlay, this);
    m_overlay->Bind(wxEVT_LEFT_DOWN, &CompositionView::OnLeftDown, this);
    m_edit.Bind(wxEVT_STC_UPDATEUI, &CompositionView::OnUpdateUI, this);
    m_edit.Bind(wxEVT_SIZE, &CompositionView::OnSize, this);
    m_edit.Bind(wxEVT_LEFT_DOWN, &CompositionView::OnLeftDown, this);
}

CompositionView::~CompositionView() {
    m_edit.Unbind(wxEVT_STC_UPDATEUI, &CompositionView::OnUpdateUI, this);
    m_edit.Unbind(wxEVT_SIZE, &CompositionView::OnSize, this);
    m_edit.Unbind(wxEVT_LEFT_DOWN, &CompositionView::OnLeftDown, this);
    m_overlay->Destroy();
}

void CompositionView::CompositionChanged(const Composition& composition) {
    m_composition = composition;
    Place();
}

void CompositionView::TextCommitted(const std::string& utf8) {
    // Typed into the control as keys are: its own character handling replaces the
    // selection, follows overtype, groups undo as typing does and runs the checks
    // on insertion. The key that committed went to the input method and never to
    // the control, so an earlier key the control took must not swallow these.
    m_edit.SetLastKeydownProcessed(false);
    for (const wxUniChar c : wxString::FromUTF8(utf8.data(), utf8.size())) {
        wxKeyEvent event(wxEVT_CHAR);
        event.SetEventObject(&m_edit);
        event.m_uniChar = c;
        event.m_keyCode = c.GetValue() < 256 ? static_cast<int>(c.GetValue()) : WXK_NONE;
        m_edit.HandleWindowEvent(event);
    }
}

void CompositionView::GetSurrounding(std::string& utf8, std::size_t& cursor) {
    const int pos = m_edit.GetCurrentPos();
    const int line = m_edit.LineFromPosition(pos);
    const int start = m_edit.PositionFromLine(line);
    const int end = m_edit.GetLineEndPosition(line);
    utf8.assign(m_edit.GetRangePointer(start, end - start), static_cast<std::size_t>(end - start));
    cursor = static_cast<std::size_t>(pos - start);
}

// An edit like any other: undoable, within the control's checks.
void CompositionView::DeleteSurrounding(int offset, int count) {
    const int from = m_edit.PositionRelative(m_edit.GetCurrentPos(), offset);
    const int to = m_edit.PositionRelative(from, count);
    if (to > from)
        m_edit.DeleteRange(from, to - from);
}

int CompositionView::WidthOf(std::size_t bytes) const {
    if (bytes == 0)
        return 0;
    const wxFont font = m_edit.StyleGetFont(wxSTC_STYLE_DEFAULT);
    int width = 0, height = 0;
    m_overlay->GetTextExtent(wxString::FromUTF8(m_composition.text.data(), bytes), &width, &height, nullptr, nullptr,
                             &font);
    return width;
}

// The overlay covers the caret's row from the caret on; the input method's caret
// rectangle, beside which it puts its candidates, follows it.
void CompositionView::Place() {
    const int pos = m_edit.GetCurrentPos();
    const wxPoint at = m_edit.PointFromPosition(pos);
    const int line = m_edit.LineFromPosition(pos);
    const int height = m_edit.TextHeight(line);
    if (m_composition.text.empty()) {
        if (m_overlay->IsShown()) {
            m_overlay->Hide();
            m_edit.SetCaretStyle(m_caretStyle);
        }
        m_pushed.clear();
        m_caretRect = wxRect(at.x, at.y, 1, height);
    } else {
        // One caret only: the input method's, inside the composition.
        if (!m_overlay->IsShown()) {
            m_caretStyle = m_edit.GetCaretStyle();
            m_edit.SetCaretStyle(wxSTC_CARETSTYLE_INVISIBLE);
        }
        const int clientWidth = m_edit.GetClientSize().x;
        const int width = WidthOf(m_composition.text.size()) + kCaretWidth;
        // Past the right edge the composition moves left so that its caret stays in view.
        const int x = std::max(0, std::min(at.x, clientWidth - width));
        // The rest of the row (of a wrapped line, only the row), without the line end.
        const int rowEnd = m_edit.PositionFromPoint(wxPoint(clientWidth, at.y + height / 2));
        const int pushedEnd = std::clamp(rowEnd, pos, m_edit.GetLineEndPosition(line));
        m_pushed = wxString::FromUTF8(m_edit.GetRangePointer(pos, pushedEnd - pos), pushedEnd - pos);
        m_caretFromLineStart = at.x - m_edit.PointFromPosition(m_edit.PositionFromLine(line)).x;
        m_overlay->SetSize(x, at.y, std::max(width, clientWidth - x), height);
        m_overlay->Show();
        m_overlay->Refresh();
        m_caretRect = wxRect(x + WidthOf(m_composition.cursor), at.y, kCaretWidth, height);
    }
    m_method.SetCaretRect(m_caretRect.x, m_caretRect.y, m_caretRect.width, m_caretRect.height);
}

// The pushed text from x on, its tabs at the control's tab stops.
void CompositionView::DrawPushedText(wxDC& dc, int x) const {
    const int tab = std::max(1, m_edit.TextWidth(wxSTC_STYLE_DEFAULT, " ") * m_edit.GetTabWidth());
    wxString piece;
    const auto flush = [&] {
        if (piece.empty())
            return;
        dc.DrawText(piece, x, 0);
        x += dc.GetTextExtent(piece).x;
        piece.clear();
    };
    for (const wxUniChar c : m_pushed) {
        if (c != '\t') {
            piece += c;
            continue;
        }
        flush();
        const int fromLineStart = m_caretFromLineStart + x;
        x += (fromLineStart / tab + 1) * tab - fromLineStart;
    }
    flush();
}

void CompositionView::OnPaintOverlay(wxPaintEvent&) {
    wxPaintDC dc(m_overlay);
    const wxColour fore = m_edit.StyleGetForeground(wxSTC_STYLE_DEFAULT);
    dc.SetBackground(wxBrush(m_edit.StyleGetBackground(wxSTC_STYLE_DEFAULT)));
    dc.Clear();
    dc.SetFont(m_edit.StyleGetFont(wxSTC_STYLE_DEFAULT));
    dc.SetPen(*wxTRANSPARENT_PEN);
    const int height = m_overlay->GetClientSize().y;
    for (const CompositionSpan& run : runsOf(m_composition)) {
        const int left = WidthOf(run.start);
        const int width = WidthOf(run.end) - left;
        if (run.hasBackground) {
            dc.SetBrush(wxBrush(colourOf(run.background)));
            dc.DrawRectangle(left, 0, width, height);
        }
        const wxColour ink = run.hasForeground ? colourOf(run.foreground) : fore;
        dc.SetTextForeground(ink);
        dc.DrawText(wxString::FromUTF8(m_composition.text.data() + run.start, run.end - run.start), left, 0);
        // The whole composition is underlined; the clause being converted more heavily.
        const int thickness = isTarget(run) ? 2 : 1;
        dc.SetBrush(wxBrush(run.underline == CompositionSpan::Underline::Error ? *wxRED : ink));
        dc.DrawRectangle(left, height - 1 - thickness, width, thickness);
    }
    dc.SetTextForeground(fore);
    DrawPushedText(dc, WidthOf(m_composition.text.size()));
    dc.SetBrush(wxBrush(fore));
    dc.DrawRectangle(WidthOf(m_composition.cursor), 0, kCaretWidth, height);
}

void CompositionView::OnUpdateUI(wxStyledTextEvent& event) {
    Place();
    event.Skip();
}

// The row the overlay covers ends at the control's edge.
void CompositionView::OnSize(wxSizeEvent& event) {
    if (!m_composition.text.empty())
        Place();
    event.Skip();
}

// A click elsewhere ends the composition, as in GTK's own text widgets.
void CompositionView::OnLeftDown(wxMouseEvent& event) {
    if (!m_composition.text.empty())
        m_method.Reset();
    event.Skip();
}

} // namespace velto
