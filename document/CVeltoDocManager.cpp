#include "document/CVeltoDocManager.h"

#include <wx/app.h>
#include <wx/config.h>
#include <wx/filehistory.h>
#include <wx/filename.h>

#include "document/CVeltoDoc.h"
#include "editor/CVeltoView.h"
#include "platform/DialogSize.h"
#include "platform/FileSystemPath.h"
#include "platform/Modal.h"
#include "platform/PathParts.h"
#include "platform/Settings.h"
#include "platform/ShortName.h"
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
    // A recent file opens by name like any other, so that its name is expanded too.
    Bind(wxEVT_MENU, &CVeltoDocManager::OnRecentFile, this, wxID_FILE1, wxID_FILE9);
    // Save stays available on an unmodified document: it writes the file all the same.
    Bind(
        wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) { event.Enable(GetVeltoDocument() != nullptr); }, wxID_SAVE);
    if (wxConfigBase* config = wxConfigBase::Get()) {
        const wxString oldPath = config->GetPath();
        config->SetPath(kRecentFilesGroup);
        FileHistoryLoad(*config);
        config->SetPath(oldPath);
    }

    // The table holds the types as pairs of lines, a description and its pattern; an
    // empty description line ends the list.
    wxString types = LoadString(IDS_FILE_TYPES);
    size_t lineFeed = types.find('\n');
    while (lineFeed != wxString::npos && lineFeed > 0) {
        m_astrFilterName.Add(types.Left(lineFeed));
        types.erase(0, lineFeed + 1);
        lineFeed = types.find('\n');
        m_astrFilterExt.Add(lineFeed == wxString::npos ? wxString() : types.Left(lineFeed));
        if (lineFeed != wxString::npos)
            types.erase(0, lineFeed + 1);
        lineFeed = types.find('\n');
    }
}

wxFileHistory* CVeltoDocManager::OnCreateFileHistory() { return new wxFileHistory(kRecentFiles); }

void CVeltoDocManager::AddFileToHistory(const wxString& file) {
    wxDocManager::AddFileToHistory(file);
    HistoryChanged();
}

void CVeltoDocManager::RemoveFileFromHistory(size_t i) {
    wxDocManager::RemoveFileFromHistory(i);
    HistoryChanged();
}

void CVeltoDocManager::HistoryChanged() {
    if (wxConfigBase* config = wxConfigBase::Get()) {
        const wxString oldPath = config->GetPath();
        config->SetPath(kRecentFilesGroup);
        FileHistorySave(*config);
        config->SetPath(oldPath);
        SaveSettings();
    }
    if (m_historyChanged)
        m_historyChanged();
}

void CVeltoDocManager::OnRecentFile(wxCommandEvent& event) {
    const size_t n = static_cast<size_t>(event.GetId() - wxID_FILE1);
    if (n >= GetHistoryFilesCount()) {
        event.Skip();
        return;
    }
    const wxString file = GetHistoryFile(n);
    if (OpenDocumentFile(file) || wxFileName::Exists(file))
        return; // opened, or it is there and the user gave up or was told why
    // Saving the old document may have moved the list: find the entry again.
    for (size_t i = 0; i < GetHistoryFilesCount(); ++i) {
        if (GetHistoryFile(i) == file) {
            RemoveFileFromHistory(i);
            break;
        }
    }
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
        if (CVeltoView* view = doc->GetView())
            view->SetOpenFileHandler([this](const wxString& name) { OpenDocumentFile(name); });
        if (flags & wxDOC_NEW)
            return doc;
    } else if (flags & wxDOC_NEW) {
        if (!doc->OnSaveModified())
            return nullptr;
        return doc->OnNewDocument() ? doc : nullptr;
    }

    if (requestedPath.empty()) {
        // The Open command: the chosen name goes the road of every name, with the
        // format the dialog chose, if it chose one.
        const std::optional<FileChoice> choice = AskToOpen(*doc);
        if (!choice)
            return nullptr;
        return OpenDocumentFile(choice->path, true,
                                choice->detect ? std::nullopt : std::optional<TextFormat>(choice->format));
    }
    // A file that cannot be opened is refused before the save question, so the
    // current text stays as it is.
    if (!doc->CanOpen(requestedPath) || !doc->OnSaveModified())
        return nullptr;
    return OpenInto(doc, requestedPath, true, std::nullopt) ? doc : nullptr;
}

wxDocument* CVeltoDocManager::OpenDocumentFile(const wxString& fileName, bool macAllowed,
                                               std::optional<TextFormat> chosen) {
    CVeltoDoc* doc = GetVeltoDocument();
    if (!doc)
        return nullptr;
    wxString name = fileName;
    if (FitsShortForm(fileName)) {
        const ShortNameMatch match = FindShortName(fileName);
        if (!match.found)
            return nullptr; // no message: the caller decides what follows
        // Made absolute first, so that a relative folder still names the same file.
        wxFileName found(match.path);
        found.MakeAbsolute();
        name = found.GetFullPath();
        if (!match.directory.empty())
            wxSetWorkingDirectory(match.directory); // a failure keeps the current directory
    }
    if (!doc->CanOpen(name) || !doc->OnSaveModified())
        return nullptr;
    return OpenInto(doc, name, macAllowed, chosen) ? doc : nullptr;
}

bool CVeltoDocManager::OpenInto(CVeltoDoc* doc, const wxString& path, bool macAllowed,
                                std::optional<TextFormat> chosen) {
    // The document keeps its file's full path.
    wxFileName fullName(path);
    fullName.MakeAbsolute();
    if (doc->OpenFile(fullName.GetFullPath(), macAllowed, chosen)) {
        AddFileToHistory(fullName.GetFullPath());
        return true;
    }
    // The load gave up after telling the user why; what was there has been saved or
    // discarded already, so start afresh rather than show half a state.
    doc->OnNewDocument();
    return false;
}

wxDocTemplate* CVeltoDocManager::SelectDocumentPath(wxDocTemplate** templates, int noTemplates, wxString& path, long,
                                                    bool save) {
    path.clear();
    CVeltoDoc* doc = GetVeltoDocument();
    if (noTemplates < 1 || !doc)
        return nullptr;
    const std::optional<FileChoice> choice =
        save ? AskForFile(wxString(), IDS_SAVE_AS_TITLE, false, doc->GetTextFormat()) : AskToOpen(*doc);
    if (!choice)
        return nullptr;
    path = choice->path;
    return templates[0];
}

std::optional<FileChoice> CVeltoDocManager::AskToOpen(CVeltoDoc& doc) {
    std::optional<FileChoice> choice = AskForFile(wxString(), IDS_OPEN_TITLE, true, doc.GetTextFormat());
    // Left to detection, the dialog's format differs from the document's only when
    // the Mac format was withdrawn, and the document's goes back with it before the
    // save question.
    if (choice && choice->detect)
        doc.SetTextFormat(choice->format);
    return choice;
}

std::optional<FileChoice> CVeltoDocManager::AskForFile(const wxString& proposed, int titleId, bool openFile,
                                                       TextFormat format) {
    const wxString extension = proposed.empty() ? wxString() : SplitPathParts(proposed).extension;
    const int useMac = GetSettingInt(kUseMacSave);
    int match = 0;
    const long style = openFile ? wxFD_OPEN | wxFD_FILE_MUST_EXIST : wxFD_SAVE | wxFD_OVERWRITE_PROMPT;
    CVeltoFileDlg dialog(CVeltoFileDlg::InitialFormat(format, useMac), useMac, wxTheApp->GetTopWindow(),
                         LoadString(titleId), BuildFilter(extension, &match), style);

    if (!proposed.empty()) {
        // The folder first: naming the file alone would pick a type by its extension.
        wxFileName proposedName(proposed);
        proposedName.MakeAbsolute();
        dialog.SetDirectory(proposedName.GetPath());
        dialog.SetFilename(proposedName.GetFullName());
    } else {
        // Beside the file being edited; without one, where the last short name that
        // was opened made the current directory.
        const CVeltoDoc* current = GetVeltoDocument();
        const wxString folder =
            current && !current->GetFilename().empty() ? wxFileName(current->GetFilename()).GetPath() : wxString();
        dialog.SetDirectory(!folder.empty() && wxFileName::DirExists(folder) ? folder : wxGetCwd());
    }
    FitToScreenWhenShown(dialog);
    const int filterIndex = InitialFilterIndex(match, proposed.empty());
    dialog.SetFilterIndex(filterIndex - 1);
    dialog.SetDefaultExtension(DefaultExtension(filterIndex));

    // A cancelled dialog changes nothing: not the type, the permission, the format or the name.
    if (ShowModalDialog(dialog) != wxID_OK)
        return std::nullopt;
    bool extended = false;
    const wxString chosen = dialog.GetChosenPath(&extended);
    if (extended && wxFileName::Exists(chosen)) {
        // The toolkit asked about the name as typed; the extension names another file.
        const wxString question = wxString::Format(LoadString(IDS_FILEDLG_OVERWRITE), chosen);
        if (ShowMessageText(question, wxYES_NO) != wxYES)
            return std::nullopt;
    }

    if (dialog.GetFilterIndex() >= 0)
        m_nFilterIndex = dialog.GetFilterIndex() + 1;
    const FileChoice choice = dialog.GetChoice();
    // The permission is the program's, not the document's: it stands once the box changed.
    if (choice.useMacSave != useMac)
        WriteSettingInt(kUseMacSave, choice.useMacSave);
    return choice;
}

wxString CVeltoDocManager::StripStars(const wxString& pattern) {
    wxString stripped(pattern);
    stripped.Replace("*", wxString());
    return stripped;
}

bool CVeltoDocManager::MatchFilterExt(const wxString& extension, const wxString& pattern) const {
    // Byte for byte and case-sensitive: PAGE.HTM is not an HTML name here.
    return extension.StartsWith(StripStars(pattern));
}

wxString CVeltoDocManager::BuildFilter(const wxString& extension, int* match) const {
    wxString filter;
    *match = 0;
    for (size_t i = 0; i < m_astrFilterExt.size(); ++i) {
        filter << m_astrFilterName[i] << '|' << '*' << m_astrFilterExt[i] << '|';
        if (!extension.empty() && MatchFilterExt(extension, m_astrFilterExt[i]))
            *match = static_cast<int>(i) + 1;
    }
    filter << LoadString(IDS_ALL_FILES) << '|' << wxFileSelectorDefaultWildcardStr;
    return filter;
}

int CVeltoDocManager::InitialFilterIndex(int match, bool noProposedName) const {
    if (match > 0)
        return match;
    return noProposedName ? m_nFilterIndex : static_cast<int>(GetFileTypeCount()) + 1;
}

wxString CVeltoDocManager::DefaultExtension(int filterIndex) const {
    if (filterIndex < 1 || filterIndex > static_cast<int>(GetFileTypeCount()))
        return wxString();
    return StripStars(m_astrFilterExt[static_cast<size_t>(filterIndex) - 1]).Mid(1);
}

wxString CVeltoDocManager::MakeFrameTitle(wxDocument* doc) {
    const wxString appName = LoadString(IDS_APP_TITLE);
    if (!doc)
        return appName;
    // "*" before a modified document's name, as GTK editors write it; a document that
    // a file is being read into is no edit of the user's.
    auto* veltoDoc = dynamic_cast<CVeltoDoc*>(doc);
    const bool marked = doc->IsModified() && !(veltoDoc && veltoDoc->IsLoading());
    wxString title = (marked ? "*" : "") + doc->GetUserReadableName();
    if (veltoDoc && veltoDoc->IsReadOnly())
        title << ' ' << LoadString(IDS_READ_ONLY_TITLE);
    return title + " - " + appName;
}

} // namespace velto
