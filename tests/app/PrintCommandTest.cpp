// The print, preview and printer-setup commands of the running program.
#include <wx/cmndata.h>
#include <wx/print.h>

#include "editor/CVeltoPrintout.h"
#include "platform/PrintJob.h"
#include "res/CommandIds.h"
#include "tests/app/AppFixture.h"

namespace velto::test {
namespace {

using PrintCommandTest = AppFixture;

wxPreviewFrame* previewFrame() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* preview = wxDynamicCast(window, wxPreviewFrame))
            if (!preview->IsBeingDeleted())
                return preview;
    return nullptr;
}

std::string lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "line\r\n";
    return text;
}

class PrintDialogRecorder {
public:
    explicit PrintDialogRecorder(int answer, wxPaperSize paper = wxPAPER_NONE) {
        m_previous = SetPrintDialogHandler([this, answer, paper](PrintDialogKind kind, wxPrintData& data) {
            kinds.push_back(kind);
            if (paper != wxPAPER_NONE)
                data.SetPaperId(paper);
            return answer;
        });
    }
    ~PrintDialogRecorder() { SetPrintDialogHandler(m_previous); }
    std::vector<PrintDialogKind> kinds;

private:
    PrintDialogHandler m_previous;
};

TEST_F(PrintCommandTest, PrintAsksThroughThePrintDialogAndCancelPrintsNothing) {
    Start();
    edit()->SetText(lines(10));
    ASSERT_TRUE(UpdateRule(wxID_PRINT).first);
    PrintDialogRecorder dialogs(wxID_CANCEL);
    Command(wxID_PRINT);
    EXPECT_EQ(dialogs.kinds, std::vector<PrintDialogKind>{PrintDialogKind::kPrint});
    EXPECT_EQ(edit()->GetText(), lines(10));
}

TEST_F(PrintCommandTest, PreviewCountsThePagesOnceItReachesTheLast) {
    Start();
    edit()->SetText(lines(150)); // about three pages of A4
    ASSERT_TRUE(UpdateRule(wxID_PREVIEW).first);
    Command(wxID_PREVIEW);
    wxPreviewFrame* preview = previewFrame();
    ASSERT_TRUE(preview);
    wxPrintPreviewBase* pages = preview->GetControlBar()->GetPrintPreview();
    EXPECT_EQ(pages->GetCurrentPage(), 1);
    EXPECT_EQ(pages->GetMaxPage(), CVeltoPrintout::kUnknownPageCount) << "not known before the last page";
    EXPECT_FALSE(frame()->IsEnabled()) << "the preview keeps the editor out of reach";

    pages->SetCurrentPage(9); // past the end: the layout runs into the last page
    pages->UpdatePageRendering();
    auto* printout = static_cast<CVeltoPrintout*>(pages->GetPrintout());
    const int last = printout->GetLastPage();
    EXPECT_GE(last, 2);
    EXPECT_LE(last, 4);
    EXPECT_EQ(pages->GetMaxPage(), last);
    EXPECT_FALSE(printout->HasPage(last + 1));
    EXPECT_EQ(printout->GetPageStarts().size(), static_cast<std::size_t>(last)) << "kept while the preview is open";

    preview->Close();
    DrainEvents();
    EXPECT_FALSE(previewFrame());
    EXPECT_TRUE(frame()->IsEnabled());
}

TEST_F(PrintCommandTest, PrinterSetupChoosesThePaperOfTheNextPreview) {
    Start();
    edit()->SetText(lines(3));
    Command(ID_WORD_WRAP); // on: lines wrap at the paper's width
    ASSERT_TRUE(UpdateRule(wxID_PRINT_SETUP).first);
    {
        PrintDialogRecorder dialogs(wxID_OK, wxPAPER_A5);
        Command(wxID_PRINT_SETUP);
        EXPECT_EQ(dialogs.kinds, std::vector<PrintDialogKind>{PrintDialogKind::kPageSetup});
    }
    EXPECT_EQ(app().GetDocManager()->GetPageSetupDialogData().GetPrintData().GetPaperId(), wxPAPER_A5);
    Command(wxID_PREVIEW);
    wxPreviewFrame* preview = previewFrame();
    ASSERT_TRUE(preview);
    const auto* printout = static_cast<CVeltoPrintout*>(preview->GetControlBar()->GetPrintPreview()->GetPrintout());
    // A5, 148 by 210 mm, in twips, within the rounding of the paper table to whole points.
    EXPECT_NEAR(printout->GetPaperRect().width, 8391, 16);
    EXPECT_NEAR(printout->GetPaperRect().height, 11906, 16);
    EXPECT_EQ(printout->GetLastPage(), 1);
    preview->Close();
    DrainEvents();
}

} // namespace
} // namespace velto::test
