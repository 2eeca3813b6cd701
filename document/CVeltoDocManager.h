#pragma once
// The document manager of a single-document editor: one document, one view and one
// edit control serve every file of the run. Opening or starting a file reuses them,
// after asking whether to save the changes. Every file name the user picks comes
// from its file dialog, with the file types of the string table and the format choice.
#include <functional>
#include <optional>

#include <wx/arrstr.h>
#include <wx/docview.h>

#include "codec/TextFormat.h"
#include "document/CVeltoFileDlg.h"

namespace velto {

class CVeltoDoc;

class CVeltoDocManager : public wxDocManager, public FileDialogHost {
public:
    CVeltoDocManager();

    // path empty without wxDOC_NEW: asks for a file and opens it by name. Returns the
    // document, or nullptr when nothing was opened (the user cancelled, or the load
    // failed and the document was started afresh).
    wxDocument* CreateDocument(const wxString& path, long flags = 0) override;

    // The Open dialog (save false) or the save dialog; path is the chosen name.
    wxDocTemplate* SelectDocumentPath(wxDocTemplate** templates, int noTemplates, wxString& path, long flags,
                                      bool save = false) override;

    // Every road by which a file is opened by name ends here: the command line, the
    // Open dialog, the recent-file list and a dropped file. Expands a short name to
    // the name its folder holds, makes that folder the current directory, then opens
    // the file (asking first about a modified document). `macAllowed` false keeps the
    // Mac format from the detection. Returns the document, or nullptr when nothing
    // was opened.
    // A `chosen` format is read as it is, without detection.
    wxDocument* OpenDocumentFile(const wxString& fileName, bool macAllowed = true,
                                 std::optional<TextFormat> chosen = std::nullopt);

    // Asks for a file with the file dialog. `proposed` is the proposed name (empty
    // for Open), `format` the format of the document it is asked for. A confirmed
    // dialog stores the file type and the Mac permission, and its choice is returned;
    // the format and the name are the caller's to apply.
    std::optional<FileChoice> AskForFile(const wxString& proposed, int titleId, bool openFile,
                                         TextFormat format) override;
    // The Open dialog for `doc`: its choice, the file's format to detect or to take.
    std::optional<FileChoice> AskToOpen(CVeltoDoc& doc);
    // Whether an extension (".html") begins with a type's pattern (".htm*") less its stars.
    virtual bool MatchFilterExt(const wxString& extension, const wxString& pattern) const;
    static wxString StripStars(const wxString& pattern);

    // The file types of the dialogs, counted from 1 as the dialog's filter index is.
    size_t GetFileTypeCount() const { return m_astrFilterExt.size(); }
    int GetFilterIndex() const { return m_nFilterIndex; }
    // The dialog's filter for a proposed extension; *match is the last type whose
    // pattern it matches, 0 for none.
    wxString BuildFilter(const wxString& extension, int* match) const;
    // The type a dialog starts with (the match of BuildFilter), and the default
    // extension that goes with it.
    int InitialFilterIndex(int match, bool noProposedName) const;
    wxString DefaultExtension(int filterIndex) const;

    // The main window's title: the document's name, marked when it is modified and
    // when its user may not write its file, then the program's name.
    wxString MakeFrameTitle(wxDocument* doc) override;
    wxFileHistory* OnCreateFileHistory() override;
    // Both also write the list to the settings at once, so no exit path can lose it.
    void AddFileToHistory(const wxString& file) override;
    void RemoveFileFromHistory(size_t i) override;
    // Called after every change of the recent-file list (the menu shows it).
    void SetHistoryChangedHandler(std::function<void()> handler) { m_historyChanged = std::move(handler); }

    CVeltoDoc* GetVeltoDocument();

private:
    void OnRecentFile(wxCommandEvent& event);
    void HistoryChanged();

    // Opens path into the existing document; a failure leaves it a new, empty document.
    bool OpenInto(CVeltoDoc* doc, const wxString& path, bool macAllowed, std::optional<TextFormat> chosen);

    int m_nFilterIndex = 1;
    wxArrayString m_astrFilterExt;
    wxArrayString m_astrFilterName;
    std::function<void()> m_historyChanged;
};

} // namespace velto
