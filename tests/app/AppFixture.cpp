#include "tests/app/AppFixture.h"

#include "platform/Settings.h"

wxIMPLEMENT_APP_NO_MAIN(velto::CVeltoApp);

// The test programs' application is the real one.
wxApp* velto::test::CreateTestApplication() { return new velto::CVeltoApp; }

namespace velto::test {

void AppFixture::Start(const std::string& file) {
    ASSERT_TRUE(app().InitInstance(wxString::FromUTF8(SettingsFile().string()), wxString::FromUTF8(file)));
    DrainEvents();
}

void AppFixture::TearDown() {
    if (app().GetDocManager()) {
        if (CVeltoDoc* document = doc())
            document->Modify(false); // nothing left to ask about
        app().ExitInstance();
    }
    DrainEvents();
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

std::pair<bool, bool> AppFixture::UpdateRule(int id) {
    wxUpdateUIEvent event(id);
    event.SetEventObject(frame());
    frame()->ProcessWindowEvent(event);
    return {!event.GetSetEnabled() || event.GetEnabled(), event.GetSetChecked() && event.GetChecked()};
}

void AppFixture::SetSetting(const IntSetting& setting, int value) { WriteSettingInt(setting, value); }

} // namespace velto::test
