// Windows: the system's file dialog sizes itself to the screen.
#include "platform/DialogSize.h"

namespace velto {

void FitToScreenWhenShown(wxDialog&) {}

} // namespace velto
