#pragma once
// The one document. It keeps no text of its own: the text lives in the view's edit
// control, and the document moves it between files and that control.
#include <cstddef>
#include <optional>

#include <wx/docview.h>

#include "codec/TextFormat.h"
#include "platform/FileIdentity.h"

namespace velto {

class CVeltoEdit;
class TextFormatScan;
class CVeltoView;

class CVeltoDoc : public wxDocument {
public:
    CVeltoDoc() = default;

    // wxDocument's bookkeeping of a new, opened or saved document stays its own; the
    // overrides below are what differs: one document reused for every file, its text
    // in the control, files read and written by the codec.
    bool OnNewDocument() override;
    bool OnSaveModified() override;
    bool Save() override;
    bool SaveAs() override;
    // Writes the text in the document's format. Replaces wx's own so that the
    // format, like the name, becomes the document's only once the file is written.
    bool OnSaveDocument(const wxString& path) override;

    // The format of the file being edited: set by a load and by a save that succeeded.
    TextFormat GetTextFormat() const { return m_nTextFormat; }
    // The line break and mark of a UTF-8 file (for the UTF-8 format only).
    Utf8Form GetUtf8Form() const { return m_utf8Form; }
    // The full path of the file being edited; empty for a document that has none yet.
    wxString GetFilePath() const;

    // Opens a file as wx's OnOpenDocument does; with `macAllowed` false the Mac
    // format is not detected, whatever the setting says. A `chosen` format is taken
    // as it is, without detection.
    bool OpenFile(const wxString& path, bool macAllowed, std::optional<TextFormat> chosen = std::nullopt);
    // Writes the text to `path` in `format`. Only when the file was written do the
    // format and the name become the document's, and is it unmodified; a refused
    // or failed write leaves the document as it was.
    bool SaveFile(const wxString& path, TextFormat format);
    // The format a dialog chose for this document without a save (the Mac format
    // withdrawn in the Open dialog goes back to Windows before the save question).
    void SetTextFormat(TextFormat format) { m_nTextFormat = format; }

    // Names the new, empty document after a file that does not exist yet: Save
    // writes it there without asking for a name.
    void NameNewFile(const wxString& path);

    // Whether the file being edited exists and its user may not write it.
    bool IsReadOnly() const;
    // Whether a file is being read into the document: it counts as modified meanwhile,
    // but nothing of the user's is unsaved.
    bool IsLoading() const { return m_loading; }
    // Before the save question of an open: whether `path` could be opened at all (a
    // file within the control's limit that can be read). Tells the user why not.
    bool CanOpen(const wxString& path);
    // Looks at the file being edited when the window comes to the front: a file
    // another program changed is offered for reading again, a deleted one is told
    // and the text counts as modified. Each change is told once.
    void CheckFileOnDisk();

    // Modified when the document's own flag or the control's flag is set.
    bool IsModified() const override;
    void Modify(bool modified) override;
    void SetModifiedFlag(bool modified) { Modify(modified); }

    CVeltoView* GetView() const;
    CVeltoEdit* GetEditCtrl() const;

    // Load: reads the file, classifies (or takes the `chosen` format) and decodes it,
    // adds the .LOG stamp and puts the text into the control; returns the format
    // found. Throws UserCancel after telling the user why. The Mac format is detected
    // only when `macAllowed`.
    Classification ReadText(const wxString& path, bool macAllowed, std::optional<TextFormat> chosen = std::nullopt);
    // Save: encodes the control's text by `format` (a UTF-8 file in `form`) and
    // replaces the file. Throws UserCancel after telling the user why.
    void WriteText(const wxString& path, TextFormat format, Utf8Form form = Utf8Form());

    // The classification of a file whose every byte `scan` saw (or the `chosen`
    // format); shows its warnings (none but NUL bytes' for a chosen format).
    Classification DetectTextFormat(const TextFormatScan& scan, bool macAllowed,
                                    std::optional<TextFormat> chosen = std::nullopt);

    // A load reads its file, and a save writes it, in blocks of this many bytes (0: the
    // usual size); tests make them small.
    static void SetFileBlockSize(std::ptrdiff_t bytes);

    // The conversions of the selected text, by code.
    enum ConversionCode { kWidenKana, kNarrowAlnum, kWidenAlnum, kTagUpper, kTagLower };
    // Replaces the selection with its conversion as one undoable edit, the caret
    // after it. A result that would take the text past the control's limit is
    // refused with the too-large message, the text unchanged. Returns 1.
    int ConvertSelection(int code);

protected:
    bool DoOpenDocument(const wxString& path) override;

private:
    // The conversion commands come here from the view, which hands every event to
    // its document first.
    void OnConvert(wxCommandEvent& event);

    // The size of the file, within the control's limit. Throws UserCancel after
    // telling the user why not.
    std::ptrdiff_t OpenableSize(const wxString& path);
    // Whether the text may be written to `path` now: never over a file its user may
    // not write, and over the document's own file only as it was read or written, or
    // when the user agrees to overwrite another program's change.
    bool MayOverwrite(const wxString& path);
    void RecordFileOnDisk(const wxString& path);

    // The file as the document last read or wrote it; none for a document without one.
    std::optional<FileIdentity> m_fileOnDisk;
    // The change on disk last told about, so that the next activation does not tell it again.
    std::optional<FileIdentity> m_changeTold;
    bool m_checkingDisk = false;

    TextFormat m_nTextFormat = kFormatWindows;
    Utf8Form m_utf8Form;
    // Whether the load under way may detect the Mac format (see OpenFile).
    bool m_macAllowedOnLoad = true;
    bool m_loading = false;
    std::optional<TextFormat> m_chosenOnLoad; // the format the Open dialog chose

    wxDECLARE_DYNAMIC_CLASS(CVeltoDoc);
    wxDECLARE_EVENT_TABLE();
};

} // namespace velto
