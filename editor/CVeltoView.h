#pragma once
// The one view of the document: it hosts the edit control in the main frame and
// carries the Edit and Format commands with their enable and check rules.
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include <wx/docview.h>

#ifdef __WXMSW__
// windows.h makes ChooseFont a macro for ChooseFontW, and wx's undoing of such
// macros leaves it: undone here, so that the view's own ChooseFont is meant in every
// file that includes this header.
#include <wx/msw/wrapwin.h>
#undef ChooseFont
#endif

namespace velto {

struct LogFont;
class CVeltoEdit;
class CVeltoPrintout;
class EditAppearance;

class CVeltoView : public wxView {
public:
    CVeltoView() = default;
    ~CVeltoView() override;

    bool OnCreate(wxDocument* doc, long flags) override;
    void OnDraw(wxDC* dc) override;
    void OnChangeFilename() override;

    virtual CVeltoEdit* GetEditCtrl() const { return m_edit; }
    EditAppearance* GetAppearance() const { return m_appearance.get(); }

    // The appearance's changes, each applied and written to the settings at once.
    void ApplyFontChoice(const LogFont& logFont, unsigned int textColor);
    void ApplyBackColorChoice(unsigned int color);
    void ResetAppearance();
    void ApplyTimeStyleChoice(const wxString& style);

    // The text of the line-and-column pane of the status bar.
    wxString GetLineColumnText() const;

    // Files dropped on the editor: exactly one is opened by name, through the
    // handler that the document manager gives; any other number is refused with a message.
    void OnDropFiles(const wxArrayString& files);
    void SetOpenFileHandler(std::function<void(const wxString&)> handler) { m_openFile = std::move(handler); }

    // Find and replace (working text), the main frame passing the dialog's requests on.
    void OpenFindDialog(bool findOnly);
    void SearchAndSelect(bool matchCase, std::string_view find, bool down, std::optional<std::string_view> replace);
    void ReplaceAllMatches(bool matchCase, std::string_view find, std::string_view replace);

private:
    void OnUndo(wxCommandEvent&);
    void OnCut(wxCommandEvent&);
    void OnCopy(wxCommandEvent&);
    void OnPaste(wxCommandEvent&);
    void OnClear(wxCommandEvent&);
    void OnSelectAll(wxCommandEvent&);
    void OnDateTime(wxCommandEvent&);
    void OnWordWrap(wxCommandEvent&);
    void OnChooseFont(wxCommandEvent&);
    void OnChooseBackColor(wxCommandEvent&);
    void OnResetAppearance(wxCommandEvent&);
    void OnTimeStyle(wxCommandEvent& event);
    void OnEditFind(wxCommandEvent&);
    void OnEditReplace(wxCommandEvent&);
    void OnGotoLine(wxCommandEvent&);
    void OnFilePrint(wxCommandEvent& event);
    void OnFilePrintPreview(wxCommandEvent&);
    void OnFilePrintSetup(wxCommandEvent&);

    void OnUpdateUndo(wxUpdateUIEvent& event);
    void OnUpdateNeedSelection(wxUpdateUIEvent& event);
    void OnUpdatePaste(wxUpdateUIEvent& event);
    void OnUpdateNeedText(wxUpdateUIEvent& event);
    void OnUpdateWordWrap(wxUpdateUIEvent& event);
    void OnUpdateTimeStyle(wxUpdateUIEvent& event);
    void OnUpdateGotoLine(wxUpdateUIEvent& event);

    void ApplyWordWrap(bool on);
    // Every setting the view keeps: read here once when the control is made, and
    // written by the Store functions below when the user changes one.
    void ApplyStoredSettings();
    void StoreFont();
    void StoreColors();
    CVeltoPrintout* CreatePrintout() const;
    bool HasSelection() const;

    bool m_bWordWrap = false;
    CVeltoEdit* m_edit = nullptr; // a child of the main frame; destroyed with this view
    std::unique_ptr<EditAppearance> m_appearance;
    std::function<void(const wxString&)> m_openFile;

    wxDECLARE_DYNAMIC_CLASS(CVeltoView);
    wxDECLARE_EVENT_TABLE();
};

} // namespace velto
