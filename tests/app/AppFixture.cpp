/*
 * Runs the real application inside a test program and plays the part of its user. Start
 * initialises it on the test's settings file and Stop ends it, so one test can go through several
 * runs; TearDown ends the last one and clears the settings. In between, commands and update rules
 * reach the main frame as events, and file dialogs are answered by a handler installed for the
 * lifetime of a FileDialogAnswer. The document, view and edit control are looked up afresh on each
 * call, which needs a started application.
 */
#include "tests/app/AppFixture.h"

#include "platform/Settings.h"

// Defines the wxGetApp that app() calls, but no main. It must stay outside the namespace.
wxIMPLEMENT_APP_NO_MAIN(velto::CVeltoApp);

// The test programs' application is the real one.
wxApp* velto::test::CreateTestApplication() { return new velto::CVeltoApp; }

namespace velto::test {

FileDialogAnswer::FileDialogAnswer(std::function<int(CVeltoFileDlg&)> answer) {
    m_previous = SetDialogHandler([this, answer](wxDialog& dialog) {
        auto* fileDialog = dynamic_cast<CVeltoFileDlg*>(&dialog);
        // An unexpected dialog fails the test and is cancelled, so that the command which opened
        // it can still return.
        if (!fileDialog) {
            ADD_FAILURE() << "a dialog other than the file dialog";
            return int(wxID_CANCEL);
        }
        ++shown;
        return answer(*fileDialog);
    });
}

// The installed handler points to this object, so it has to go with it. Nested answers must end in
// reverse order, or an outdated handler would be put back.
FileDialogAnswer::~FileDialogAnswer() { SetDialogHandler(m_previous); }

void AppFixture::Start(const std::string& file) {
    // A failed assertion leaves only this function; the calling test carries on.
    ASSERT_TRUE(app().InitInstance(wxString::FromUTF8(SettingsFile().string()), wxString::FromUTF8(file)));
    DrainEvents();
}

void AppFixture::Stop() {
    // Without a document manager there is nothing to end, so calling this before the first Start
    // is allowed.
    if (app().GetDocManager()) {
        if (CVeltoDoc* document = doc())
            document->Modify(false); // nothing left to ask about
        app().ExitInstance();
    }
    DrainEvents();
}

void AppFixture::TearDown() {
    // Stopping comes first, so that anything written to the settings on the way out is cleared as
    // well.
    Stop();
    ResetSettings();
}

CVeltoDoc* AppFixture::doc() { return app().GetDocManager()->GetVeltoDocument(); }
CVeltoView* AppFixture::view() { return doc() ? doc()->GetView() : nullptr; }
CVeltoEdit* AppFixture::edit() { return doc() ? doc()->GetEditCtrl() : nullptr; }

bool AppFixture::Open(const std::string& path) {
    return app().GetDocManager()->CreateDocument(wxString::FromUTF8(path), wxDOC_SILENT) != nullptr;
}

void AppFixture::Command(int id) {
    wxCommandEvent event(wxEVT_MENU, id);
    event.SetEventObject(frame());
    frame()->ProcessWindowEvent(event);
    DrainEvents();
}

void AppFixture::SaveAs(const std::filesystem::path& path, TextFormat format) {
    FileDialogAnswer answer([&](CVeltoFileDlg& dialog) {
        // The Mac box is ticked before its format is picked, and left alone if the program has
        // already ticked it.
        if (format == kFormatMac && !dialog.IsMacBoxTicked())
            dialog.OnCheckMacSave(true);
        dialog.OnRadio(format);
        dialog.SetPath(wxString::FromUTF8(path.string()));
        return int(wxID_OK);
    });
    Command(wxID_SAVEAS);
    EXPECT_EQ(answer.shown, 1);
}

std::pair<bool, bool> AppFixture::UpdateRule(int id) {
    wxUpdateUIEvent event(id);
    event.SetEventObject(frame());
    frame()->ProcessWindowEvent(event);
    // A command whose rule sets no enabled state counts as enabled, and one that sets no check as
    // unchecked: with no handler at all the result is (true, false).
    return {!event.GetSetEnabled() || event.GetEnabled(), event.GetSetChecked() && event.GetChecked()};
}

void AppFixture::SetSetting(const IntSetting& setting, int value) { WriteSettingInt(setting, value); }

} // namespace velto::test
