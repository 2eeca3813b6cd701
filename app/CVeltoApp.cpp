#include "app/CVeltoApp.h"

#include <csignal>

#include <wx/config.h>
#include <wx/filename.h>
#include <wx/stdpaths.h>
#include <wx/tokenzr.h>
#include <wx/translation.h>

#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "document/CVeltoDoc.h"
#include "document/CVeltoDocManager.h"
#include "document/UserCancel.h"
#include "editor/CVeltoView.h"
#include "platform/DesktopLocale.h"
#include "platform/Modal.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "platform/ShortName.h"
#include "platform/ToolkitWithoutGl.h"
#include "res/BuildInfo.h"
#include "res/CommandIds.h"
#include "res/Strings.h"

namespace velto {

wxBEGIN_EVENT_TABLE(CVeltoApp, wxApp)
    EVT_MENU(ID_SHOW_HELP, CVeltoApp::OnShowHelpPage)
    EVT_MENU(ID_START_CALCULATOR, CVeltoApp::OnStartCalculator)
    EVT_MENU(ID_VIEW_IN_BROWSER, CVeltoApp::OnViewInBrowser)
    EVT_UPDATE_UI(ID_VIEW_IN_BROWSER, CVeltoApp::OnUpdateViewInBrowser)
    EVT_MENU(wxID_ABOUT, CVeltoApp::OnAppAbout)
wxEND_EVENT_TABLE()

namespace {

const char kSettingsOption[] = "settings";

// The fields of the document strings, in their order.
enum DocumentStringField { kWindowTitle, kDocName, kFileNewName, kFilterName, kFilterExt, kTypeId, kTypeName };

wxString documentString(DocumentStringField field) {
    const wxArrayString fields = wxStringTokenize(LoadString(IDS_DOC_STRINGS), "\n", wxTOKEN_RET_EMPTY_ALL);
    return static_cast<size_t>(field) < fields.size() ? fields[field] : wxString();
}

} // namespace

CVeltoApp::CVeltoApp() {
    SetAppName("Velto");
    SetVendorName("Orvik");
}

void CVeltoApp::OnInitCmdLine(wxCmdLineParser& parser) {
    wxApp::OnInitCmdLine(parser);
    parser.AddOption("", kSettingsOption, "settings file to use instead of the user's own");
    parser.AddParam("file", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
}

bool CVeltoApp::OnCmdLineParsed(wxCmdLineParser& parser) {
    if (!wxApp::OnCmdLineParsed(parser))
        return false;
    if (parser.GetParamCount() > 0)
        m_fileToOpen = parser.GetParam(0);
    parser.Found(kSettingsOption, &m_settingsPath);
    return true;
}

bool CVeltoApp::Initialize(int& argc, wxChar** argv) {
    const ToolkitWithoutGl withoutGl;
    return wxApp::Initialize(argc, argv);
}

bool CVeltoApp::OnInit() {
    // GTK's own dialogs and the system's reasons in the desktop's language; the
    // program's own texts are Japanese whatever it is.
    UseDesktopLocale();
    // The base parses the command line into m_settingsPath and m_fileToOpen.
    if (!wxApp::OnInit())
        return false;
    return InitInstance(m_settingsPath, m_fileToOpen);
}

bool CVeltoApp::InitInstance(const wxString& settingsPath, const wxString& fileToOpen) {
    // A save that meets the file-size limit must fail like a full disk, not end the
    // program. Windows has no such limit, nor the signal.
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif

    // The toolkit's own dialogs speak Japanese like the rest of the program.
    auto* translations = new wxTranslations;
    translations->SetLanguage(wxLANGUAGE_JAPANESE);
    translations->AddStdCatalog();
    wxTranslations::Set(translations);

    OpenSettingsStore(settingsPath);
    // Start-up writes back what it read (and the defaults of an empty store): one
    // write of the file at most, and none when nothing changed.
    SettingsWriteBatch startUpWrites;

    m_docManager = new CVeltoDocManager;
    // File New is the application's: bound where the command arrives first, before
    // the manager's own handler.
    m_docManager->Bind(wxEVT_MENU, &CVeltoApp::OnNewFile, this, wxID_NEW);
    new wxDocTemplate(m_docManager, documentString(kFilterName), "*" + documentString(kFilterExt), wxString(),
                      documentString(kFilterExt).Mid(1), documentString(kTypeId), documentString(kTypeName),
                      CLASSINFO(CVeltoDoc), CLASSINFO(CVeltoView));

    m_mainFrame = new CMainFrame(m_docManager);
    m_mainFrame->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == m_mainFrame)
            m_mainFrame = nullptr;
        event.Skip();
    });
    SetTopWindow(m_mainFrame);

    // The named file's messages come over the shown window, which names the file:
    // before it is shown, a box would stand over an empty window and disturb its size.
    DeferredMessages shownOverTheWindow;
    if (!m_docManager->CreateDocument(wxString(), wxDOC_NEW))
        return false;
    if (GetSettingInt(kTopMost) != 0)
        m_mainFrame->SetWindowStyleFlag(m_mainFrame->GetWindowStyleFlag() | wxSTAY_ON_TOP);

    // The window comes first, so a large file loads under the user's eyes (with its
    // progress shown), not before anything appears.
    m_mainFrame->Show(true);
    m_mainFrame->Update();
    // A file that cannot be opened leaves the empty document: the program keeps running.
    // The Mac permission holds for it as it does for a file opened later.
    if (!fileToOpen.empty())
        OpenCommandLineFile(fileToOpen);
    return true;
}

int CVeltoApp::OnExit() {
    ExitInstance();
    return wxApp::OnExit();
}

void CVeltoApp::ExitInstance() {
    if (m_docManager)
        m_docManager->CloseDocuments(true); // the view destroys the edit control
    if (m_mainFrame) {
        m_mainFrame->Destroy();
        m_mainFrame = nullptr;
    }
    // The frame forwards commands to the manager: let it go first.
    DeletePendingObjects();
    delete m_docManager;
    m_docManager = nullptr;
    delete wxConfigBase::Set(nullptr);
}

void CVeltoApp::OpenCommandLineFile(const wxString& fileName) {
    // A name that names no file yet, neither as it stands nor as a short name, is the
    // file the user means to write: the empty document takes it, and the first save
    // creates it.
    if (wxFileName::Exists(fileName) || (FitsShortForm(fileName) && FindShortName(fileName).found)) {
        m_docManager->OpenDocumentFile(fileName);
        return;
    }
    if (CVeltoDoc* doc = m_docManager->GetVeltoDocument()) {
        wxFileName name(fileName);
        name.MakeAbsolute();
        doc->NameNewFile(name.GetFullPath());
    }
}

void CVeltoApp::OnNewFile(wxCommandEvent&) { m_docManager->CreateDocument(wxString(), wxDOC_NEW); }

wxString CVeltoApp::HelpPagePath(const wxString& executablePath) {
    wxFileName beside(executablePath);
    beside.SetExt("htm");
    // Found from the executable's folder, so that an installed tree may move whole.
    wxFileName installed(beside.GetPath(wxPATH_GET_SEPARATOR) + VELTO_HELP_FROM_BINDIR, beside.GetFullName());
    installed.Normalize(wxPATH_NORM_DOTS);
    return beside.FileExists() || !installed.FileExists() ? beside.GetFullPath() : installed.GetFullPath();
}

bool CVeltoApp::IsBrowsablePath(const wxString& path) {
    wxString extension;
    wxFileName::SplitPath(path, nullptr, nullptr, &extension);
    return extension.Contains("htm") || extension.Contains("HTM");
}

void CVeltoApp::OnShowHelpPage(wxCommandEvent&) {
    OpenInBrowser(HelpPagePath(wxStandardPaths::Get().GetExecutablePath()));
}

void CVeltoApp::OnStartCalculator(wxCommandEvent&) {
    if (!StartCalculator())
        ShowMessage(IDS_CALC_FAILED);
}

void CVeltoApp::OnViewInBrowser(wxCommandEvent&) {
    CVeltoView* view = m_mainFrame ? m_mainFrame->GetEditorView() : nullptr;
    auto* doc = view ? dynamic_cast<CVeltoDoc*>(view->GetDocument()) : nullptr;
    if (!doc)
        return;
    if (doc->IsModified()) {
        if (ShowMessage(IDS_SAVE_BEFORE_BROWSER, wxOK | wxCANCEL) != wxOK)
            return;
        doc->Save();
    }
    OpenInBrowser(doc->GetFilePath());
}

void CVeltoApp::OnAppAbout(wxCommandEvent&) {
    CAboutDlg dialog(m_mainFrame, m_mainFrame);
    ShowModalDialog(dialog);
}

void CVeltoApp::OnUpdateViewInBrowser(wxUpdateUIEvent& event) {
    const CVeltoDoc* doc = m_docManager ? m_docManager->GetVeltoDocument() : nullptr;
    event.Enable(doc && IsBrowsablePath(doc->GetFilePath()));
}

} // namespace velto
