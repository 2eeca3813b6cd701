#include "platform/PrintJob.h"

#include <utility>

#include <wx/defs.h>
#include <wx/print.h>
#include <wx/printdlg.h>

namespace velto {
namespace {

PrintDialogHandler& dialogHandler() {
    static PrintDialogHandler handler;
    return handler;
}

} // namespace

bool RunPrintJob(wxWindow* parent, wxPrintout& printout, wxPrintDialogData& data, bool prompt) {
    if (prompt && dialogHandler()) {
        if (dialogHandler()(PrintDialogKind::kPrint, data.GetPrintData()) != wxID_OK)
            return false;
        prompt = false;
    }
    wxPrinter printer(&data);
    const bool printed = printer.Print(parent, &printout, prompt);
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
