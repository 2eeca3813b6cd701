#pragma once
// The modeless find and replace dialog. The main frame makes one object and keeps
// it; its window is made at the first find or replace command, hidden when the
// user closes it and shown again by the next command, in find or in replace mode.
// When the window goes it records the search, which find next (F3) repeats. The
// keyboard stays with the window after a search, so that Return finds the next hit
// and Escape closes it; find next, find and replace keys pressed in it go to its owner.
#include <string>
#include <string_view>

#include <wx/fdrepdlg.h>

#include "bridge/CodeLending.h"
// wx's own dialog on every system: on Windows wxFindReplaceDialog is the system's,
// which cannot hide its replace fields nor be shown again once the user closes it.
#include <wx/generic/fdrepdlg.h>

namespace velto {

class CFindDlg : public wxGenericFindReplaceDialog {
public:
    CFindDlg(); // the object only: no window yet

    // Shows the window with the given texts (working text) and flags (wxFR_DOWN,
    // wxFR_MATCHCASE), in find mode or replace mode, owned by `parent` (none: the
    // application's main window). While the window is shown its texts stay: a find
    // window asked for replace turns into one, and the window comes to the front.
    // Returns whether the window is shown.
    bool CreateOnce(bool findOnly, std::string_view findText, std::string_view replaceText, int flags,
                    wxWindow* parent);
    bool IsCreated() const { return m_bCreated; }

    // The search that find next repeats: while the window is shown, what its fields
    // say now; else the search at the moment the window last went (working text).
    struct Search {
        std::string find;
        bool down = false;
        bool matchCase = false;
    };
    Search GetSearch() const;

    // The working text of what a field of the dialog holds: a character the working
    // text cannot hold becomes the geta mark unless `lending` has lent it a code.
    static std::string WorkingText(const wxString& shown, const CodeLending* lending = nullptr);

    // The codes lent in the text searched, which the fields' texts take part in.
    void SetLending(const CodeLending* lending) { m_lending = lending; }

private:
    void OnWindowGone(wxFindDialogEvent& event);
    void ShowMode(bool findOnly);
    void PassCommandToOwner(wxCommandEvent& event);

    wxFindReplaceData m_data;
    bool m_bCreated = false;
    bool m_bFindOnly = true;
    Search m_last; // as the window last went
    const CodeLending* m_lending = nullptr;
};

// The window that keeps the find dialog (the main frame), as the view reaches it.
class FindDialogHost {
public:
    virtual CFindDlg* GetFindDlg() const = 0;

protected:
    ~FindDialogHost() = default;
};

} // namespace velto
