// Toolkits other than GTK draw their scroll bars beside the content already.
#include <wx/defs.h>

#ifndef __WXGTK__

#include "platform/SolidScrollBars.h"

namespace velto {

void UseSolidScrollBars(wxWindow&) {}

} // namespace velto

#endif
