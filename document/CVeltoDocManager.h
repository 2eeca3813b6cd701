#pragma once
// The document manager of a single-document editor: one document, one view and one
// edit control serve every file of the run. Opening or starting a file reuses them,
// after asking whether to save the changes.
#include <wx/docview.h>

namespace velto {

class CVeltoDoc;

class CVeltoDocManager : public wxDocManager {
public:
    CVeltoDocManager();

    // path empty without wxDOC_NEW: asks for a file. Returns the document, or
    // nullptr when nothing was opened (the user cancelled, or the load failed and
    // the document was started afresh).
    wxDocument* CreateDocument(const wxString& path, long flags = 0) override;

    // Asks for a file to open; empty when cancelled.
    virtual wxString SelectOpenPath();
    // Asks for the file name of a save; empty when cancelled.
    virtual wxString SelectSavePath(CVeltoDoc* doc);

    wxString MakeFrameTitle(wxDocument* doc) override;
    wxFileHistory* OnCreateFileHistory() override;
    // Also writes the list to the settings at once, so no exit path can lose it.
    void AddFileToHistory(const wxString& file) override;

    CVeltoDoc* GetVeltoDocument();

    // The filter of the file dialogs: each file type of the string table, then all files.
    static wxString FileDialogFilter();

private:
    void OnFileNew(wxCommandEvent& event);

    // Opens path into the existing document; a failure leaves it a new, empty document.
    bool OpenInto(CVeltoDoc* doc, const wxString& path);
};

} // namespace velto
