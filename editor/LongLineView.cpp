#include "editor/LongLineView.h"

#include <algorithm>
#include <vector>

#include <wx/stc/stc.h>

#include "editor/StatusNotice.h"
#include "res/CommandIds.h"
#include "res/Strings.h"

namespace velto {

namespace {

constexpr int kTextStyle = 0;

// Where a position stands after an edit: an insertion of `inserted` bytes or a
// deletion of `deleted` bytes at `at`.
int shifted(int pos, int at, int inserted, int deleted) {
    if (inserted > 0)
        return pos >= at ? pos + inserted : pos;
    if (pos <= at)
        return pos;
    return std::max(at, pos - deleted);
}

} // namespace

LongLineView::Span LongLineView::ShownSpan(std::int64_t lineStart, std::int64_t lineEnd, std::int64_t caret) {
    const std::int64_t width = 2 * static_cast<std::int64_t>(kShownSpan);
    if (caret < lineStart || caret > lineEnd)
        return {lineStart, std::min(lineEnd, lineStart + width)};
    Span span{std::max(lineStart, caret - kShownSpan), 0};
    span.end = std::min(lineEnd, span.start + width);
    span.start = std::max(lineStart, span.end - width);
    return span;
}

LongLineView::LongLineView(wxStyledTextCtrl& control) : m_control(control) {
    // The control asks us to style what it is about to draw (no lexer styles it).
    m_control.SetLexer(wxSTC_LEX_CONTAINER);
    StylesReset();
    m_control.Bind(wxEVT_STC_STYLENEEDED, &LongLineView::OnStyleNeeded, this);
    m_control.Bind(wxEVT_STC_UPDATEUI, &LongLineView::OnUpdateUI, this);
    m_control.Bind(wxEVT_STC_MODIFIED, &LongLineView::OnModified, this);
}

LongLineView::~LongLineView() {
    m_control.Unbind(wxEVT_STC_STYLENEEDED, &LongLineView::OnStyleNeeded, this);
    m_control.Unbind(wxEVT_STC_UPDATEUI, &LongLineView::OnUpdateUI, this);
    m_control.Unbind(wxEVT_STC_MODIFIED, &LongLineView::OnModified, this);
}

void LongLineView::StylesReset() { m_control.StyleSetVisible(kHiddenStyle, false); }

LongLineView::ShowWhole::ShowWhole(LongLineView& view) : m_view(view) {
    m_view.m_control.StyleSetVisible(kHiddenStyle, true);
}

LongLineView::ShowWhole::~ShowWhole() { m_view.StylesReset(); }

bool LongLineView::IsLong(int line) const {
    return m_control.GetLineEndPosition(line) - m_control.PositionFromLine(line) > kLongLine;
}

int LongLineView::CharacterStart(int pos) const {
    // The start of the character holding pos: no character is cut between two styles.
    if (pos <= 0 || pos >= m_control.GetLength())
        return std::clamp(pos, 0, m_control.GetLength());
    return m_control.PositionBefore(m_control.PositionAfter(pos));
}

namespace {

// The long lines among lines [first, last] of `control`, in order: a stretch of lines
// shorter than the limit altogether holds none, so a text of short lines is passed
// over in a few dozen questions.
void findLongLines(const wxStyledTextCtrl& control, int first, int last, std::vector<int>& found) {
    const int lines = control.GetLineCount();
    const auto startOf = [&](int line) { return line >= lines ? control.GetLength() : control.PositionFromLine(line); };
    if (first > last || startOf(last + 1) - startOf(first) <= LongLineView::kLongLine)
        return;
    if (first == last) {
        if (control.GetLineEndPosition(first) - startOf(first) > LongLineView::kLongLine)
            found.push_back(first);
        return;
    }
    const int middle = first + (last - first) / 2;
    findLongLines(control, first, middle, found);
    findLongLines(control, middle + 1, last, found);
}

} // namespace

void LongLineView::TextReplaced() {
    m_caretLine = -1;
    m_hiddenFrom = INT_MAX;
    m_noticeShown = false;
    // Before anything lays a long line out (placing the caret does, before any paint).
    std::vector<int> longLines;
    findLongLines(m_control, 0, m_control.GetLineCount() - 1, longLines);
    for (const int line : longLines)
        RestyleLine(line);
}

void LongLineView::SetStyle(int from, int to, int style) {
    if (to <= from)
        return;
    if (style == kHiddenStyle) {
        m_hiddenFrom = std::min(m_hiddenFrom, from);
        if (!m_noticeShown) {
            m_noticeShown = true;
            ShowStatusNotice(m_control, LoadString(IDS_LONG_LINE_SHOWN_IN_PART));
        }
    }
    m_control.StartStyling(from);
    m_control.SetStyling(to - from, style);
}

void LongLineView::StyleInLongLine(int line, int from, int to) {
    const int lineStart = m_control.PositionFromLine(line);
    const int lineEnd = m_control.GetLineEndPosition(line);
    Span shown = line == m_caretLine ? m_shown : ShownSpan(lineStart, lineEnd, kNoCaret);
    shown.start = CharacterStart(static_cast<int>(shown.start));
    shown.end = CharacterStart(static_cast<int>(shown.end));
    const auto clip = [&](std::int64_t a, std::int64_t b) {
        return std::pair<int, int>(static_cast<int>(std::max<std::int64_t>(a, from)),
                                   static_cast<int>(std::min<std::int64_t>(b, to)));
    };
    for (const auto& [range, style] :
         {std::pair{clip(lineStart, shown.start), kHiddenStyle}, std::pair{clip(shown.start, shown.end), kTextStyle},
          std::pair{clip(shown.end, lineEnd), kHiddenStyle}, std::pair{clip(lineEnd, to), kTextStyle}})
        SetStyle(range.first, range.second, style);
}

void LongLineView::StyleRange(int from, int to) {
    std::vector<int> longLines;
    findLongLines(m_control, m_control.LineFromPosition(from), m_control.LineFromPosition(to), longLines);
    int at = from;
    for (const int line : longLines) {
        const int lineStart = std::max(at, m_control.PositionFromLine(line));
        // Short lines need styling only where a long line's hidden style may be left.
        if (lineStart > m_hiddenFrom)
            SetStyle(std::max(at, m_hiddenFrom), lineStart, kTextStyle);
        const int lineTo = std::min(to, m_control.PositionFromLine(line + 1));
        StyleInLongLine(line, lineStart, lineTo);
        at = lineTo;
    }
    if (to > m_hiddenFrom && to > at)
        SetStyle(std::max(at, m_hiddenFrom), to, kTextStyle);
    m_control.StartStyling(to);
}

void LongLineView::RestyleLine(int line) {
    const int styledEnd = m_control.GetEndStyled();
    const int lineStart = m_control.PositionFromLine(line);
    const int lineEnd = m_control.GetLineEndPosition(line);
    StyleInLongLine(line, lineStart, lineEnd);
    // What was styled stays so; what was not is styled when the control asks, by the
    // same rule.
    m_control.StartStyling(styledEnd < lineStart ? styledEnd : std::max(styledEnd, lineEnd));
}

void LongLineView::OnStyleNeeded(wxStyledTextEvent& event) {
    const int from = m_control.PositionFromLine(m_control.LineFromPosition(m_control.GetEndStyled()));
    StyleRange(from, std::min(event.GetPosition(), m_control.GetLength()));
}

void LongLineView::OnUpdateUI(wxStyledTextEvent& event) {
    event.Skip();
    const int caret = m_control.GetCurrentPos();
    const int line = m_control.LineFromPosition(caret);
    const bool isLong = IsLong(line);
    if (line == m_caretLine && isLong) {
        // Moved within the drawn part, away from its cut edges: nothing changes.
        const int lineStart = m_control.PositionFromLine(line);
        const int lineEnd = m_control.GetLineEndPosition(line);
        const int margin = kShownSpan / 2;
        const bool clearOfStart = m_shown.start == lineStart || caret >= m_shown.start + margin;
        const bool clearOfEnd = m_shown.end == lineEnd || caret <= m_shown.end - margin;
        if (caret >= m_shown.start && caret <= m_shown.end && clearOfStart && clearOfEnd)
            return;
    }
    if (line != m_caretLine && m_caretLine >= 0 && m_caretLine < m_control.GetLineCount()) {
        // The line the caret left is drawn from its start again.
        const int left = m_caretLine;
        m_caretLine = -1;
        if (IsLong(left))
            RestyleLine(left);
    }
    if (!isLong) {
        m_caretLine = -1;
        return;
    }
    m_caretLine = line;
    m_shown = ShownSpan(m_control.PositionFromLine(line), m_control.GetLineEndPosition(line), caret);
    RestyleLine(line);
}

void LongLineView::OnModified(wxStyledTextEvent& event) {
    event.Skip();
    const int type = event.GetModificationType();
    const bool inserted = (type & wxSTC_MOD_INSERTTEXT) != 0;
    if (!inserted && !(type & wxSTC_MOD_DELETETEXT))
        return;
    const int at = event.GetPosition();
    const int length = event.GetLength();
    const int in = inserted ? length : 0;
    const int out = inserted ? 0 : length;
    // Style bytes move with the text; so do the drawn part's edges.
    if (m_hiddenFrom != INT_MAX)
        m_hiddenFrom = inserted ? shifted(m_hiddenFrom, at, in, out) : std::min(m_hiddenFrom, at);
    m_shown.start = shifted(static_cast<int>(m_shown.start), at, in, out);
    m_shown.end = shifted(static_cast<int>(m_shown.end), at, in, out);
    if (event.GetLinesAdded() != 0)
        m_caretLine = -1; // found again from the caret at the next update
}

} // namespace velto
