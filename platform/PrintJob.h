#pragma once
// Running a print job and the printer-setup dialog through the platform. The
// dialogs come to a handler first when one is installed, so tests answer them
// instead of a person.
#include <functional>

class wxPageSetupDialogData;
class wxPrintData;
class wxPrintDialogData;
class wxPrintout;
class wxString;
class wxWindow;

namespace velto {

// Prints `printout`; with `prompt`, after the platform's print dialog. `data` keeps
// what the user chose. False when cancelled or failed.
bool RunPrintJob(wxWindow* parent, wxPrintout& printout, wxPrintDialogData& data, bool prompt);

// The printer-setup dialog over `data`; wxID_OK or wxID_CANCEL.
int RunPageSetupDialog(wxWindow* parent, wxPageSetupDialogData& data);

// Names what the job writes when it prints to a file after the document: GTK's
// "Print to File" then proposes NAME.pdf in the folder it last wrote to, not its
// own "output". The system's own print spooler takes the printout's title.
void NameOutputAfter(wxPrintData& data, const wxString& documentName);

// Whether the platform asks for the number of pages before the first page is
// printed (GTK), rather than printing pages until the printout has no more.
bool PrinterCountsPagesFirst();

enum class PrintDialogKind { kPrint, kPageSetup };
// Fills the print data as a person would in the dialog and returns wxID_OK or
// wxID_CANCEL; on OK the job runs without the platform's dialog.
using PrintDialogHandler = std::function<int(PrintDialogKind kind, wxPrintData& data)>;
PrintDialogHandler SetPrintDialogHandler(PrintDialogHandler handler);

} // namespace velto
