#pragma once
// The input method's composition shown where it is typed: a borderless window
// laid over the control from the caret to the end of its row, in the text's own
// font and colours, the whole composition underlined, the clause being converted
// marked as the input method asks, the input method's own caret, and the rest of
// the row pushed aside behind the composition. The composition never enters
// the control, so the text, its length, the modified flag, the undo history and
// the text limit see only what is committed; committed text is then typed into
// the control as keys are.
#include <memory>
#include <string>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "platform/InputMethod.h"

class wxDC;
class wxPaintEvent;
class wxSizeEvent;
class wxMouseEvent;
class wxStyledTextCtrl;
class wxStyledTextEvent;
class wxWindow;

namespace velto {

class CompositionView : public InputMethodClient {
public:
    explicit CompositionView(wxStyledTextCtrl& edit);
    ~CompositionView() override;
    CompositionView(const CompositionView&) = delete;
    CompositionView& operator=(const CompositionView&) = delete;

    void CompositionChanged(const Composition& composition) override;
    void TextCommitted(const std::string& utf8) override;
    void GetSurrounding(std::string& utf8, std::size_t& cursor) override;
    void DeleteSurrounding(int offset, int count) override;

    const Composition& GetComposition() const { return m_composition; }
    // The window that shows the composition (hidden while there is none).
    const wxWindow& GetOverlay() const { return *m_overlay; }
    // Where the input method was last told the caret is, in the control's client
    // coordinates.
    wxRect GetCaretRect() const { return m_caretRect; }
    // The text of the caret's row that the composition pushes aside.
    const wxString& GetPushedText() const { return m_pushed; }

private:
    void Place();
    int WidthOf(std::size_t bytes) const;
    void DrawPushedText(wxDC& dc, int x) const;
    void OnPaintOverlay(wxPaintEvent& event);
    void OnUpdateUI(wxStyledTextEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnLeftDown(wxMouseEvent& event);

    wxStyledTextCtrl& m_edit;
    wxWindow* m_overlay; // a child of the control, destroyed with this object
    Composition m_composition;
    wxRect m_caretRect;
    wxString m_pushed;
    int m_caretFromLineStart = 0; // for the tab stops of the pushed text
    int m_caretStyle = 0; // the control's caret style, hidden while composing
    InputMethod m_method; // last: it calls back into the members above
};

} // namespace velto
