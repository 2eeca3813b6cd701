// The print, preview and printer-setup commands of the running program.
#include <algorithm>

#include <wx/cmndata.h>
#include <wx/print.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#ifdef __WXGTK__
#include <gtk/gtk.h>
#include <wx/gtk/print.h>
#endif

#include "editor/CVeltoPrintout.h"
#include "platform/PrintJob.h"
#include "res/CommandIds.h"
#include "tests/app/AppFixture.h"
#include "tests/fileio/FileChecks.h"

namespace velto::test {
namespace {

using PrintCommandTest = AppFixture;

// A closed preview stays in wxTopLevelWindows until its delayed deletion has run, so a frame that
// is being deleted is passed over. Null means that no preview is open, which the tests use to
// prove that Close worked.
wxPreviewFrame* previewFrame() {
    for (wxWindow* window : wxTopLevelWindows)
        if (auto* preview = wxDynamicCast(window, wxPreviewFrame))
            if (!preview->IsBeingDeleted())
                return preview;
    return nullptr;
}

// Each line ends in CR LF, so the text also has an empty last line: lines(2) is
// "line\r\nline\r\n".
std::string lines(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "line\r\n";
    return text;
}

// Stands in for the user at the print dialogs while it lives, and puts the earlier handler back
// when it goes. The handler it installs holds this object's address, so the object must stay where
// it was made, and nested recorders must end in reverse order.
class PrintDialogRecorder {
public:
    explicit PrintDialogRecorder(int answer, wxPaperSize paper = wxPAPER_NONE) {
        m_previous = SetPrintDialogHandler([this, answer, paper](PrintDialogKind kind, wxPrintData& data) {
            kinds.push_back(kind);
            // With wxPAPER_NONE the print data keeps its paper. With another value the paper is
            // written into the caller's data before the answer is given, as a choice in the dialog
            // would be.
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
    // One entry of kind kPrint means that the dialog came up once and that no page setup came
    // before it.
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
    // The count starts as a placeholder because pages are laid out only as far as they are needed,
    // and 150 lines do not end on page 1.
    EXPECT_EQ(pages->GetMaxPage(), CVeltoPrintout::kUnknownPageCount) << "not known before the last page";
    EXPECT_FALSE(frame()->IsEnabled()) << "the preview keeps the editor out of reach";

    EXPECT_EQ(preview->GetStatusBar()->GetStatusText(), wxString::FromUTF8("1ページ")) << "no count before it is known";

    // The last-page button, before the count is known: the layout runs to the end of
    // the text, and the real last page is shown, counted alike in the toolbar and
    // the status bar.
    wxCommandEvent lastButton(wxEVT_BUTTON, wxID_PREVIEW_LAST);
    // The event goes straight to the control bar's own handlers, so no real click or visible
    // button is needed.
    preview->GetControlBar()->ProcessWindowEvent(lastButton);
    DrainEvents();
    // The preview owns the printout, so this pointer must not be used once the preview is closed.
    auto* printout = static_cast<CVeltoPrintout*>(pages->GetPrintout());
    const int lastPage = printout->GetLastPage();
    // The page count hangs on the font and the paper, so a range is checked here and the exact
    // number is then carried through the checks below.
    EXPECT_GE(lastPage, 2);
    EXPECT_LE(lastPage, 4);
    EXPECT_EQ(pages->GetMaxPage(), lastPage);
    EXPECT_EQ(pages->GetCurrentPage(), lastPage);
    // Draws the page now if that is still due, so that the status text is read for the page being
    // shown.
    pages->UpdatePageRendering();
    EXPECT_EQ(preview->GetStatusBar()->GetStatusText(),
              wxString::Format(wxString::FromUTF8("%dページ (%dページ中)"), lastPage, lastPage));
    // The page field is a text control, whose content is its value, while the count is a label.
    // Both are gathered into one list so that the checks need not know the order of the toolbar's
    // children.
    std::vector<wxString> toolbarTexts;
    for (wxWindow* child : preview->GetControlBar()->GetChildren())
        if (!child->GetLabel().empty() || wxDynamicCast(child, wxTextCtrl))
            toolbarTexts.push_back(wxDynamicCast(child, wxTextCtrl) ? wxDynamicCast(child, wxTextCtrl)->GetValue()
                                                                    : child->GetLabel());
    EXPECT_NE(std::find(toolbarTexts.begin(), toolbarTexts.end(), wxString::Format("%d", lastPage)), toolbarTexts.end())
        << "the page field shows the page shown";
    EXPECT_NE(std::find(toolbarTexts.begin(), toolbarTexts.end(), wxString::Format("/ %d", lastPage)),
              toolbarTexts.end())
        << "the toolbar's count";
    wxCommandEvent previous(wxEVT_BUTTON, wxID_PREVIEW_PREVIOUS);
    preview->GetControlBar()->ProcessWindowEvent(previous);
    EXPECT_EQ(pages->GetCurrentPage(), lastPage - 1);
    // With at most 4 pages, 9 is past the end, and the request is brought back to the last page
    // instead of being ignored.
    pages->SetCurrentPage(9); // past the end, as the page field may ask
    EXPECT_EQ(pages->GetCurrentPage(), lastPage);
    const int last = lastPage;
    EXPECT_FALSE(printout->HasPage(last + 1));
    EXPECT_EQ(printout->GetPageStarts().size(), static_cast<std::size_t>(last)) << "kept while the preview is open";

    preview->Close();
    // Close only asks for the frame's deletion. The events must run before the preview is gone and
    // the editor can be used again.
    DrainEvents();
    EXPECT_FALSE(previewFrame());
    EXPECT_TRUE(frame()->IsEnabled());
}

#ifdef __WXGTK__
// GTK's "Print to File" proposes the document's name, in the folder it last wrote to.
TEST_F(PrintCommandTest, PrintingToAFileProposesTheDocumentsName) {
    const auto memo = dir.file("memo.txt");
    WriteFileBytes(memo, "abc\r\n");
    Start(memo.string());
    std::string baseName, folder, uri;
    auto* native = dynamic_cast<wxGtkPrintNativeData*>(
        app().GetDocManager()->GetPageSetupDialogData().GetPrintData().GetNativeData());
    ASSERT_TRUE(native);
    // An earlier output is planted: from /tmp/old/other.pdf the folder /tmp/old must survive,
    // while the name must come from memo.txt, without its extension.
    gtk_print_settings_set(native->GetPrintConfig(), GTK_PRINT_SETTINGS_OUTPUT_URI, "file:///tmp/old/other.pdf");
    const PrintDialogHandler previous = SetPrintDialogHandler([&](PrintDialogKind, wxPrintData& data) {
        GtkPrintSettings* settings = dynamic_cast<wxGtkPrintNativeData*>(data.GetNativeData())->GetPrintConfig();
        const auto text = [settings](const char* key) {
            // GTK returns null for a key that is not set, and a std::string must not be built from
            // null. An unset key and an empty one therefore look alike in the checks.
            const gchar* value = gtk_print_settings_get(settings, key);
            return std::string(value ? value : "");
        };
        baseName = text(GTK_PRINT_SETTINGS_OUTPUT_BASENAME);
        folder = text(GTK_PRINT_SETTINGS_OUTPUT_DIR);
        uri = text(GTK_PRINT_SETTINGS_OUTPUT_URI);
        return int(wxID_CANCEL);
    });
    Command(wxID_PRINT);
    // The handler refers to this test's local variables, so it must be replaced before they go out
    // of scope.
    SetPrintDialogHandler(previous);
    EXPECT_EQ(baseName, "memo");
    EXPECT_EQ(folder, "/tmp/old");
    EXPECT_EQ(uri, "") << "the last file's own name is not proposed again";
}
#endif

TEST_F(PrintCommandTest, PrinterSetupChoosesThePaperOfTheNextPreview) {
    Start();
    edit()->SetText(lines(3));
    Command(ID_WORD_WRAP); // on: lines wrap at the paper's width
    ASSERT_TRUE(UpdateRule(wxID_PRINT_SETUP).first);
    {
        // The recorder lives only for the setup command, so its answer and its paper cannot reach
        // the preview that follows.
        PrintDialogRecorder dialogs(wxID_OK, wxPAPER_A5);
        Command(wxID_PRINT_SETUP);
        EXPECT_EQ(dialogs.kinds, std::vector<PrintDialogKind>{PrintDialogKind::kPageSetup});
    }
    // The choice is kept in the document manager's page setup data, outside any one document or
    // preview.
    EXPECT_EQ(app().GetDocManager()->GetPageSetupDialogData().GetPrintData().GetPaperId(), wxPAPER_A5);
    Command(wxID_PREVIEW);
    wxPreviewFrame* preview = previewFrame();
    ASSERT_TRUE(preview);
    const auto* printout = static_cast<CVeltoPrintout*>(preview->GetControlBar()->GetPrintPreview()->GetPrintout());
    // A5, 148 by 210 mm, in twips, within the rounding of the paper table to whole points.
    EXPECT_NEAR(printout->GetPaperRect().width, 8391, 16);
    // 210 mm / 25.4 * 1440 gives 11906 twips. A point is 20 twips, so rounding to whole points
    // moves a side by at most 10, within the 16 allowed.
    EXPECT_NEAR(printout->GetPaperRect().height, 11906, 16);
    EXPECT_EQ(printout->GetLastPage(), 1);
    preview->Close();
    DrainEvents();
}

} // namespace
} // namespace velto::test
