#include "editor/StatusNotice.h"

#include <wx/frame.h>
#include <wx/statusbr.h>

namespace velto {

void ShowStatusNotice(wxWindow& from, const wxString& text) {
    auto* frame = wxDynamicCast(wxGetTopLevelParent(&from), wxFrame);
    if (!frame || !frame->GetStatusBar())
        return;
    frame->SetStatusText(text, frame->GetStatusBarPane() >= 0 ? frame->GetStatusBarPane() : 0);
    frame->GetStatusBar()->Update(); // seen at once, even while a long edit keeps the loop busy
}

} // namespace velto
