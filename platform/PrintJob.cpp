/*
 * Runs print jobs and the page setup through wx, or lets an installed handler answer in place of
 * the dialogs. Settings live in the caller's data objects: a handler changes them directly, while
 * the wx dialogs work on a copy that is taken back only on success.
 */
#include "platform/PrintJob.h"

#include <utility>

#include <wx/defs.h>
#include <wx/filename.h>
#include <wx/print.h>
#include <wx/printdlg.h>
#ifdef __WXGTK__
#include <gtk/gtk.h>
#include <wx/gtk/print.h>
#endif

namespace velto {
namespace {

PrintDialogHandler& dialogHandler() {
    static PrintDialogHandler handler;
    return handler;
}

} // namespace

bool RunPrintJob(wxWindow* parent, wxPrintout& printout, wxPrintDialogData& data, bool prompt) {
    if (prompt && dialogHandler()) {
        // The handler is asked only when a prompt was wanted; a job without one prints straight
        // away.
        if (dialogHandler()(PrintDialogKind::kPrint, data.GetPrintData()) != wxID_OK)
            return false;
        prompt = false;
    }
    wxPrinter printer(&data);
    const bool printed = printer.Print(parent, &printout, prompt);
    // wxPrinter holds its own copy of the data, so after a cancelled or failed job the caller's
    // settings stay as they were.
    if (printed)
        data = printer.GetPrintDialogData();
    return printed;
}

int RunPageSetupDialog(wxWindow* parent, wxPageSetupDialogData& data) {
    if (dialogHandler())
        return dialogHandler()(PrintDialogKind::kPageSetup, data.GetPrintData());
    wxPageSetupDialog dialog(parent, &data);
    const int result = dialog.ShowModal();
    if (result == wxID_OK)
        data = dialog.GetPageSetupDialogData();
    return result;
}

void NameOutputAfter(wxPrintData& data, const wxString& documentName) {
#ifdef __WXGTK__
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData());
    // Null when the native data is not GTK's or has no settings yet; the name is then left alone.
    GtkPrintSettings* settings = native ? native->GetPrintConfig() : nullptr;
    if (!settings)
        return;
    // A file written before is named by its whole address, which would be proposed
    // again: only its folder stays.
    if (const gchar* uri = gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI)) {
        // Null for an address that is no local file; the address is still dropped below, without
        // setting a folder.
        if (gchar* file = g_filename_from_uri(uri, nullptr, nullptr)) {
            gchar* folder = g_path_get_dirname(file);
            gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_DIR, folder);
            g_free(folder);
            g_free(file);
        }
        // Comes last because uri points into the settings and is gone after this.
        gtk_print_settings_unset(settings, GTK_PRINT_SETTINGS_OUTPUT_URI);
    }
    // Folder and extension go: "/a/notes.txt" gives "notes". An empty name passes null, which
    // removes the entry.
    const wxString baseName = wxFileName(documentName).GetName();
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_BASENAME,
                           baseName.empty() ? nullptr : baseName.utf8_str().data());
#else
    (void)data;
    (void)documentName;
#endif
}

bool PrinterCountsPagesFirst() {
#ifdef __WXGTK__
    return true;
#else
    return false;
#endif
}

PrintDialogHandler SetPrintDialogHandler(PrintDialogHandler handler) {
    std::swap(handler, dialogHandler());
    return handler;
}

} // namespace velto
