/*
 * Hover events go straight to the control, while a drop is fetched into one composite and split by
 * the received format into files or text.
 */
#include "editor/EditDropTarget.h"

#include "editor/CVeltoEdit.h"

namespace velto {

EditDropTarget::EditDropTarget(CVeltoEdit* edit, FilesHandler onFiles)
    : m_edit(edit), m_onFiles(std::move(onFiles)), m_data(new wxDataObjectComposite), m_files(new wxFileDataObject),
      m_text(new wxTextDataObject) {
    // Preferred, so a source offering both files and text delivers the files.
    m_data->Add(m_files, true);
    m_data->Add(m_text);
    SetDataObject(m_data); // owns all three
}

// The control shows where dropped text would go; a file is accepted anywhere.
wxDragResult EditDropTarget::OnEnter(wxCoord x, wxCoord y, wxDragResult def) { return m_edit->DoDragEnter(x, y, def); }

wxDragResult EditDropTarget::OnDragOver(wxCoord x, wxCoord y, wxDragResult def) {
    return m_edit->DoDragOver(x, y, def);
}

void EditDropTarget::OnLeave() { m_edit->DoDragLeave(); }

wxDragResult EditDropTarget::OnData(wxCoord x, wxCoord y, wxDragResult def) {
    // Fills m_data; the format and contents read below come from this call.
    if (!GetData())
        return wxDragNone;
    if (m_data->GetReceivedFormat() == wxDF_FILENAME)
        return OnDropFiles(x, y, m_files->GetFilenames()) ? wxDragCopy : wxDragNone;
    return m_edit->DoDropText(x, y, m_text->GetText()) ? def : wxDragNone;
}

bool EditDropTarget::OnDropFiles(wxCoord, wxCoord, const wxArrayString& files) {
    m_edit->DoDragLeave();
    // Both captures are copies, so the deferred call needs nothing of this object.
    m_edit->GetWindow().CallAfter([onFiles = m_onFiles, files] { onFiles(files); });
    return true;
}

} // namespace velto
