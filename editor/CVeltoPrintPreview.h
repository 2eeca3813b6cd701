#pragma once
// The print preview of the editor's text: its page count is unknown until the
// layout reaches the last page, and right from then on.
#include <wx/print.h>

namespace velto {

class CVeltoPrintout;

class CVeltoPrintPreview : public wxPrintPreview {
public:
    // Takes both printouts: the one shown and the one the preview's Print button uses.
    CVeltoPrintPreview(CVeltoPrintout* preview, CVeltoPrintout* printout, wxPrintDialogData* data);

    int GetMaxPage() const override;

private:
    void OnLastPage(int lastPage);
};

} // namespace velto
