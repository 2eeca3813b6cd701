// Toolkits other than GTK load no GL driver of their own at start.
#include <wx/defs.h>

#ifndef __WXGTK__

#include "platform/ToolkitWithoutGl.h"

namespace velto {

ToolkitWithoutGl::ToolkitWithoutGl() = default;
ToolkitWithoutGl::~ToolkitWithoutGl() = default;

} // namespace velto

#endif
