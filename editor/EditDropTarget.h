#pragma once
// What the edit control accepts when something is dropped on it: files go to the
// handler given (the view opens them), text is dropped into the text as the
// control itself would do it.
#include <functional>

#include <wx/dnd.h>

namespace velto {

class CVeltoEdit;

class EditDropTarget : public wxDropTarget {
public:
    using FilesHandler = std::function<void(const wxArrayString& files)>;
    EditDropTarget(CVeltoEdit* edit, FilesHandler onFiles);

    wxDragResult OnEnter(wxCoord x, wxCoord y, wxDragResult def) override;
    wxDragResult OnDragOver(wxCoord x, wxCoord y, wxDragResult def) override;
    void OnLeave() override;
    wxDragResult OnData(wxCoord x, wxCoord y, wxDragResult def) override;

    // The files of a drop. The handler runs once the drop has ended, so that a
    // question it asks does not hold the other program's drag.
    bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& files);

private:
    CVeltoEdit* m_edit;
    FilesHandler m_onFiles;
    wxDataObjectComposite* m_data;
    wxFileDataObject* m_files;
    wxTextDataObject* m_text;
};

} // namespace velto
