#pragma once
// The progress of a long load: after about half a second a progress dialog of wx's
// own names the file, shows how far the load has come and offers to cancel it; a
// shorter load shows nothing. Tests replace the dialog by a handler that answers.
#include <cstdint>
#include <functional>
#include <memory>

#include <wx/stopwatch.h>
#include <wx/string.h>

class wxGenericProgressDialog;

namespace velto {

class LoadProgress {
public:
    explicit LoadProgress(const wxString& fileName);
    ~LoadProgress();
    LoadProgress(const LoadProgress&) = delete;
    LoadProgress& operator=(const LoadProgress&) = delete;

    // `done` of `total` bytes are loaded; false once the user has cancelled.
    bool Update(std::int64_t done, std::int64_t total);

private:
    wxString m_fileName;
    wxStopWatch m_clock;
    long m_drawnAt = 0; // m_clock's time of the dialog's last update
    std::unique_ptr<wxGenericProgressDialog> m_dialog; // made only for a load that takes its time
};

// What stands in for the dialog: called at every update with the file's name and the
// share loaded (0 to 1); false cancels. An empty function restores the dialog;
// returns the previous handler.
using LoadProgressHandler = std::function<bool(const wxString& fileName, double share)>;
LoadProgressHandler SetLoadProgressHandler(LoadProgressHandler handler);

} // namespace velto
