#pragma once
// Starts the whole application in-process, as its start-up does, with a temporary
// settings file and real files in a temporary folder.
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "app/CMainFrame.h"
#include "app/CVeltoApp.h"
#include "document/CVeltoDoc.h"
#include "document/CVeltoDocManager.h"
#include "document/CVeltoFileDlg.h"
#include "editor/CVeltoEdit.h"
#include "editor/CVeltoView.h"
#include "tests/support/GuiTestSupport.h"

namespace velto::test {

// Answers every file dialog with `answer`, which sees the dialog as the program
// prepared it and makes the choices a person would; counts the dialogs shown.
class FileDialogAnswer {
public:
    explicit FileDialogAnswer(std::function<int(CVeltoFileDlg&)> answer);
    ~FileDialogAnswer();
    int shown = 0;

private:
    DialogHandler m_previous;
};

class AppFixture : public testing::Test {
protected:
    void TearDown() override;

    CVeltoApp& app() { return wxGetApp(); }
    // Starts the program, optionally with a file named on the command line.
    void Start(const std::string& file = std::string());
    // Ends the program as its exit does, with nothing left to ask about; Start may follow.
    void Stop();
    CVeltoDoc* doc();
    CVeltoEdit* edit();
    CVeltoView* view();
    CMainFrame* frame() { return app().GetMainFrame(); }

    // Opens a file as the File menu does, after start-up.
    bool Open(const std::string& path);
    // The working text in the control.
    std::string Text() { return edit()->GetText(); }
    // Sends a menu command to the frame as a click on the item would.
    void Command(int id);
    // Save As through the file dialog, answered with `path` and `format` (the Mac
    // format with its box ticked).
    void SaveAs(const std::filesystem::path& path, TextFormat format);
    // Runs the update rule of a command; returns (enabled, checked).
    std::pair<bool, bool> UpdateRule(int id);

    void SetSetting(const IntSetting& setting, int value);

    TempDir dir;
};

} // namespace velto::test
