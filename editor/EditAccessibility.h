#pragma once
// The editing area for assistive technologies: answers the accessibility layer in
// characters of the text shown, and tells it of caret moves, selections and edits.
// Character offsets are kept only once an assistive technology has asked for the
// text, so a desktop without one pays nothing but a test per notification. Once it
// has, they are counted through the text a stretch at a time while the program is
// idle: a first move to the end of a large text would otherwise count all of it.
#include <cstdint>
#include <optional>
#include <string>

#include "editor/CharacterOffsets.h"
#include "platform/Accessible.h"

class wxStyledTextCtrl;
class wxStyledTextEvent;
class wxIdleEvent;
class wxString;

namespace velto {

class CVeltoEdit;

class EditAccessibility : public AccessibleTextSource {
public:
    EditAccessibility(CVeltoEdit& edit, wxStyledTextCtrl& control, const wxString& name);
    ~EditAccessibility() override;

    // The whole text is being replaced without the control's notifications (a
    // load), and has been; nothing is counted in between.
    void TextReplacing();
    void TextReplaced();

    std::int64_t CharacterCount() override;
    std::string TextRange(std::int64_t start, std::int64_t end) override;
    std::int64_t CaretOffset() override;
    void SetCaretOffset(std::int64_t offset) override;
    void GetSelection(std::int64_t& start, std::int64_t& end) override;
    void SetSelection(std::int64_t start, std::int64_t end) override;
    Line LineAt(std::int64_t offset) override;
    bool CharacterBox(std::int64_t offset, int& x, int& y, int& width, int& height) override;
    std::int64_t OffsetAtPoint(int x, int y) override;
    void InsertText(std::int64_t offset, const std::string& utf8) override;
    void DeleteText(std::int64_t start, std::int64_t end) override;
    void CopyText(std::int64_t start, std::int64_t end) override;
    void CutText(std::int64_t start, std::int64_t end) override;
    void PasteText(std::int64_t offset) override;

private:
    // The control's text read where it lies: a view of the whole would make the
    // control close its gap, moving most of the text at every edit of a replace all.
    class ControlText : public TextStretches {
    public:
        explicit ControlText(wxStyledTextCtrl& control) : m_control(control) {}
        std::int64_t Size() const override;
        std::string_view Read(std::int64_t from, std::int64_t length) const override;

    private:
        wxStyledTextCtrl& m_control;
    };
    std::int64_t CharacterOf(std::int64_t pos);
    int PositionOf(std::int64_t offset);
    std::int64_t CharactersIn(int pos, int length) const;
    void OnModified(wxStyledTextEvent& event);
    void OnUpdateUI(wxStyledTextEvent& event);
    void OnIdle(wxIdleEvent& event);

    CVeltoEdit& m_edit;
    wxStyledTextCtrl& m_control;
    ControlText m_textRead{m_control};
    CharacterOffsets m_offsets;
    struct Deletion {
        int pos;
        int length;
        std::int64_t chars;
    };
    std::optional<Deletion> m_deleting; // told before the control deletes
    std::int64_t m_caret = -1;
    std::int64_t m_anchor = -1;
    bool m_replacing = false;
    AccessibleText m_text; // last: its callbacks reach the members above
};

} // namespace velto
