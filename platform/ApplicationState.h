#pragma once
// The state that the document, the file dialog and the status bar share. The
// application object derives from it, so the members live on CVeltoApp; tests use
// an application of their own that derives from it too.
#include <wx/string.h>

class wxDocument;

namespace velto {

struct ApplicationState {
    wxString m_strCurrentPath; // full path of the file being edited; empty for a new document
    int m_nTextFormat = 0; // TextFormat of the current document
    // Whether the Mac format may be detected, chosen and kept. An int despite its
    // name: it holds the stored UseMacSave as it is, and only exactly 1 allows the
    // format in the file dialog, which writes the setting back only when its box changes.
    int m_bUseMacSave = 0;

    virtual ~ApplicationState() = default;

    // Sets m_bUseMacSave and writes the setting UseMacSave at once.
    void SetUseMacSave(bool flag);

    // Every road by which a file is opened by name ends here: the command line, the
    // Open dialog, the recent-file list and a dropped file. Returns the document, or
    // nullptr when nothing was opened.
    virtual wxDocument* OpenDocumentFile(const wxString& fileName) = 0;
};

// The running application's state (wxTheApp must derive from ApplicationState).
ApplicationState& GetApplicationState();

} // namespace velto
