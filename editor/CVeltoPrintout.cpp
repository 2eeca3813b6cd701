#include "editor/CVeltoPrintout.h"

#include <cstdint>
#include <limits>

#include <wx/evtloop.h>
#include <wx/stopwatch.h>
#include <wx/utils.h>

#include "editor/CVeltoEdit.h"

namespace velto {

namespace {

constexpr std::int64_t kTwipsPerInch = 1440;

int twipsFromPixels(int pixels, int ppi) {
    return ppi > 0 ? static_cast<int>(std::int64_t{pixels} * kTwipsPerInch / ppi) : 0;
}

int pixelsFromTwips(int twips, int ppi) { return static_cast<int>(std::int64_t{twips} * ppi / kTwipsPerInch); }

} // namespace

CVeltoPrintout::CVeltoPrintout(CVeltoEdit& edit, bool wordWrap, const wxString& title)
    : wxPrintout(title), m_edit(edit), m_bWordWrap(wordWrap), m_measureBitmap(1, 1) {
    m_measureDC.SelectObject(m_measureBitmap);
}

void CVeltoPrintout::OnPreparePrinting() {
    if (!m_countPagesFirst || IsPreview())
        return;
    OnBeginPrinting();
    FormatUpToPage(std::numeric_limits<int>::max());
}

void CVeltoPrintout::MeasurePaper() {
    int ppiX = 0, ppiY = 0;
    GetPPIPrinter(&ppiX, &ppiY);
    const wxRect paper = GetPaperRectPixels(); // relative to the printable area's corner
    m_sizePrintPaper = wxSize(twipsFromPixels(paper.width, ppiX), twipsFromPixels(paper.height, ppiY));
    int stripX = twipsFromPixels(-paper.x, ppiX);
    int stripY = twipsFromPixels(-paper.y, ppiY);
    if (stripX <= 0 && stripY <= 0)
        stripX = stripY = kAssumedUnprintableStrip;
    // The strips of the left and top edges serve for the right and bottom too.
    m_rectPrintMargins = Margins{stripX, stripY, stripX, stripY};
    if (!m_bWordWrap)
        m_sizePrintPaper.x = kUnwrappedPaperWidth;
}

void CVeltoPrintout::OnBeginPrinting() {
    // The preview begins and ends a job for every page it shows; its pages stay
    // known as long as the paper stays the same.
    const wxSize paper = m_sizePrintPaper;
    const Margins margins = m_rectPrintMargins;
    MeasurePaper();
    if (m_aPageFirstChar.empty() || paper != m_sizePrintPaper || !(margins == m_rectPrintMargins)) {
        m_aPageFirstChar.assign(1, 0);
        m_lastPage = 0;
    }
    m_edit.SetPrintWrapMode(m_bWordWrap ? wxSTC_WRAP_WORD : wxSTC_WRAP_NONE);
    m_edit.SetPrintColourMode(wxSTC_PRINT_COLOURONWHITE);
    m_edit.SetPrintMagnification(0);
    // Scintilla keeps no formatting between two layouts of a page (it drops its
    // measurements at the start and end of each), so there is no cache to free here.
}

void CVeltoPrintout::OnEndPrinting() {
    if (!IsPreview())
        m_aPageFirstChar.clear();
}

bool CVeltoPrintout::HasPage(int page) { return page >= 1 && (m_lastPage == 0 || page <= m_lastPage); }

void CVeltoPrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    *minPage = 1;
    *maxPage = m_lastPage != 0 ? m_lastPage : kUnknownPageCount;
    *pageFrom = 1;
    *pageTo = *maxPage;
}

bool CVeltoPrintout::OnPrintPage(int page) {
    if (!OnPrepareDC(page))
        return false; // beyond the end of the text: nothing more is printed
    OnPrint(page, true);
    return true;
}

bool CVeltoPrintout::OnPrepareDC(int page) {
    if (page > static_cast<int>(m_aPageFirstChar.size()))
        return FormatUpToPage(page);
    return page >= 1;
}

bool CVeltoPrintout::FormatUpToPage(int page) {
    if (m_aPageFirstChar.empty() || (m_lastPage != 0 && page > m_lastPage))
        return false;
    wxBusyCursor wait;
    wxStopWatch sinceRepaint;
    int current = static_cast<int>(m_aPageFirstChar.size());
    while (current < page) {
        const std::size_t known = m_aPageFirstChar.size();
        OnPrint(current, false);
        if (m_aPageFirstChar.size() == known)
            break; // the text ended on this page
        ++current;
        // A long text takes seconds: let the windows repaint now and then, but take
        // no input, which would reach the editor in the middle of the job.
        if (sinceRepaint.Time() > 100) {
            if (wxEventLoopBase* loop = wxEventLoopBase::GetActive())
                loop->YieldFor(wxEVT_CATEGORY_UI);
            sinceRepaint.Start();
        }
    }
    return current >= page;
}

void CVeltoPrintout::OnPrint(int page, bool render) {
    const TextPos first = m_aPageFirstChar[page - 1];
    const TextPos next = FormatPage(render, first, kTextEnd);
    // A page that takes nothing (shorter than one line) would never end the job:
    // it is the last one.
    if (next >= m_edit.GetTextLength() || next <= first) {
        if (m_lastPage == 0) {
            m_lastPage = page;
            if (m_onLastPage)
                m_onLastPage(page);
        }
        return;
    }
    if (page == static_cast<int>(m_aPageFirstChar.size()))
        m_aPageFirstChar.push_back(next);
}

TextPos CVeltoPrintout::FormatPage(bool render, TextPos first, TextPos last) {
    const wxRect paper = LogicalFromTwips(GetPaperRect());
    const wxRect printable = LogicalFromTwips(GetPrintableRect());
    wxDC* dc = GetDC();
    if (!render || !dc)
        return m_edit.FormatRange(false, m_measureDC, m_measureDC, printable, paper, first, last);
    ScaleDC(*dc);
    return m_edit.FormatRange(true, *dc, m_measureDC, printable, paper, first, last);
}

wxRect CVeltoPrintout::GetPaperRect() const { return wxRect(0, 0, m_sizePrintPaper.x, m_sizePrintPaper.y); }

wxRect CVeltoPrintout::GetPrintableRect() const {
    return wxRect(
        wxPoint(m_rectPrintMargins.left, m_rectPrintMargins.top),
        wxPoint(m_sizePrintPaper.x - m_rectPrintMargins.right - 1, m_sizePrintPaper.y - m_rectPrintMargins.bottom - 1));
}

// The layout's logical unit is the screen pixel, the unit in which wx sizes fonts on
// every device.
wxRect CVeltoPrintout::LogicalFromTwips(const wxRect& twips) const {
    int ppiX = 0, ppiY = 0;
    GetPPIScreen(&ppiX, &ppiY);
    const wxPoint topLeft(pixelsFromTwips(twips.x, ppiX), pixelsFromTwips(twips.y, ppiY));
    const wxPoint bottomRight(pixelsFromTwips(twips.x + twips.width, ppiX),
                              pixelsFromTwips(twips.y + twips.height, ppiY));
    return wxRect(topLeft, wxSize(bottomRight.x - topLeft.x, bottomRight.y - topLeft.y));
}

// Logical (0, 0) at the paper's corner, one logical unit a screen pixel on the
// paper; in preview the output is smaller than the page by the zoom, so the same
// layout lands on it scaled down.
void CVeltoPrintout::ScaleDC(wxDC& dc) const {
    int screenX = 0, screenY = 0, printerX = 0, printerY = 0, pageW = 0, pageH = 0, dcW = 0, dcH = 0;
    GetPPIScreen(&screenX, &screenY);
    GetPPIPrinter(&printerX, &printerY);
    GetPageSizePixels(&pageW, &pageH);
    dc.GetSize(&dcW, &dcH);
    if (screenX <= 0 || screenY <= 0 || pageW <= 0 || pageH <= 0)
        return;
    const double toDeviceX = double(dcW) / pageW, toDeviceY = double(dcH) / pageH;
    dc.SetMapMode(wxMM_TEXT);
    dc.SetUserScale(printerX * toDeviceX / screenX, printerY * toDeviceY / screenY);
    const wxRect paper = GetPaperRectPixels();
    dc.SetDeviceOrigin(wxRound(paper.x * toDeviceX), wxRound(paper.y * toDeviceY));
}

} // namespace velto
