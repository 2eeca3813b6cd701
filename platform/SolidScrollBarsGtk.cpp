// wx has no setting of its own for this: a window created with scroll bars is a
// GtkScrolledWindow around its drawing area, and that widget takes the choice.
#include <wx/defs.h>

#ifdef __WXGTK__

#include "platform/SolidScrollBars.h"

#include <gtk/gtk.h>
#include <wx/window.h>

namespace velto {

void UseSolidScrollBars(wxWindow& window) {
    auto* widget = static_cast<GtkWidget*>(window.GetHandle());
    if (widget && GTK_IS_SCROLLED_WINDOW(widget))
        gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(widget), FALSE);
}

} // namespace velto

#endif
