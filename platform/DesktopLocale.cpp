/*
 * Leaves the choice to wxUILocale, which adopts the user's default locale.
 */
#include "platform/DesktopLocale.h"

#include <wx/uilocale.h>

namespace velto {

void UseDesktopLocale() { wxUILocale::UseDefault(); }

} // namespace velto
