#include "editor/CFindDlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "bridge/SjisBridge.h"
#include "platform/Accessible.h"

namespace velto {
namespace {

wxString shownText(std::string_view working, const CodeLending* lending) {
    const std::string utf8 = SjisToUtf8(working, lending);
    return wxString::FromUTF8(utf8.data(), utf8.size());
}

} // namespace

CFindDlg::CFindDlg() { Bind(wxEVT_FIND_CLOSE, &CFindDlg::OnWindowGone, this); }

std::string CFindDlg::WorkingText(const wxString& shown, const CodeLending* lending) {
    return Utf8ToSjis(shown.utf8_string(), lending);
}

bool CFindDlg::CreateOnce(bool findOnly, std::string_view findText, std::string_view replaceText, int flags,
                          wxWindow* parent) {
    if (m_bCreated)
        return true;
    if (!GetHandle()) {
        if (!parent)
            parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
        m_data.SetFlags(flags);
        // One window serves both modes: it is made with the replace fields, which
        // find mode hides. The whole-word option has no meaning here.
        if (!Create(parent, &m_data, wxString(), wxFR_REPLACEDIALOG | wxFR_NOWHOLEWORD))
            return false;
        m_chkWord->Hide();
        MarkAccessibleDialog(*this);
    }
    m_textFind->ChangeValue(shownText(findText, m_lending));
    m_textRepl->ChangeValue(shownText(replaceText, m_lending));
    m_radioDir->SetSelection((flags & wxFR_DOWN) ? 1 : 0);
    // The match-case option stays as it was last used.
    ShowMode(findOnly);
    Show();
    Raise();
    m_textFind->SetFocus();
    m_textFind->SelectAll();
    m_bCreated = true;
    return true;
}

void CFindDlg::ShowMode(bool findOnly) {
    SetTitle(findOnly ? _("Find") : _("Replace"));
    wxWindow* replaceLabel = m_textRepl->GetPrevSibling();
    for (wxWindow* control :
         {replaceLabel, static_cast<wxWindow*>(m_textRepl), FindWindow(wxID_REPLACE), FindWindow(wxID_REPLACE_ALL)})
        if (control)
            control->Show(!findOnly);
    SetMinSize(wxDefaultSize);
    GetSizer()->SetSizeHints(this);
}

void CFindDlg::OnWindowGone(wxFindDialogEvent& event) {
    // Closing by the button hides the window already; closing by the title bar does not.
    Hide();
    m_bCreated = false;
    m_bLastDown = (event.GetFlags() & wxFR_DOWN) != 0;
    m_bLastMatchCase = (event.GetFlags() & wxFR_MATCHCASE) != 0;
    m_strLastFind = WorkingText(event.GetFindString(), m_lending);
}

} // namespace velto
