// The window of the find dialog on Windows: the system's own replace dialog, made
// once, whose replace field and buttons find mode hides (the system's find dialog
// cannot become a replace dialog). The system's replace dialog searches downwards.
#include "editor/CFindDlg.h"

#include <wx/app.h>
#include <wx/intl.h>
#include <wx/msw/wrapwin.h>

#include <dlgs.h>

namespace velto {

bool CFindDlg::CreateOnce(bool findOnly, std::string_view findText, std::string_view replaceText, int flags,
                          wxWindow* parent) {
    if (m_bCreated)
        return true;
    if (!GetHandle()) {
        if (!parent)
            parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
        // The system's dialog takes its texts from the data when it is made.
        m_data.SetFlags(flags);
        m_data.SetFindString(ShownText(findText));
        m_data.SetReplaceString(ShownText(replaceText));
        if (!Create(parent, &m_data, wxString(), wxFR_REPLACEDIALOG | wxFR_NOWHOLEWORD))
            return false;
    } else {
        const HWND dialog = static_cast<HWND>(GetHandle());
        ::SetDlgItemTextW(dialog, edt1, ShownText(findText).wc_str());
        ::SetDlgItemTextW(dialog, edt2, ShownText(replaceText).wc_str());
    }
    ShowMode(findOnly);
    Show();
    Raise();
    ::SendDlgItemMessageW(static_cast<HWND>(GetHandle()), edt1, EM_SETSEL, 0, -1);
    ::SetFocus(::GetDlgItem(static_cast<HWND>(GetHandle()), edt1));
    m_bCreated = true;
    return true;
}

void CFindDlg::ShowMode(bool findOnly) {
    SetTitle(findOnly ? _("Find") : _("Replace"));
    const HWND dialog = static_cast<HWND>(GetHandle());
    // The replace field, its label, Replace and Replace All; the whole-word box has no meaning here.
    for (const int item : {stc2, edt2, psh1, psh2})
        ::ShowWindow(::GetDlgItem(dialog, item), findOnly ? SW_HIDE : SW_SHOW);
    ::ShowWindow(::GetDlgItem(dialog, chx1), SW_HIDE);
}

} // namespace velto
