/*
 * Runs a printout through a whole job without a printer and makes text for it to print. RunJob
 * sets resolutions, page size, paper rectangle and DC, and only then calls the printout's hooks in
 * the print loop's order. During the job RecordingPrintout notes what FormatPage is given and
 * returns, and Starts works from those notes afterwards.
 */
#include "tests/editor/PrintTestSupport.h"

#include <algorithm>
#include <cstdio>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/gdicmn.h>

#include "bridge/SjisBridge.h"

namespace velto::test {

// A start counts only when it lies beyond the last one kept, so pages laid out again add nothing:
// starts 0, 400, 0, 400 give 0, 400.
std::vector<TextPos> RecordingPrintout::Starts() const {
    std::vector<TextPos> starts;
    for (const Layout& layout : layouts)
        if (starts.empty() || layout.first > starts.back())
            starts.push_back(layout.first);
    return starts;
}

TextPos RecordingPrintout::FormatPage(bool render, TextPos first, TextPos last) {
    const TextPos next = CVeltoPrintout::FormatPage(render, first, last);
    layouts.push_back({render, first, next});
    return next;
}

std::vector<int> RunJob(CVeltoPrintout& printout, wxDC& dc, int from, int to, const Paper& paper) {
    const wxSize screen = wxGetDisplayPPI();
    printout.SetPPIScreen(screen.x, screen.y);
    printout.SetPPIPrinter(paper.ppi, paper.ppi);
    printout.SetPageSizePixels(paper.PrintableSize().x, paper.PrintableSize().y);
    // The origin is the corner of the printable area, so the paper itself begins at minus the
    // strip, (-36, -36) for kPaper144.
    printout.SetPaperRectPixels(wxRect(-paper.strip, -paper.strip, paper.size.x, paper.size.y));
    printout.SetDC(&dc);
    printout.OnPreparePrinting();
    printout.OnBeginPrinting();
    std::vector<int> printed;
    if (printout.OnBeginDocument(from, to)) {
        for (int page = from; page <= to && printout.HasPage(page); ++page) {
            if (!printout.OnPrintPage(page))
                break;
            printed.push_back(page);
        }
        printout.OnEndDocument();
    }
    printout.OnEndPrinting();
    printout.SetDC(nullptr);
    return printed;
}

std::vector<int> RunJob(CVeltoPrintout& printout, int from, int to, const Paper& paper) {
    // At most 144 pixels an inch: a finer paper lands scaled down, as in the preview.
    const wxSize size = paper.PrintableSize() * std::min(144, paper.ppi) / paper.ppi;
    // Both papers give 1116 by 1608 pixels; for kPaper600 that is 4650 * 144 / 600 by 6700 * 144 /
    // 600.
    wxBitmap page(size);
    wxMemoryDC dc(page);
    return RunJob(printout, dc, from, to, paper);
}

std::string NumberedLines(int count, bool finalBreak) {
    std::string text;
    for (int line = 1; line <= count; ++line) {
        char number[8];
        std::snprintf(number, sizeof number, "%04d", line % 10000);
        text += number + Utf8ToSjis("行");
        if (finalBreak || line < count)
            text += "\r\n";
    }
    return text;
}

} // namespace velto::test
