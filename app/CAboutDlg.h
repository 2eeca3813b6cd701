#pragma once
// The about box: the program's name and version, the home-page and e-mail links,
// the machine's physical memory and the editable text size. (The old resource
// library's free resources are left out: no 64-bit process can load it, and no
// other system has it.) While it is open the status bar speaks for it.
#include <cstdint>
#include <functional>

#include <wx/dialog.h>
#include <wx/font.h>

class wxStaticText;

namespace velto {

class CMainFrame;

class CAboutDlg : public wxDialog {
public:
    enum ControlId {
        IDC_NAME = 1008,
        IDC_HOME_PAGE = 1006,
        IDC_COPYRIGHT = 1007,
        IDC_MAIL = 1011,
        IDC_MEMORY = 1012,
        IDC_EDIT_SIZE = 1009,
    };

    // frame: whose message pane shows the box's status texts (none: no texts).
    CAboutDlg(wxWindow* parent, CMainFrame* frame);
    ~CAboutDlg() override;

    // The texts of the figures, as the box shows them.
    static wxString MemoryText(std::uint64_t bytes);
    static wxString EditSizeText(int limitText);

protected:
    // Hands a link to the system; tests replace it.
    virtual void OpenLink(const wxString& url);

private:
    void OnInitDialog();
    wxStaticText* AddText(int id, const wxString& text, int x, int y, int width, int height, long style = 0);
    void MakeLink(wxStaticText& link, int urlStringId);
    void SetStatus(const wxString& text);

    wxFont m_fontTitle;
    wxFont m_fontLink;
    CMainFrame* m_frame;
};

} // namespace velto
