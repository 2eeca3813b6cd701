#pragma once
// A line too long for the control to lay out quickly is drawn only around the caret.
// The control lays every line out whole, measuring each character through the
// toolkit (about half a second a megabyte here), whenever the line's text changes
// and before it first draws or places the caret in it; a line of 100 MB would take
// most of a minute each time. Of a line longer than kLongLine bytes only kShownSpan
// bytes either side of the caret (the line's first kShownSpan bytes while the caret
// is on another line) keep the text's style; the rest of the line takes a style that
// is not drawn, which the control neither measures nor draws, so it takes no room on
// the row. The text itself is never touched: copying, saving, searching, the caret's
// column and printing see the whole line.
#include <climits>
#include <cstdint>

class wxStyledTextCtrl;
class wxStyledTextEvent;

namespace velto {

class LongLineView {
public:
    // The style of the part of a long line that is not drawn.
    static constexpr int kHiddenStyle = 1;
    // Lines longer than this (UTF-8 bytes, without the line break) are drawn in part.
    static constexpr int kLongLine = 256 * 1024;
    // Bytes drawn on either side of the caret.
    static constexpr int kShownSpan = 32 * 1024;

    // The drawn part of a line [lineStart, lineEnd) for a caret at `caret` (or
    // kNoCaret): [start, end), before any rounding to character starts.
    struct Span {
        std::int64_t start = 0;
        std::int64_t end = 0;
    };
    static constexpr std::int64_t kNoCaret = -1;
    static Span ShownSpan(std::int64_t lineStart, std::int64_t lineEnd, std::int64_t caret);

    explicit LongLineView(wxStyledTextCtrl& control);
    ~LongLineView();
    LongLineView(const LongLineView&) = delete;
    LongLineView& operator=(const LongLineView&) = delete;

    // After the control's styles were set anew from the default one.
    void StylesReset();
    // After the whole text was replaced.
    void TextReplaced();
    // Whether the text holds a line drawn in part, as far as it has been drawn.
    bool HasPartlyShownLine() const { return m_hiddenFrom != INT_MAX; }

    // While one lives every character is drawn (printing lays the text out apart).
    class ShowWhole {
    public:
        explicit ShowWhole(LongLineView& view);
        ~ShowWhole();
        ShowWhole(const ShowWhole&) = delete;
        ShowWhole& operator=(const ShowWhole&) = delete;

    private:
        LongLineView& m_view;
    };

private:
    void OnStyleNeeded(wxStyledTextEvent& event);
    void OnUpdateUI(wxStyledTextEvent& event);
    void OnModified(wxStyledTextEvent& event);

    // Styles [from, to) and leaves the control's styled end at `to`.
    void StyleRange(int from, int to);
    // Styles [from, to) inside long line `line` by the drawn part the caret gives it.
    void StyleInLongLine(int line, int from, int to);
    void SetStyle(int from, int to, int style);
    // Restyles the whole of long line `line`, keeping the control's styled end.
    void RestyleLine(int line);
    bool IsLong(int line) const;
    int CharacterStart(int pos) const;

    wxStyledTextCtrl& m_control;
    // The long line the caret is in (-1: none) and its line start, as drawn now.
    int m_caretLine = -1;
    Span m_shown;
    // No byte before this carries the hidden style.
    int m_hiddenFrom = INT_MAX;
    bool m_noticeShown = false;
};

} // namespace velto
