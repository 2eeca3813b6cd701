#include "platform/ApplicationState.h"

#include <stdexcept>
#include <wx/app.h>

namespace velto {

ApplicationState& GetApplicationState() {
    auto* state = dynamic_cast<ApplicationState*>(wxTheApp);
    if (!state)
        throw std::logic_error("the running wxApp does not hold the application state");
    return *state;
}

} // namespace velto
