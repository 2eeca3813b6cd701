#include "platform/LoadProgress.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/progdlg.h>

#include "res/CommandIds.h"
#include "res/Strings.h"

namespace velto {
namespace {

// A load shorter than this shows no dialog: it would only flash.
constexpr long kQuietMilliseconds = 500;
constexpr int kSteps = 1000;
// The dialog is drawn again (and asked for Cancel) this often: enough for the eye,
// and little beside the load's own work.
constexpr long kRedrawMilliseconds = 100;

LoadProgressHandler& handler() {
    static LoadProgressHandler current;
    return current;
}

} // namespace

LoadProgress::LoadProgress(const wxString& fileName) : m_fileName(fileName) {}

LoadProgress::~LoadProgress() = default;

bool LoadProgress::Update(std::int64_t done, std::int64_t total) {
    const double share = total > 0 ? std::clamp(static_cast<double>(done) / static_cast<double>(total), 0.0, 1.0) : 1.0;
    if (handler())
        return handler()(m_fileName, share);
    if (!m_dialog) {
        if (m_clock.Time() < kQuietMilliseconds)
            return true;
        // The generic dialog: it keeps the window repainted while it shows, and its
        // Cancel button answers at the next update.
        m_dialog = std::make_unique<wxGenericProgressDialog>(
            LoadString(IDS_APP_TITLE), wxString::Format(LoadString(IDS_LOADING_FILE), m_fileName), kSteps,
            wxTheApp ? wxTheApp->GetTopWindow() : nullptr,
            wxPD_APP_MODAL | wxPD_CAN_ABORT | wxPD_ELAPSED_TIME | wxPD_REMAINING_TIME | wxPD_AUTO_HIDE);
    } else if (share < 1.0 && m_clock.Time() - m_drawnAt < kRedrawMilliseconds) {
        return true;
    }
    m_drawnAt = m_clock.Time();
    return m_dialog->Update(static_cast<int>(share * kSteps));
}

LoadProgressHandler SetLoadProgressHandler(LoadProgressHandler next) {
    LoadProgressHandler previous = std::move(handler());
    handler() = std::move(next);
    return previous;
}

} // namespace velto
