// How the text is cut into pages: on fixed paper, driven as the print loop and the
// preview drive a printout.
#include <wx/bitmap.h>
#include <wx/dcmemory.h>

#include "bridge/SjisBridge.h"
#include "editor/CVeltoEdit.h"
#include "tests/editor/EditFixture.h"
#include "tests/editor/PrintTestSupport.h"

namespace velto::test {
namespace {

// Checks where pages begin and end by running a RecordingPrintout through RunJob and reading back
// the pages printed and the layouts recorded. Each layout tells whether it was rendered, where it
// started and where the next page starts. The tests first measure how many numbered lines fit on a
// page, then build texts that end just at, before or after a page boundary. This way the expected
// positions follow from the measured count and not from the metrics of a particular font.
class PaginationTest : public EditFixture {
protected:
    // The base set-up has to run first, because MakeEdit and m_frame belong to that fixture.
    void SetUp() override {
        EditFixture::SetUp();
        m_edit = MakeEdit();
        m_frame->SetClientSize(600, 400);
    }

    // How many numbered lines fill a page of kPaper144, as the layout finds it.
    int LinesPerPage() {
        // This replaces the edit's text, so a test must call LinesPerPage before it sets its own.
        // The 400 lines have to overfill one page, or the result would be the length of the text
        // instead of the page's capacity.
        m_edit->SetText(NumberedLines(400));
        RecordingPrintout probe(*m_edit, true, "probe");
        RunJob(probe, 1, 1);
        // The next page's start is a byte position; divided by the fixed length of a numbered line
        // it gives the count of lines on page 1.
        return static_cast<int>(probe.layouts.at(0).next / kNumberedLineBytes);
    }

    CVeltoEdit* m_edit = nullptr;
};

TEST_F(PaginationTest, PaperAndMarginsComeFromThePrintersPage) {
    m_edit->SetText("a");
    for (bool wrap : {true, false}) {
        SCOPED_TRACE(wrap);
        RecordingPrintout printout(*m_edit, wrap, "t");
        RunJob(printout, 1, 1);
        // 1188 x 1680 pixels at 144 an inch, a 36-pixel strip: ten twips a pixel.
        EXPECT_EQ(printout.GetPaperRect(), wxRect(0, 0, wrap ? 11880 : 65535, 16800));
        // The strip is 360 twips on each side, so both dimensions lose 720: wrapped, 11160 by
        // 16080 remain. With wrap off the width is 65535 whatever the paper, which keeps long
        // lines in one row.
        EXPECT_EQ(printout.GetPrintableRect(), wxRect(360, 360, (wrap ? 11880 : 65535) - 720, 16800 - 720));
    }
}

TEST_F(PaginationTest, AnEmptyTextIsOnePage) {
    m_edit->SetText("");
    RecordingPrintout printout(*m_edit, true, "t");
    // Page 1 is printed even though its layout ends where it began, at position 0.
    EXPECT_EQ(RunJob(printout, 1, CVeltoPrintout::kUnknownPageCount), std::vector<int>{1});
    EXPECT_EQ(printout.GetLastPage(), 1);
    ASSERT_EQ(printout.layouts.size(), 1u);
    EXPECT_EQ(printout.layouts[0].next, 0);
}

TEST_F(PaginationTest, TheLastPageIsWhereTheTextEnds) {
    const int perPage = LinesPerPage();
    ASSERT_GT(perPage, 20) << "a quarter-inch strip on 11.667 inches leaves room for many lines";
    // The line counts sit on and beside page boundaries. With 70 lines a page, 140 lines fill two
    // pages, 141 need a third, and 209 leave one row free on page 3.
    const struct {
        int lines;
        bool finalBreak;
        int pages;
    } cases[] = {
        {1, true, 1},
        {perPage, false, 1},
        {perPage, true, 1}, // ends exactly at the bottom of page 1: the break opens no page 2
        {2 * perPage, true, 2},
        {2 * perPage + 1, false, 3},
        {3 * perPage - 1, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lines << " lines, final break " << c.finalBreak);
        m_edit->SetText(NumberedLines(c.lines, c.finalBreak));
        RecordingPrintout printout(*m_edit, true, "t");
        std::vector<int> all(c.pages);
        for (int page = 1; page <= c.pages; ++page)
            all[page - 1] = page;
        EXPECT_EQ(RunJob(printout, 1, CVeltoPrintout::kUnknownPageCount), all);
        EXPECT_EQ(printout.GetLastPage(), c.pages);
        // Every page starts where the one before stopped, on a line's start.
        const std::vector<TextPos> starts = printout.Starts();
        ASSERT_EQ(starts.size(), static_cast<std::size_t>(c.pages));
        // The index counts from 0, so starts[1] is page 2, which begins after perPage whole lines.
        for (int page = 1; page < c.pages; ++page)
            EXPECT_EQ(starts[page], page * perPage * kNumberedLineBytes);
    }
}

TEST_F(PaginationTest, PagesThreeToFiveLayOutOneAndTwoWithoutOutputFirst) {
    const int perPage = LinesPerPage();
    m_edit->SetText(NumberedLines(6 * perPage));
    RecordingPrintout printout(*m_edit, true, "t");
    // Where page 3 starts is known only once pages 1 and 2 have been laid out, so five layouts are
    // recorded for three printed pages.
    EXPECT_EQ(RunJob(printout, 3, 5), (std::vector<int>{3, 4, 5}));
    const TextPos page = perPage * kNumberedLineBytes;
    ASSERT_EQ(printout.layouts.size(), 5u);
    const RecordingPrintout::Layout expected[] = {
        {false, 0, page},           {false, page, 2 * page},    {true, 2 * page, 3 * page},
        {true, 3 * page, 4 * page}, {true, 4 * page, 5 * page},
    };
    for (std::size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(printout.layouts[i].render, expected[i].render);
        EXPECT_EQ(printout.layouts[i].first, expected[i].first);
        EXPECT_EQ(printout.layouts[i].next, expected[i].next);
    }
    // 0 stands for an end not yet found, since the job stops at page 5 of six.
    EXPECT_EQ(printout.GetLastPage(), 0) << "page 6 was never reached";
}

TEST_F(PaginationTest, APagePastTheEndPrintsNothing) {
    const int perPage = LinesPerPage();
    m_edit->SetText(NumberedLines(2 * perPage));
    RecordingPrintout printout(*m_edit, true, "t");
    // The search for page 4 meets the end of the text on page 2, so the last page becomes known
    // although nothing is rendered.
    EXPECT_TRUE(RunJob(printout, 4, 6).empty());
    EXPECT_EQ(printout.GetLastPage(), 2);
    for (const auto& layout : printout.layouts)
        EXPECT_FALSE(layout.render) << "page starting at " << layout.first;
}

TEST_F(PaginationTest, WithWordWrapOffALongLineStaysOneLine) {
    const int perPage = LinesPerPage();
    // A line far wider than the paper, then enough short lines to fill the page.
    std::string longLine;
    for (int i = 0; i < 300; ++i)
        longLine += Utf8ToSjis("長");
    // The long line and perPage - 1 short ones fill exactly one page when nothing wraps. A single
    // extra row from wrapping is enough to push text onto page 2.
    const std::string text = longLine + "\r\n" + NumberedLines(perPage - 1, false);
    m_edit->SetText(text);
    for (bool wrap : {false, true}) {
        SCOPED_TRACE(wrap);
        RecordingPrintout printout(*m_edit, wrap, "t");
        RunJob(printout, 1, CVeltoPrintout::kUnknownPageCount);
        EXPECT_EQ(printout.GetLastPage(), wrap ? 2 : 1);
        const bool firstPageHoldsAll = printout.layouts.at(0).next == static_cast<TextPos>(text.size());
        EXPECT_EQ(firstPageHoldsAll, !wrap);
    }
}

TEST_F(PaginationTest, PreviewAndPrinterBreakThePagesAlike) {
    // A text with wrapped lines, so that line widths matter as well as heights.
    std::string text;
    // The prefix of 0 to 6 narrow letters shifts the text, so that rows do not all wrap at the
    // same character.
    for (int line = 0; line < 150; ++line)
        text += Utf8ToSjis(std::string(line % 7, 'x') +
                           "吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。"
                           "何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは記憶している。") +
                "\r\n";
    m_edit->SetText(text);
    RecordingPrintout atPrinter(*m_edit, true, "printer");
    RunJob(atPrinter, 1, CVeltoPrintout::kUnknownPageCount, kPaper144);
    RecordingPrintout inPreview(*m_edit, true, "preview");
    RunJob(inPreview, 1, CVeltoPrintout::kUnknownPageCount, kPaper600); // drawn at a quarter of its pixels
    EXPECT_GT(atPrinter.GetLastPage(), 2);
    EXPECT_EQ(inPreview.GetLastPage(), atPrinter.GetLastPage());
    // The starts are compared as well as the count, since equal counts could hide a break that
    // moved by a line.
    EXPECT_EQ(inPreview.Starts(), atPrinter.Starts());
}

TEST_F(PaginationTest, ThePreviewKeepsItsPagesAcrossTheJobsItRuns) {
    const int perPage = LinesPerPage();
    m_edit->SetText(NumberedLines(4 * perPage));
    RecordingPrintout printout(*m_edit, true, "t");
    printout.preview = true;
    int found = 0;
    // The handler writes to found by reference, so found has to live as long as jobs run on this
    // printout.
    printout.SetLastPageHandler([&](int last) { found = last; });
    // The preview begins and ends a job for every page it shows.
    RunJob(printout, 3, 3);
    RunJob(printout, 1, 1);
    // Page 4 starts where page 3 stopped, a position kept from the first job although page 1 was
    // shown in between.
    RunJob(printout, 4, 4);
    EXPECT_EQ(found, 4);
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    EXPECT_EQ(maxPage, 4);
    std::size_t layouts = 0;
    for (const auto& layout : printout.layouts)
        layouts += !layout.render;
    EXPECT_EQ(layouts, 2u) << "pages 1 and 2 laid out once, before page 3; page 4 follows from page 3";
}

} // namespace
} // namespace velto::test
