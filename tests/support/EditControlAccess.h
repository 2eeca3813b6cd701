#pragma once
// The edit control's own side, for tests and benchmarks: the control in its own
// UTF-8 units (to edit it as typing does, or to check the working text against
// it) and the conversions between those units and the working text's.
#include <wx/stc/stc.h>

#include "editor/CVeltoEdit.h"

namespace velto {

struct EditControlAccess {
    static wxStyledTextCtrl& Control(CVeltoEdit& edit) { return edit; }
    static const wxStyledTextCtrl& Control(const CVeltoEdit& edit) { return edit; }
    static TextPos WorkingFromControl(const CVeltoEdit& edit, int pos) { return edit.WorkingFromControl(pos); }
    static int ControlFromWorking(const CVeltoEdit& edit, TextPos pos) { return edit.ControlFromWorking(pos); }
};

} // namespace velto

namespace velto::test {

inline wxStyledTextCtrl& Control(CVeltoEdit& edit) { return EditControlAccess::Control(edit); }
inline const wxStyledTextCtrl& Control(const CVeltoEdit& edit) { return EditControlAccess::Control(edit); }

} // namespace velto::test
