// GTK reads GDK_GL once, while it opens the display.
#include <wx/defs.h>

#ifdef __WXGTK__

#include "platform/ToolkitWithoutGl.h"

#include <cstdlib>

namespace velto {

ToolkitWithoutGl::ToolkitWithoutGl() {
    if (std::getenv("GDK_GL") == nullptr)
        m_set = setenv("GDK_GL", "disable", 0) == 0;
}

ToolkitWithoutGl::~ToolkitWithoutGl() {
    if (m_set)
        unsetenv("GDK_GL");
}

} // namespace velto

#endif
