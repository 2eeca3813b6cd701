#pragma once
// The print preview of the editor's text: its page count is unknown until the
// layout reaches the last page, and right from then on, in the preview's toolbar
// and its status bar alike.
#include <wx/print.h>

namespace velto {

class CVeltoPrintout;

class CVeltoPrintPreview : public wxPrintPreview {
public:
    // Takes both printouts: the one shown and the one the preview's Print button uses.
    CVeltoPrintPreview(CVeltoPrintout* preview, CVeltoPrintout* printout, wxPrintDialogData* data);

    int GetMaxPage() const override;
    // A page past the pages known so far is laid out to first; past the end of the
    // text the last page is shown instead (the last-page button asks for the
    // placeholder count before the end is known).
    bool SetCurrentPage(int page) override;
    bool UpdatePageRendering() override;

private:
    CVeltoPrintout* Printout() const;
    void SyncControlBarLater();
    void ShowPageStatus();
};

} // namespace velto
