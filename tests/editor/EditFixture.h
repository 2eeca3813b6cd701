#pragma once
// A frame that is the application's main window and an edit control in it, over
// an empty settings store.
#include <string>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>

#include "bridge/SjisBridge.h"
#include "editor/CVeltoEdit.h"
#include "tests/support/EditControlAccess.h"
#include "tests/support/GuiTestSupport.h"

namespace velto::test {

class EditFixture : public testing::Test {
protected:
    void SetUp() override {
        ResetSettings();
        m_frame = new wxFrame(nullptr, wxID_ANY, "edit test");
        wxTheApp->SetTopWindow(m_frame);
    }
    void TearDown() override {
        m_frame->Destroy();
        DrainEvents();
    }

    // Creates a control (over whatever the store holds now).
    template <typename Edit = CVeltoEdit>
    Edit* MakeEdit() {
        auto* edit = new Edit;
        EXPECT_TRUE(edit->Create(m_frame, 1));
        return edit;
    }

    // The control's own UTF-8, for checking the working text against it.
    static std::string ControlUtf8(CVeltoEdit& edit) {
        const wxCharBuffer raw = Control(edit).GetTextRaw();
        return std::string(raw.data(), raw.length());
    }

    wxFrame* m_frame = nullptr;
};

// Working text from UTF-8 written in the test.
inline std::string Sjis(const char* utf8) { return Utf8ToSjis(utf8); }

} // namespace velto::test
