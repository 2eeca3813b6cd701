#pragma once
// Print jobs on fixed paper, driven as the platform's print loop drives them, so
// the figures depend on no printer.
#include <cstddef>
#include <string>
#include <vector>

#include <wx/gdicmn.h>

#include "editor/CVeltoPrintout.h"

class wxDC;

namespace velto::test {

// A printout that records every page it lays out (render false) or prints.
class RecordingPrintout : public CVeltoPrintout {
public:
    using CVeltoPrintout::CVeltoPrintout;

    struct Layout {
        bool render;
        TextPos first;
        TextPos next;
    };
    std::vector<Layout> layouts;
    bool preview = false; // the job is the preview's

    bool IsPreview() const override { return preview; }

    // The page starts the job found, in page order.
    std::vector<TextPos> Starts() const;

protected:
    TextPos FormatPage(bool render, TextPos first, TextPos last) override;
};

// Paper in printer pixels: its size and the unprintable strip at each edge.
struct Paper {
    int ppi;
    wxSize size;
    int strip;
    wxSize PrintableSize() const { return wxSize(size.x - 2 * strip, size.y - 2 * strip); }
};
// 8.25 by 11.667 inches with a quarter-inch strip, at 144 and at 600 pixels an inch.
inline const Paper kPaper144{144, {1188, 1680}, 36};
inline const Paper kPaper600{600, {4950, 7000}, 150};

// Runs pages from..to while the printout has them, on `dc` (which may be smaller
// than the paper, as the preview's is); returns the pages printed.
std::vector<int> RunJob(CVeltoPrintout& printout, wxDC& dc, int from, int to, const Paper& paper = kPaper144);
// The same on a memory DC the size of the printable area.
std::vector<int> RunJob(CVeltoPrintout& printout, int from, int to, const Paper& paper = kPaper144);

// `count` lines of the working text "0001行" ... each ended by CR LF (8 bytes a line).
std::string NumberedLines(int count, bool finalBreak = true);
constexpr TextPos kNumberedLineBytes = 8;

} // namespace velto::test
