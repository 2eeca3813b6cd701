// Runs GoogleTest inside a real wx application: the toolkit is initialised on the
// display ctest runs under, the settings go to a temporary file, and no dialog is
// ever shown (a message box that no test expected fails the test).
#include <cstdlib>
#include <filesystem>
#include <utility>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/utils.h>

#include "platform/Modal.h"
#include "tests/support/GuiTestSupport.h"

namespace {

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

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    // Listing the cases needs no display.
    if (testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    // The X11 backend of the display ctest runs under, without the accessibility bus.
    // A value the caller set stays.
    for (const auto& [name, value] : {std::pair{"GDK_BACKEND", "x11"}, std::pair{"NO_AT_BRIDGE", "1"}}) {
        if (!wxGetEnv(name, nullptr))
            wxSetEnv(name, value);
    }
    // The application object is made here, not by a static initialiser, so a test
    // program may bring an application class of its own.
    wxApp::SetInstance(velto::test::CreateTestApplication());
    if (!wxEntryStart(argc, argv))
        return 2;
    // A wx assertion would open a modal box and hang the run: make it a failure.
    wxSetAssertHandler(
        [](const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& message) {
            ADD_FAILURE() << "wx assertion " << cond.utf8_string() << " in " << func.utf8_string() << " at "
                          << file.utf8_string() << ":" << line << ": " << message.utf8_string();
        });
    testing::AddGlobalTestEnvironment(new EventLoopEnvironment);
    const int result = RUN_ALL_TESTS();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return result;
}
