// Runs GoogleTest inside a real wx application: the toolkit is initialised on the
// display ctest runs under, the settings go to a temporary file, and no dialog is
// ever shown (a message box that no test expected fails the test).
#include <filesystem>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/init.h>
#include <wx/evtloop.h>

#include "platform/ApplicationState.h"
#include "platform/Modal.h"
#include "tests/support/GuiTestSupport.h"

namespace {

class TestApp : public wxApp, public velto::ApplicationState {
public:
    bool OnInit() override { return true; }
};

// The tests own the event loop: give wx one so that idle and pending events run.
class EventLoopEnvironment : public testing::Environment {
public:
    void SetUp() override {
        m_loop = new wxEventLoop;
        wxEventLoopBase::SetActive(m_loop);
        velto::test::ResetSettings();
        velto::SetMessageHandler([](int id, const wxString& text, long) {
            ADD_FAILURE() << "unexpected message box " << id << ": " << text.utf8_string();
            return 0x0004; // wxOK
        });
        velto::SetDialogHandler([](wxDialog&) {
            ADD_FAILURE() << "unexpected modal dialog";
            return 5101; // wxID_CANCEL
        });
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove(velto::test::SettingsFile(), ignored);
    }

private:
    wxEventLoop* m_loop = nullptr;
};

} // namespace

wxIMPLEMENT_APP_NO_MAIN(TestApp);

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the cases needs no display.
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    if (!wxEntryStart(argc, argv))
        return 2;
    wxTheApp->CallOnInit();
    testing::AddGlobalTestEnvironment(new EventLoopEnvironment);
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
