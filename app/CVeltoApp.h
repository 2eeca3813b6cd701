#pragma once
// The application object: it starts the program in a fixed order and carries the
// commands that belong to no document.
#include <memory>

#include <wx/app.h>
#include <wx/cmdline.h>

class wxTranslations;

namespace velto {

class CMainFrame;
class CVeltoDocManager;

class CVeltoApp : public wxApp {
public:
    CVeltoApp();

    // The toolkit's own start, which opens the display.
    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    int OnExit() override;
    void OnInitCmdLine(wxCmdLineParser& parser) override;
    bool OnCmdLineParsed(wxCmdLineParser& parser) override;

    // The start-up after the command line has been read: settings at `settingsPath`
    // (empty: the user's own), then the document, the frame and the first file.
    bool InitInstance(const wxString& settingsPath, const wxString& fileToOpen);

    // Ends what InitInstance started: the document and its view first, then the frame.
    void ExitInstance();

    CMainFrame* GetMainFrame() const { return m_mainFrame; }
    CVeltoDocManager* GetDocManager() const { return m_docManager; }

    // The help page: the executable's name with the extension "htm", beside it (the
    // build, Windows) or else where it is installed (share/velto/ beside bin/).
    static wxString HelpPagePath(const wxString& executablePath);
    // Whether a file of this path may be shown in the browser.
    static bool IsBrowsablePath(const wxString& path);

private:
    // The file named on the command line: opened when it exists, else the name of the
    // new document.
    void OpenCommandLineFile(const wxString& fileName);
    void OnNewFile(wxCommandEvent&);
    void OnShowHelpPage(wxCommandEvent&);
    void OnStartCalculator(wxCommandEvent&);
    void OnViewInBrowser(wxCommandEvent&);
    void OnUpdateViewInBrowser(wxUpdateUIEvent& event);
    void OnAppAbout(wxCommandEvent&);

    CVeltoDocManager* m_docManager = nullptr;
    CMainFrame* m_mainFrame = nullptr;
    wxString m_settingsPath;
    wxString m_fileToOpen;

    wxDECLARE_EVENT_TABLE();
};

} // namespace velto

wxDECLARE_APP(velto::CVeltoApp);
