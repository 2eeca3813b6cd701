#include "editor/CVeltoPrintPreview.h"

#include <wx/intl.h>
#include <wx/textctrl.h>

#include "editor/CVeltoPrintout.h"

namespace velto {

CVeltoPrintPreview::CVeltoPrintPreview(CVeltoPrintout* preview, CVeltoPrintout* printout, wxPrintDialogData* data)
    : wxPrintPreview(preview, printout, data) {
    preview->SetLastPageHandler([this](int) { SyncControlBarLater(); });
}

CVeltoPrintout* CVeltoPrintPreview::Printout() const { return static_cast<CVeltoPrintout*>(GetPrintout()); }

int CVeltoPrintPreview::GetMaxPage() const {
    const CVeltoPrintout* printout = Printout();
    return printout && printout->GetLastPage() != 0 ? printout->GetLastPage() : wxPrintPreview::GetMaxPage();
}

bool CVeltoPrintPreview::SetCurrentPage(int page) {
    CVeltoPrintout* printout = Printout();
    const int shown = printout ? printout->LayOutUpToPage(page) : page;
    if (shown != page)
        SyncControlBarLater(); // the toolbar writes the page it asked for into its field after this call
    return wxPrintPreview::SetCurrentPage(shown);
}

bool CVeltoPrintPreview::UpdatePageRendering() {
    const bool rendered = wxPrintPreview::UpdatePageRendering();
    // The toolkit writes the count it was given before the layout began.
    if (rendered)
        ShowPageStatus();
    return rendered;
}

void CVeltoPrintPreview::ShowPageStatus() {
    wxFrame* frame = GetFrame();
    const CVeltoPrintout* printout = Printout();
    if (!frame || !frame->GetStatusBar() || !printout)
        return;
    const int page = GetCurrentPage();
    frame->SetStatusText(printout->GetLastPage() != 0 ? wxString::Format(_("Page %d of %d"), page, GetMaxPage())
                                                      : wxString::Format(_("Page %d"), page));
}

// The toolbar is brought up to date once the call that laid the pages out has
// returned: its page field refuses, by an assertion, a page outside the count it
// was given, and the toolbar writes its own page into it after the call.
void CVeltoPrintPreview::SyncControlBarLater() {
    if (auto* frame = wxDynamicCast(GetFrame(), wxPreviewFrame))
        frame->CallAfter([this, frame] {
            wxPreviewControlBar* bar = frame->GetControlBar();
            if (!bar)
                return;
            bar->SetPageInfo(GetMinPage(), GetMaxPage()); // which shows the first page in the field
            if (auto* field = wxDynamicCast(bar->FindWindow(wxID_PREVIEW_GOTO), wxTextCtrl))
                field->ChangeValue(wxString::Format("%d", GetCurrentPage()));
        });
}

} // namespace velto
