#pragma once
// The one editing surface. It holds the document's text; every position, length
// and limit it takes or gives is a byte offset into the working text (Shift_JIS,
// CR LF breaks), whatever the control keeps inside.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include <wx/font.h>
#include <wx/stc/stc.h>

#include "platform/LogFont.h"

class wxDC;

namespace velto {

class WorkingTextIndex;

class CVeltoEdit : public wxStyledTextCtrl {
public:
    static constexpr unsigned int kNoColor = 0xFEFFFFFF;
    static constexpr std::ptrdiff_t kDefaultLimit = 1048576;

    CVeltoEdit();
    ~CVeltoEdit() override;

    // Creates the window and applies the stored limit, font, colours and time style.
    bool Create(wxWindow* parent, wxWindowID id);

    // Whole-text access in working-text bytes.
    bool SetText(std::string_view text);
    // Copies at most size - 1 bytes and a NUL into buffer; returns the bytes copied.
    std::ptrdiff_t GetText(char* buffer, std::ptrdiff_t size) const;
    std::string GetText() const;
    std::ptrdiff_t GetTextLength() const;
    virtual bool ClearText(); // empty text, modified flag cleared; always true

    // Selection: (0, -1) selects all, (-1, -1) puts the caret at the end.
    void GetSel(std::ptrdiff_t& start, std::ptrdiff_t& end) const;
    void SetSel(std::ptrdiff_t start, std::ptrdiff_t end);
    std::string GetSelText() const;
    // Replaces the selection, caret after it; canUndo false leaves no undo step.
    void ReplaceSel(std::string_view text, bool canUndo);

    std::ptrdiff_t LineFromChar(std::ptrdiff_t pos) const;  // -1: line of the selection start
    std::ptrdiff_t LineIndex(std::ptrdiff_t line) const;    // first position, -1 past the end
    void ScrollCaret();

    bool GetModify() const;
    void SetModify(bool modified);

    std::ptrdiff_t GetLimitText() const;
    void LimitText(std::ptrdiff_t limit);

    // Searches [minPos, maxPos) (maxPos -1: to the end) forward; returns the match
    // start or -1 and sets *matchEnd. matchCase as wxFR_MATCHCASE.
    std::ptrdiff_t FindText(bool matchCase, std::ptrdiff_t minPos, std::ptrdiff_t maxPos, std::string_view what,
                            std::ptrdiff_t* matchEnd = nullptr);

    // Renders [start, end) on dc within pageRect (device units) and returns the first
    // position not drawn; render false only measures.
    std::ptrdiff_t FormatRange(bool render, wxDC& dc, const wxRect& pageRect, std::ptrdiff_t start, std::ptrdiff_t end);

    // Appearance.
    void ApplyFontSettings(int height, int weight, int styleBits, const wxString& faceName);
    void ApplyFont(const LogFont& logFont);
    void GetLogFont(LogFont& logFont) const;
    void SetBackColor(unsigned int color);  // 0x00BBGGRR
    void SetFontColor(unsigned int color);
    void ResetAppearance();
    unsigned int GetBackColorValue() const { return m_crBack; }
    unsigned int GetTextColorValue() const { return m_crText; }
    const wxFont& GetEditFont() const { return m_font; }

    // Editing operations.
    void GetLineColumn(std::ptrdiff_t& column, std::ptrdiff_t& line) const; // both from 1
    wxString GetTimeStyle() const { return m_strTimeStyle; }
    void SetTimeStyle(const wxString& style);
    void InsertDateTime();
    void CopyPlain();
    void CutPlain();
    void PastePlain();

private:
    void OnRButtonUp(wxMouseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);

    wxFont m_font;
    unsigned int m_crText = kNoColor;
    unsigned int m_crBack = kNoColor;
    wxString m_strTimeStyle;
};

} // namespace velto
