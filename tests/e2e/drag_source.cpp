// A drag source for the end-to-end runs: a small window titled "drag source" that,
// when a mouse drag starts on it, drags the files named on its command line as the
// desktop's file manager would (text/uri-list over XDND), then ends.
#include <wx/app.h>
#include <wx/dnd.h>
#include <wx/frame.h>
#include <wx/panel.h>

namespace {

class DragSourceApp : public wxApp {
public:
    bool OnInit() override {
        for (int i = 1; i < argc; ++i)
            m_files.Add(argv[i]);
        auto* frame = new wxFrame(nullptr, wxID_ANY, "drag source", wxPoint(0, 0), wxSize(160, 120));
        auto* panel = new wxPanel(frame);
        panel->Bind(wxEVT_MOTION, [this, frame](wxMouseEvent& event) {
            if (!event.Dragging() || m_dragged)
                return;
            m_dragged = true;
            wxFileDataObject data;
            for (const wxString& file : m_files)
                data.AddFile(file);
            wxDropSource source(data, frame);
            source.DoDragDrop(wxDrag_CopyOnly);
            frame->Close();
        });
        frame->Show();
        return true;
    }

private:
    wxArrayString m_files;
    bool m_dragged = false;
};

} // namespace

wxIMPLEMENT_APP(DragSourceApp);
