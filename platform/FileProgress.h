#pragma once
// The progress of a long load or save: after about half a second a progress dialog of
// wx's own names the file, shows how far the work has come and offers to cancel it; a
// shorter one shows nothing. Tests replace the dialog by a handler that answers.
#include <cstdint>
#include <functional>
#include <memory>

#include <wx/stopwatch.h>
#include <wx/string.h>
#include <wx/weakref.h>
#include <wx/window.h>

class wxGenericProgressDialog;

namespace velto {

class FileProgress {
public:
    // `textId`: the dialog's text, a format of the file's name (IDS_LOADING_FILE or
    // IDS_SAVING_FILE). A dialog that showed takes the keyboard from the window under
    // it: at the end the focus goes to `focusAfter`.
    FileProgress(const wxString& fileName, int textId, wxWindow* focusAfter);
    ~FileProgress();
    FileProgress(const FileProgress&) = delete;
    FileProgress& operator=(const FileProgress&) = delete;

    // `done` of `total` bytes are through; false once the user has cancelled.
    bool Update(std::int64_t done, std::int64_t total);

private:
    wxString m_fileName;
    int m_textId;
    wxWeakRef<wxWindow> m_focusAfter;
    wxStopWatch m_clock;
    long m_drawnAt = 0; // m_clock's time of the dialog's last update
    std::unique_ptr<wxGenericProgressDialog> m_dialog; // made only for a load that takes its time
};

// What stands in for the dialog: called at every update with the file's name and the
// share done (0 to 1); false cancels. An empty function restores the dialog; returns
// the previous handler.
using FileProgressHandler = std::function<bool(const wxString& fileName, double share)>;
FileProgressHandler SetFileProgressHandler(FileProgressHandler handler);

} // namespace velto
