#pragma once
// One print or preview job of the editor's text: the control lays the text out one
// page at a time, and the start of every page is remembered as it is found, so no
// page count is needed up front and no page is laid out twice.
#include <functional>
#include <vector>

#include <wx/dcmemory.h>
#include <wx/prntbase.h>

#include "editor/TextPos.h"

namespace velto {

class CVeltoEdit;

class CVeltoPrintout : public wxPrintout {
public:
    // Paper width with word wrap off: lines are laid out without wrapping and
    // whatever lies beyond the printable edge is cut off by the device.
    static constexpr int kUnwrappedPaperWidth = 0xFFFF; // twips
    // The strip at each edge where the device reports none of its own (GTK and
    // PostScript put logical 0 at the paper's corner): the quarter inch GTK assumes
    // for paper when no printer tells it otherwise.
    static constexpr int kAssumedUnprintableStrip = 360; // twips
    // The page count shown while the last page has not been reached.
    static constexpr int kUnknownPageCount = 9999;

    CVeltoPrintout(CVeltoEdit& edit, bool wordWrap, const wxString& title);

    void OnPreparePrinting() override;
    void OnBeginPrinting() override;
    void OnEndPrinting() override;
    bool HasPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;
    bool OnPrintPage(int page) override;

    // Where the pages known so far start, as working-text positions.
    const std::vector<TextPos>& GetPageStarts() const { return m_aPageFirstChar; }
    // The last page, once the layout has reached the end of the text; 0 before.
    int GetLastPage() const { return m_lastPage; }
    wxRect GetPaperRect() const; // (0, 0, paper width, paper height), twips
    wxRect GetPrintableRect() const; // the paper less the margins, twips

    // Called once when the last page is found (the preview updates its page count).
    void SetLastPageHandler(std::function<void(int lastPage)> handler) { m_onLastPage = std::move(handler); }

    // The job prints through a platform that asks for the page count before the
    // first page (GTK): the pages are then counted, without output, when the job is
    // prepared.
    void SetCountPagesFirst(bool count) { m_countPagesFirst = count; }

protected:
    // Lays out (render false) or prints the page that starts at `first`, up to
    // `last` (-1: the end of the text); returns the first position not printed.
    virtual TextPos FormatPage(bool render, TextPos first, TextPos last);

private:
    struct Margins {
        int left = 0, top = 0, right = 0, bottom = 0;
        bool operator==(const Margins&) const = default;
    };

    void MeasurePaper();
    // Lays out every page before `page` that is not known yet; false when the text
    // ends before it.
    bool OnPrepareDC(int page);
    bool FormatUpToPage(int page);
    void OnPrint(int page, bool render);
    wxRect LogicalFromTwips(const wxRect& twips) const;
    void ScaleDC(wxDC& dc) const;

    CVeltoEdit& m_edit;
    const bool m_bWordWrap;
    bool m_countPagesFirst = false;

    std::vector<TextPos> m_aPageFirstChar;
    wxSize m_sizePrintPaper; // twips
    Margins m_rectPrintMargins; // twips
    int m_lastPage = 0;

    // Print and preview measure the text on this one surface, in screen pixels, so
    // both break the pages at the same places whatever the output's resolution.
    wxBitmap m_measureBitmap;
    wxMemoryDC m_measureDC;

    std::function<void(int)> m_onLastPage;
};

} // namespace velto
