#include "document/CVeltoDocManager.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/tokenzr.h>
#include <wx/filedlg.h>
#include <wx/filehistory.h>
#include <wx/filename.h>

#include "document/CVeltoDoc.h"
#include "platform/ApplicationState.h"
#include "platform/Modal.h"
#include "platform/Settings.h"
#include "res/CommandIds.h"
#include "res/Strings.h"

namespace velto {

namespace {
constexpr size_t kRecentFiles = 4;
const char kRecentFilesGroup[] = "/Recent File List";
} // namespace

CVeltoDocManager::CVeltoDocManager() : wxDocManager(0, false) {
    // Initialised here, not by the base, so that our file history is the one made.
    Initialize();
    SetMaxDocsOpen(1);
    Bind(wxEVT_MENU, &CVeltoDocManager::OnFileNew, this, wxID_NEW);
    // Save stays available on an unmodified document: it writes the file all the same.
    Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(GetVeltoDocument() != nullptr); }, wxID_SAVE);
    if (wxConfigBase* config = wxConfigBase::Get()) {
        const wxString oldPath = config->GetPath();
        config->SetPath(kRecentFilesGroup);
        FileHistoryLoad(*config);
        config->SetPath(oldPath);
    }
}

wxFileHistory* CVeltoDocManager::OnCreateFileHistory() { return new wxFileHistory(kRecentFiles); }

void CVeltoDocManager::AddFileToHistory(const wxString& file) {
    wxDocManager::AddFileToHistory(file);
    if (wxConfigBase* config = wxConfigBase::Get()) {
        const wxString oldPath = config->GetPath();
        config->SetPath(kRecentFilesGroup);
        FileHistorySave(*config);
        config->SetPath(oldPath);
        SaveSettings();
    }
}

void CVeltoDocManager::OnFileNew(wxCommandEvent&) {
    // The path is emptied only once the new document has really started: a
    // cancelled save question leaves the old file in place, and its path with it.
    if (CreateDocument(wxString(), wxDOC_NEW))
        GetApplicationState().m_strCurrentPath.clear();
}

CVeltoDoc* CVeltoDocManager::GetVeltoDocument() {
    return GetDocuments().empty() ? nullptr : dynamic_cast<CVeltoDoc*>(GetDocuments().GetFirst()->GetData());
}

wxDocument* CVeltoDocManager::CreateDocument(const wxString& requestedPath, long flags) {
    CVeltoDoc* doc = GetVeltoDocument();
    if (!doc) {
        // The first document of the run creates the view and its edit control.
        wxDocument* created = wxDocManager::CreateDocument(wxString(), wxDOC_NEW);
        doc = dynamic_cast<CVeltoDoc*>(created);
        if (!doc)
            return nullptr;
        if (flags & wxDOC_NEW)
            return doc;
    } else if (flags & wxDOC_NEW) {
        if (!doc->OnSaveModified())
            return nullptr;
        return doc->OnNewDocument() ? doc : nullptr;
    }

    wxString path = requestedPath;
    if (path.empty()) {
        path = SelectOpenPath();
        if (path.empty())
            return nullptr;
    }
    if (!doc->OnSaveModified())
        return nullptr;
    return OpenInto(doc, path) ? doc : nullptr;
}

bool CVeltoDocManager::OpenInto(CVeltoDoc* doc, const wxString& path) {
    if (doc->OnOpenDocument(path)) {
        AddFileToHistory(wxFileName(path).GetAbsolutePath());
        return true;
    }
    // The load gave up after telling the user why; what was there has been saved or
    // discarded already, so start afresh rather than show half a state.
    doc->OnNewDocument();
    return false;
}

wxString CVeltoDocManager::SelectOpenPath() {
    wxFileDialog dialog(wxTheApp->GetTopWindow(), wxString(), wxString(), wxString(),
                        FileDialogFilter(), wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    return ShowModalDialog(dialog) == wxID_OK ? dialog.GetPath() : wxString();
}

wxString CVeltoDocManager::SelectSavePath(CVeltoDoc* doc) {
    const wxFileName current(doc->GetFilename());
    wxFileDialog dialog(wxTheApp->GetTopWindow(), wxString(), current.GetPath(), current.GetFullName(),
                        FileDialogFilter(), wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    return ShowModalDialog(dialog) == wxID_OK ? dialog.GetPath() : wxString();
}

wxString CVeltoDocManager::FileDialogFilter() {
    // The table holds a description line and an extension line per type.
    wxArrayString lines = wxStringTokenize(LoadString(IDS_FILE_TYPES), "\n", wxTOKEN_STRTOK);
    wxString filter;
    for (size_t i = 0; i + 1 < lines.size(); i += 2)
        filter << lines[i] << '|' << '*' << lines[i + 1] << '|';
    filter << LoadString(IDS_ALL_FILES) << "|*";
    return filter;
}

wxString CVeltoDocManager::MakeFrameTitle(wxDocument* doc) {
    const wxString appName = LoadString(IDS_APP_TITLE);
    return doc ? doc->GetUserReadableName() + " - " + appName : appName;
}

} // namespace velto
