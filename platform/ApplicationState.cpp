/*
 * Keeps the Mac-save choice the same in memory and in the settings, and reaches the shared state
 * through wxTheApp.
 */
#include "platform/ApplicationState.h"

#include <stdexcept>
#include <wx/app.h>

#include "platform/Settings.h"

namespace velto {

void ApplicationState::SetUseMacSave(bool flag) {
    m_bUseMacSave = flag ? 1 : 0;
    WriteSettingInt(kUseMacSave, m_bUseMacSave);
}

ApplicationState& GetApplicationState() {
    auto* state = dynamic_cast<ApplicationState*>(wxTheApp);
    // Also taken while no application exists, since dynamic_cast turns null into null.
    if (!state)
        throw std::logic_error("the running wxApp does not hold the application state");
    return *state;
}

} // namespace velto
