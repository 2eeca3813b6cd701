/*
 * Asks for a line number in a dialog with one field and refuses a bad entry. The number starts in
 * m_nLine, which the caller can set before showing the dialog; the validator writes it to the
 * field and, on OK, checks the entry and then stores it back. ReadLineEntry does the reading for
 * both of those steps. Cancel leaves m_nLine as it was.
 */
#include "editor/CGotoLineDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/validate.h>

#include "platform/Modal.h"
#include "res/CommandIds.h"
#include "res/Strings.h"

namespace velto {
namespace {

// Moves the line number between the member and the field; on OK it refuses an
// entry that is not a number from kMinLine to kMaxLine.
class LineNumberValidator : public wxValidator {
public:
    explicit LineNumberValidator(unsigned int* line) : m_line(line) {}
    // The field keeps a clone of the validator it is given. The clone shares the pointer, so it
    // still works on the dialog's own number.
    wxObject* Clone() const override { return new LineNumberValidator(m_line); }

    bool Validate(wxWindow*) override {
        // Read into a local, so that the check alone does not change the dialog's number;
        // TransferFromWindow stores it.
        unsigned int line = 0;
        switch (ReadLineEntry(field()->GetValue(), &line)) {
        case LineEntry::kValid: return true;
        case LineEntry::kNotANumber: ShowMessage(IDS_PARSE_UINT); break;
        case LineEntry::kOutOfRange:
            ShowMessageText(
                wxString::Format(LoadString(IDS_PARSE_INT_RANGE), CGotoLineDlg::kMinLine, CGotoLineDlg::kMaxLine));
            break;
        }
        field()->SetFocus();
        field()->SelectAll();
        return false;
    }
    bool TransferToWindow() override {
        field()->ChangeValue(wxString::Format("%u", *m_line));
        return true;
    }
    bool TransferFromWindow() override { return ReadLineEntry(field()->GetValue(), m_line) == LineEntry::kValid; }

private:
    wxTextCtrl* field() const { return static_cast<wxTextCtrl*>(GetWindow()); }
    unsigned int* m_line;
};

bool isBlank(wxUniChar c) { return c == ' ' || c == '\t'; }

} // namespace

LineEntry ReadLineEntry(const wxString& text, unsigned int* line) {
    size_t begin = 0, end = text.length();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;
    // A minus sign reads as a number far out of range, as an unsigned field reads it.
    const bool negative = begin < end && text[begin] == '-';
    if (negative)
        ++begin;
    // Catches an empty entry, one of blanks only and a lone minus sign.
    if (begin == end)
        return LineEntry::kNotANumber;
    unsigned long long value = 0;
    for (size_t i = begin; i < end; ++i) {
        const wxUniChar c = text[i];
        if (c < '0' || c > '9')
            return LineEntry::kNotANumber;
        // The value stops growing once past kMaxLine, so a long run of digits cannot overflow:
        // 1000000 stays at 100000. The loop still goes on, so 1000000x is no number rather than
        // out of range.
        if (value <= CGotoLineDlg::kMaxLine)
            value = value * 10 + static_cast<unsigned>(c.GetValue() - '0');
    }
    if (negative || value < CGotoLineDlg::kMinLine || value > CGotoLineDlg::kMaxLine)
        return LineEntry::kOutOfRange;
    *line = static_cast<unsigned int>(value);
    return LineEntry::kValid;
}

CGotoLineDlg::CGotoLineDlg(wxWindow* parent) : wxDialog(parent, wxID_ANY, LoadString(IDS_GOTO_TITLE)) {
    // Made in the tab order (field, OK, Cancel), laid out with the label first.
    m_field =
        new wxTextCtrl(this, wxID_ANY, wxString(), wxDefaultPosition, wxDefaultSize, 0, LineNumberValidator(&m_nLine));
    auto* ok = new wxButton(this, wxID_OK, LoadString(IDS_OK));
    auto* cancel = new wxButton(this, wxID_CANCEL, LoadString(IDS_CANCEL));
    auto* label = new wxStaticText(this, wxID_ANY, LoadString(IDS_GOTO_LABEL));
    ok->SetDefault();

    const int gap = FromDIP(8);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    row->Add(m_field, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    // Room for seven digits, though a valid number has at most five; the -1 leaves the height to
    // the control.
    m_field->SetInitialSize(wxSize(m_field->GetTextExtent("0000000").GetWidth() + FromDIP(16), -1));
    row->Add(ok, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, gap);
    row->Add(cancel, 0, wxALIGN_CENTER_VERTICAL);
    auto* outer = new wxBoxSizer(wxVERTICAL);
    outer->Add(row, 0, wxALL, gap);
    SetSizerAndFit(outer);
    CentreOnParent();
    m_field->SetFocus();
}

bool CGotoLineDlg::TransferDataToWindow() {
    if (!wxDialog::TransferDataToWindow())
        return false;
    // Selected only after the base class has run the validator, since the number must be in the
    // field first.
    m_field->SelectAll();
    return true;
}

} // namespace velto
