// The default application object of the GUI tests: a wxApp that holds the
// application state and does nothing at start. Kept in a file of its own so that a
// test program defining CreateTestApplication leaves it out of the link.
#include <wx/app.h>

#include "platform/ApplicationState.h"
#include "tests/support/GuiTestSupport.h"

namespace {

class TestApp : public wxApp, public velto::ApplicationState {
public:
    bool OnInit() override { return true; }
    // This application has no documents to open.
    wxDocument* OpenDocumentFile(const wxString&) override { return nullptr; }
};

} // namespace

wxApp* velto::test::CreateTestApplication() { return new TestApp; }
