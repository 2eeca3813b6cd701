#include "platform/FileProgress.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/progdlg.h>

#include "res/CommandIds.h"
#include "res/Strings.h"

namespace velto {
namespace {

// A load or save shorter than this shows no dialog: it would only flash.
constexpr long kQuietMilliseconds = 500;
constexpr int kSteps = 1000;
// The dialog is drawn again (and asked for Cancel) this often: enough for the eye,
// and little beside the load's own work.
constexpr long kRedrawMilliseconds = 100;

FileProgressHandler& handler() {
    static FileProgressHandler current;
    return current;
}

} // namespace

FileProgress::FileProgress(const wxString& fileName, int textId, wxWindow* focusAfter)
    : m_fileName(fileName), m_textId(textId), m_focusAfter(focusAfter) {}

FileProgress::~FileProgress() {
    if (!m_dialog)
        return;
    // The dialog disabled the windows under it, and the one that had the keyboard
    // lost it: the user would type into nothing.
    m_dialog.reset();
    if (m_focusAfter)
        m_focusAfter->SetFocus();
}

bool FileProgress::Update(std::int64_t done, std::int64_t total) {
    const double share = total > 0 ? std::clamp(static_cast<double>(done) / static_cast<double>(total), 0.0, 1.0) : 1.0;
    if (handler())
        return handler()(m_fileName, share);
    if (!m_dialog) {
        if (m_clock.Time() < kQuietMilliseconds)
            return true;
        // The generic dialog: it keeps the window repainted while it shows, and its
        // Cancel button answers at the next update.
        m_dialog = std::make_unique<wxGenericProgressDialog>(
            LoadString(IDS_APP_TITLE), wxString::Format(LoadString(m_textId), m_fileName), kSteps,
            wxTheApp ? wxTheApp->GetTopWindow() : nullptr,
            wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME | wxPD_REMAINING_TIME);
    } else if (share < 1.0 && m_clock.Time() - m_drawnAt < kRedrawMilliseconds) {
        return true;
    }
    m_drawnAt = m_clock.Time();
    // Never the maximum: at it the dialog would hide itself and give the windows back
    // while the work still runs, and keys typed then would reach no window. It goes
    // when the work is done, and the focus with it.
    return m_dialog->Update(std::min(static_cast<int>(share * kSteps), kSteps - 1));
}

FileProgressHandler SetFileProgressHandler(FileProgressHandler next) {
    FileProgressHandler previous = std::move(handler());
    handler() = std::move(next);
    return previous;
}

} // namespace velto
