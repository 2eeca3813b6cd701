// The default application object of the GUI tests: a wxApp that does nothing at start. Kept in a file of its own so
// that a test program defining CreateTestApplication leaves it out of the link.
#include <wx/app.h>

#include "tests/support/GuiTestSupport.h"

namespace {

class TestApp : public wxApp {
public:
    bool OnInit() override { return true; }
};

} // namespace

wxApp* velto::test::CreateTestApplication() { return new TestApp; }
