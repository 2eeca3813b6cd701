#pragma once
// The file dialog of the program: the toolkit's own, with the format choice below
// its standard controls ("漢字コード", a radio button for each TextFormat, led in the
// Open dialog by 「自動判別」, and the box that allows the Mac format). The choice lives in this object, changed only
// by the click handlers; the controls show it, so tests reach every rule through the same handlers without showing the
// dialog. It keeps the choice to itself: the caller takes it with GetChoice once the dialog was confirmed.
#include <memory>
#include <optional>

#include <wx/filedlg.h>

#include "codec/TextFormat.h"

namespace velto {

// What a confirmed file dialog chose.
struct FileChoice {
    wxString path; // full path, with the default extension added when the name had none
    TextFormat format = kFormatWindows;
    int useMacSave = 0; // the Mac permission as the box left it (the stored value while untouched)
    // Open only: 「自動判別」 was chosen, so the file's format is detected; otherwise
    // the file is read as `format`.
    bool detect = false;
};

// Who shows the file dialog for a document: the document manager, which keeps the
// file types and the one last chosen. A confirmed dialog's choice, or nothing.
class FileDialogHost {
public:
    virtual std::optional<FileChoice> AskForFile(const wxString& proposed, int titleId, bool openFile,
                                                 TextFormat format) = 0;

protected:
    ~FileDialogHost() = default;
};

class CVeltoFileDlg : public wxFileDialog {
public:
    // `style` is wxFD_OPEN or wxFD_SAVE with their flags; the open flag follows from it.
    CVeltoFileDlg(TextFormat format, int useMac, wxWindow* parent, const wxString& title, const wxString& filter,
                  long style);
    ~CVeltoFileDlg() override;

    // The radio that a dialog starts with for the document's format: Mac only when
    // the Mac format is allowed (exactly 1), anything unknown as Windows.
    static TextFormat InitialFormat(TextFormat textFormat, int useMacSave);

    void OnRadio(TextFormat format);
    void OnRadioDetect(); // the Open dialog's 「自動判別」
    void OnCheckMacSave(bool ticked);

    TextFormat GetFormat() const { return m_nFormat; }
    bool IsOpenMode() const { return m_bOpenMode; }
    // Whether the Open dialog leaves the format to detection (its default).
    bool IsDetecting() const { return m_bDetect; }
    // What the controls show: Mac can be chosen only while the box is ticked.
    bool IsRadioEnabled(TextFormat format) const;
    bool IsMacBoxTicked() const { return m_bUseMac == 1; }

    void SetDefaultExtension(const wxString& extension) { m_defaultExtension = extension; }
    const wxString& GetDefaultExtension() const { return m_defaultExtension; }
    // The chosen name; a save without an extension gets the default extension
    // (*extended tells whether it did).
    wxString GetChosenPath(bool* extended = nullptr) const;
    // The choice of a confirmed dialog.
    FileChoice GetChoice() const;

private:
    class FormatControls;

    TextFormat m_nFormat;
    int m_bUseMac; // an int despite its name: the stored UseMacSave until the box is changed
    bool m_bOpenMode;
    bool m_bDetect; // the Open dialog's 「自動判別」; never in the save dialog
    wxString m_defaultExtension;
    std::unique_ptr<FormatControls> m_controls;
};

} // namespace velto
