#include "editor/CVeltoPrintPreview.h"

#include "editor/CVeltoPrintout.h"

namespace velto {

CVeltoPrintPreview::CVeltoPrintPreview(CVeltoPrintout* preview, CVeltoPrintout* printout, wxPrintDialogData* data)
    : wxPrintPreview(preview, printout, data) {
    preview->SetLastPageHandler([this](int lastPage) { OnLastPage(lastPage); });
}

int CVeltoPrintPreview::GetMaxPage() const {
    const auto* printout = static_cast<const CVeltoPrintout*>(GetPrintout());
    return printout && printout->GetLastPage() != 0 ? printout->GetLastPage() : wxPrintPreview::GetMaxPage();
}

void CVeltoPrintPreview::OnLastPage(int lastPage) {
    if (auto* frame = wxDynamicCast(GetFrame(), wxPreviewFrame))
        if (wxPreviewControlBar* bar = frame->GetControlBar())
            bar->SetPageInfo(GetMinPage(), lastPage);
}

} // namespace velto
