#pragma once
// Asks for a line number, 1 to 99999, with the caret's line filled in. The field
// takes any characters; OK reads them as a whole number, with one message for an entry
// that is no number and one for a number outside the range, and a bad entry keeps the
// dialog open with that message and the focus in the field.
#include <wx/dialog.h>
#include <wx/string.h>

class wxTextCtrl;

namespace velto {

class CGotoLineDlg : public wxDialog {
public:
    static constexpr unsigned int kMinLine = 1;
    static constexpr unsigned int kMaxLine = 99999;

    explicit CGotoLineDlg(wxWindow* parent);

    wxTextCtrl* GetLineField() const { return m_field; }
    // Fills the field and selects it, so that typing replaces the number.
    bool TransferDataToWindow() override;

    unsigned int m_nLine = 0; // exchanged with the field

private:
    wxTextCtrl* m_field = nullptr;
};

// How an entry of the field reads: blanks around digits, nothing else.
enum class LineEntry { kValid, kNotANumber, kOutOfRange };
LineEntry ReadLineEntry(const wxString& text, unsigned int* line);

} // namespace velto
