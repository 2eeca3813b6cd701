// The window of the find dialog where it is wx's own (GTK): its fields, the
// direction and the buttons of replace mode are the generic dialog's controls.
#include "editor/CFindDlg.h"

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

namespace velto {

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
    }
    m_textFind->ChangeValue(ShownText(findText));
    m_textRepl->ChangeValue(ShownText(replaceText));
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
    for (wxWindow* control : {replaceLabel, static_cast<wxWindow*>(m_textRepl), FindWindow(wxID_REPLACE),
                              FindWindow(wxID_REPLACE_ALL)})
        if (control)
            control->Show(!findOnly);
    SetMinSize(wxDefaultSize);
    GetSizer()->SetSizeHints(this);
}

} // namespace velto
