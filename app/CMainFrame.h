#pragma once
// The program's one top-level window: menu bar, accelerators, the status bar with
// its seven panes, and the always-on-top and status-bar switches.
#include <wx/docview.h>
#include <wx/font.h>

#include "editor/CFindDlg.h"

class wxStatusBar;

namespace velto {

class CVeltoView;

class CMainFrame : public wxDocParentFrame, public FindDialogHost {
public:
    enum Pane { kPaneMessage, kPaneFormat, kPaneLineColumn, kPaneKana, kPaneCaps, kPaneNum, kPaneScroll, kPaneCount };

    explicit CMainFrame(wxDocManager* manager);
    ~CMainFrame() override;

    virtual CVeltoView* GetEditorView() const;
    void SetStatusText(const wxString& text); // the message pane, repainted at once
    CFindDlg* GetFindDlg() const override { return m_pFindDlg; }

    bool IsTopMost() const;

    // Brings the panes up to date; runs at every idle moment.
    void UpdatePanes();

    // Whether the update rule of a command enables it now.
    bool IsCommandEnabled(int id);
    // A standard command on behalf of a menu item that stands for it, when enabled.
    void ProcessStandardCommand(int id);

protected:
    // A command whose update rule disables it is dropped, also when it comes from a key.
    bool TryBefore(wxEvent& event) override;

private:
    // Puts the recent files in place of the File menu's place-holder item. It runs
    // when the list changes, never while the menu opens: a menu changed as it opens
    // keeps the height it was measured with.
    void RefreshRecentFiles();

    void OnToggleTopMost(wxCommandEvent&);
    void OnUpdateTopMost(wxUpdateUIEvent& event);
    void OnToggleStatusBar(wxCommandEvent&);
    void OnUpdateStatusBar(wxUpdateUIEvent& event);
    void OnDateTimeIgnored(wxCommandEvent&) {}
    void OnFindReplaceMessage(wxFindDialogEvent& event);
    void OnFindNext(wxCommandEvent&);
    void OnUpdateFindNext(wxUpdateUIEvent& event);
    void OnIdle(wxIdleEvent& event);

    void SetPaneText(int pane, const wxString& text);

    wxFont m_fontStatus;
    wxStatusBar* m_wndStatusBar = nullptr;
    bool m_bStatusBarHidden = false;
    CFindDlg* m_pFindDlg = nullptr; // ours; once its window exists, a child that goes with the frame
    wxMenu* m_fileMenu = nullptr;
    int m_recentFilesPosition = wxNOT_FOUND;
    wxString m_recentFilesLabel;

    wxDECLARE_EVENT_TABLE();
};

} // namespace velto
