#include "editor/CFindDlg.h"

#include <utility>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/intl.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "bridge/SjisBridge.h"
#include "platform/Accessible.h"
#include "res/CommandIds.h"
#include "res/Menus.h"
#include "res/Strings.h"

namespace velto {
namespace {

wxString shownText(std::string_view working, const CodeLending* lending) {
    const std::string utf8 = SjisToUtf8(working, lending);
    return wxString::FromUTF8(utf8.data(), utf8.size());
}

// The keys of the main window that still mean something while this one has them.
constexpr int kOwnerCommands[] = {ID_FIND_NEXT, wxID_FIND, wxID_REPLACE};

} // namespace

CFindDlg::CFindDlg() { Bind(wxEVT_FIND_CLOSE, &CFindDlg::OnWindowGone, this); }

CFindDlg::Search CFindDlg::GetSearch() const {
    if (!m_bCreated)
        return m_last;
    return {WorkingText(m_textFind->GetValue(), m_lending), m_radioDir->GetSelection() == 1, m_chkCase->GetValue()};
}

void CFindDlg::PassCommandToOwner(wxCommandEvent& event) {
    // A dialog keeps its commands to itself; the owner's update rules decide.
    if (wxWindow* owner = GetParent()) {
        wxCommandEvent command(wxEVT_MENU, event.GetId());
        command.SetEventObject(owner);
        owner->GetEventHandler()->ProcessEvent(command);
    }
}

std::string CFindDlg::WorkingText(const wxString& shown, const CodeLending* lending) {
    return Utf8ToSjis(shown.utf8_string(), lending);
}

bool CFindDlg::CreateOnce(bool findOnly, std::string_view findText, std::string_view replaceText, int flags,
                          wxWindow* parent) {
    if (m_bCreated) {
        if (m_bFindOnly && !findOnly)
            ShowMode(false);
        Raise();
        m_textFind->SetFocus();
        return true;
    }
    if (!GetHandle()) {
        if (!parent)
            parent = wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
        m_data.SetFlags(flags);
        // One window serves both modes: it is made with the replace fields, which
        // find mode hides. The whole-word option has no meaning here.
        if (!Create(parent, &m_data, wxString(), wxFR_REPLACEDIALOG | wxFR_NOWHOLEWORD))
            return false;
        m_chkWord->Hide();
        const std::pair<int, int> buttons[] = {{wxID_FIND, IDS_FIND_NEXT_BUTTON},
                                               {wxID_CANCEL, IDS_CANCEL},
                                               {wxID_REPLACE, IDS_REPLACE_BUTTON},
                                               {wxID_REPLACE_ALL, IDS_REPLACE_ALL_BUTTON}};
        for (const auto& [id, text] : buttons)
            if (wxWindow* button = FindWindow(id))
                button->SetLabel(LoadString(text));
        MarkAccessibleDialog(*this);
        SetAcceleratorTable(BuildAccelerators(kOwnerCommands));
        for (const int id : kOwnerCommands)
            Bind(wxEVT_MENU, &CFindDlg::PassCommandToOwner, this, id);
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
    m_bFindOnly = findOnly;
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
    m_last = {WorkingText(event.GetFindString(), m_lending), (event.GetFlags() & wxFR_DOWN) != 0,
              (event.GetFlags() & wxFR_MATCHCASE) != 0};
    event.Skip(); // the owner gives the keyboard back to the text
}

} // namespace velto
