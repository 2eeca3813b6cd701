// GTK: the file chooser sizes itself as its window is mapped, so the fitted size is
// given right then, before the window manager shows it.
#include "platform/DialogSize.h"

#include <gtk/gtk.h>

#include <wx/dialog.h>

#include "platform/WindowPlacement.h"

namespace velto {
namespace {

void fitOnMap(GtkWidget* widget, gpointer) {
    GtkWindow* window = GTK_WINDOW(widget);
    GdkDisplay* display = gtk_widget_get_display(widget);
    GtkWindow* parent = gtk_window_get_transient_for(window);
    GdkWindow* placedBy = parent ? gtk_widget_get_window(GTK_WIDGET(parent)) : gtk_widget_get_window(widget);
    GdkMonitor* monitor =
        placedBy ? gdk_display_get_monitor_at_window(display, placedBy) : gdk_display_get_primary_monitor(display);
    if (!monitor)
        return;
    GdkRectangle area;
    gdk_monitor_get_workarea(monitor, &area);
    int width = 0, height = 0;
    gtk_window_get_size(window, &width, &height);
    // The chooser's row of extra controls shows whole only at the natural width: below
    // it, the toolkit cuts the last label short.
    GtkRequisition least, whole;
    gtk_widget_get_preferred_size(widget, &least, &whole);
    const DialogSize fitted = FitDialogToArea({width, height}, {least.width, least.height},
                                              {area.x, area.y, area.width, area.height}, {whole.width, whole.height});
    if (fitted.width != width || fitted.height != height)
        gtk_window_resize(window, fitted.width, fitted.height);
}

} // namespace

void FitToScreenWhenShown(wxDialog& dialog) {
    if (GtkWidget* widget = dialog.GetHandle())
        g_signal_connect(widget, "map", G_CALLBACK(fitOnMap), nullptr);
}

} // namespace velto
