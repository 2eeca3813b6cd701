#include "editor/CFindDlg.h"

#include "platform/SjisBridge.h"

namespace velto {

CFindDlg::CFindDlg() { Bind(wxEVT_FIND_CLOSE, &CFindDlg::OnWindowGone, this); }

std::string CFindDlg::WorkingText(const wxString& shown) { return Utf8ToSjis(shown.utf8_string()); }

wxString CFindDlg::ShownText(std::string_view working) {
    const std::string utf8 = SjisToUtf8(working);
    return wxString::FromUTF8(utf8.data(), utf8.size());
}

void CFindDlg::OnWindowGone(wxFindDialogEvent& event) {
    // Closing by the button hides the window already; closing by the title bar does not.
    Hide();
    m_bCreated = false;
    m_bLastDown = (event.GetFlags() & wxFR_DOWN) != 0;
    m_bLastMatchCase = (event.GetFlags() & wxFR_MATCHCASE) != 0;
    m_strLastFind = WorkingText(event.GetFindString());
}

} // namespace velto
