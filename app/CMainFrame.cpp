#include "app/CMainFrame.h"

#include <algorithm>
#include <optional>
#include <vector>

#include <wx/display.h>
#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/statusbr.h>
#include <wx/utils.h>

#include "codec/TextFormat.h"
#include "document/CVeltoDoc.h"
#include "document/CVeltoDocManager.h"
#include "editor/CVeltoEdit.h"
#include "editor/CVeltoView.h"
#include "platform/Accessible.h"
#include "platform/Settings.h"
#include "platform/WindowPlacement.h"
#include "res/CommandIds.h"
#include "res/Icon.h"
#include "res/Menus.h"
#include "res/Strings.h"

namespace velto {

namespace {

// Each pane is as wide as the string it is measured from, as the status bar of the
// platform would size it; the message pane takes the rest.
constexpr int kPaneSizeStrings[CMainFrame::kPaneCount] = {
    0, IDS_KANJI_MODE, IDS_LINE_COLUMN, IDS_INDICATOR_KANA, IDS_INDICATOR_CAPS, IDS_INDICATOR_NUM, IDS_INDICATOR_SCRL,
};

// Pixels between a pane's text and its top and bottom edges.
constexpr int kStatusTextMargin = 3;

// The window's place at the end of the last run, fitted to today's screens (the
// primary one first, where a place on none of them goes); none when none is stored.
std::optional<ScreenRect> PlacementOfLastRun() {
    const ScreenRect stored{GetSettingInt(kWindowLeft), GetSettingInt(kWindowTop), GetSettingInt(kWindowWidth),
                            GetSettingInt(kWindowHeight)};
    if (stored.width <= 0 || stored.height <= 0)
        return std::nullopt;
    std::vector<ScreenRect> workAreas;
    for (unsigned int i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxRect area = wxDisplay(i).GetClientArea();
        const ScreenRect rect{area.x, area.y, area.width, area.height};
        if (wxDisplay(i).IsPrimary())
            workAreas.insert(workAreas.begin(), rect);
        else
            workAreas.push_back(rect);
    }
    return PlaceOnScreens(stored, workAreas);
}

// The position goes in as the window is made: a move before it is shown is dropped
// by the toolkit when it names the place the toolkit assumes already (0, 0).
wxPoint PositionOfLastRun() {
    const std::optional<ScreenRect> placed = PlacementOfLastRun();
    return placed ? wxPoint(placed->x, placed->y) : wxDefaultPosition;
}

int formatStringId(TextFormat format) {
    switch (format) {
    case kFormatUnix: return IDS_FORMAT_UNIX;
    case kFormatNetwork: return IDS_FORMAT_NETWORK;
    case kFormatMac: return IDS_FORMAT_MAC;
    default: return IDS_FORMAT_WINDOWS;
    }
}

// The format pane: a UTF-8 file's words name its mark and line break.
wxString formatPaneText(const CVeltoDoc* doc) {
    const TextFormat format = doc ? doc->GetTextFormat() : kFormatWindows;
    if (format != kFormatUtf8)
        return LoadString(formatStringId(format));
    const Utf8Form form = doc->GetUtf8Form();
    return wxString::Format(LoadString(IDS_FORMAT_UTF8), form.bom ? " BOM" : "", form.crLf ? "CRLF" : "LF");
}

} // namespace

wxBEGIN_EVENT_TABLE(CMainFrame, wxDocParentFrame)
    EVT_MENU(ID_TOPMOST, CMainFrame::OnToggleTopMost)
    EVT_UPDATE_UI(ID_TOPMOST, CMainFrame::OnUpdateTopMost)
    EVT_MENU(ID_TOGGLE_STATUS_BAR, CMainFrame::OnToggleStatusBar)
    EVT_UPDATE_UI(ID_TOGGLE_STATUS_BAR, CMainFrame::OnUpdateStatusBar)
    EVT_MENU(ID_DATE_TIME, CMainFrame::OnDateTimeIgnored)
    EVT_MENU(ID_NEXT_PANE, CMainFrame::OnDateTimeIgnored)
    EVT_MENU(ID_PREV_PANE, CMainFrame::OnDateTimeIgnored)
    EVT_FIND(wxID_ANY, CMainFrame::OnFindReplaceMessage)
    EVT_FIND_NEXT(wxID_ANY, CMainFrame::OnFindReplaceMessage)
    EVT_FIND_REPLACE(wxID_ANY, CMainFrame::OnFindReplaceMessage)
    EVT_FIND_REPLACE_ALL(wxID_ANY, CMainFrame::OnFindReplaceMessage)
    EVT_FIND_CLOSE(wxID_ANY, CMainFrame::OnFindDialogGone)
    EVT_MENU(ID_FIND_NEXT, CMainFrame::OnFindNext)
    EVT_UPDATE_UI(ID_FIND_NEXT, CMainFrame::OnUpdateFindNext)
    EVT_IDLE(CMainFrame::OnIdle)
    EVT_ACTIVATE(CMainFrame::OnActivate)
    EVT_CLOSE(CMainFrame::OnClose)
wxEND_EVENT_TABLE()

CMainFrame::CMainFrame(wxDocManager* manager)
    : wxDocParentFrame(manager, nullptr, wxID_ANY, LoadString(IDS_APP_TITLE), PositionOfLastRun(), wxSize(800, 600)) {
    SetIcons(ProgramIcons());
    wxMenuBar* menuBar = BuildMainMenuBar();
    SetMenuBar(menuBar);
    SetAcceleratorTable(BuildAccelerators());
    for (const MenuAlias& alias : MenuAliases()) {
        Bind(
            wxEVT_MENU, [this, alias](wxCommandEvent&) { ProcessStandardCommand(alias.command); }, alias.item);
        Bind(
            wxEVT_UPDATE_UI, [this, alias](wxUpdateUIEvent& event) { event.Enable(IsCommandEnabled(alias.command)); },
            alias.item);
    }
    m_fileMenu = FileMenu(menuBar);
    RefreshRecentFiles();
    if (auto* veltoManager = dynamic_cast<CVeltoDocManager*>(manager))
        veltoManager->SetHistoryChangedHandler([this] { RefreshRecentFiles(); });

    m_wndStatusBar = CreateStatusBar(kPaneCount, wxSTB_DEFAULT_STYLE, ID_TOGGLE_STATUS_BAR);
    // Characters 12 pixels high, fixed pitch; the toolkit takes the height in points.
    const double dpi = std::max(1, wxGetDisplayPPI().GetHeight());
    m_fontStatus = wxFont(wxFontInfo(12 * 72.0 / dpi).Family(wxFONTFAMILY_TELETYPE));
    m_wndStatusBar->SetFont(m_fontStatus);
    // The bar was measured with the toolkit's font: room for the texts of ours, with
    // a margin above and below, so no text touches the pane's edge.
    m_wndStatusBar->SetMinHeight(m_wndStatusBar->GetTextExtent(LoadString(IDS_LINE_COLUMN)).GetHeight() +
                                 m_wndStatusBar->FromDIP(kStatusTextMargin) * 2);
    int widths[kPaneCount];
    for (int pane = 0; pane < kPaneCount; ++pane) {
        widths[pane] =
            pane == kPaneMessage
                ? -1
                : m_wndStatusBar->GetTextExtent(LoadString(kPaneSizeStrings[pane])).GetWidth() * 11 / 10 + 24;
        m_wndStatusBar->SetStatusText(pane == kPaneMessage ? LoadString(IDS_READY) : wxString(), pane);
    }
    m_wndStatusBar->SetStatusWidths(kPaneCount, widths);
    SetStatusBarPane(kPaneMessage);

    m_bStatusBarHidden = GetSettingInt(kHideStatusBar) != 0;
    m_wndStatusBar->Show(!m_bStatusBarHidden);

    m_pFindDlg = new CFindDlg;

    RestoreGeometry();
    m_normalRect = wxRect(GetPosition(), GetClientSize());
    Bind(wxEVT_SIZE, &CMainFrame::OnSizeOrMove, this);
    Bind(wxEVT_MOVE, &CMainFrame::OnSizeOrMove, this);
}

CMainFrame::~CMainFrame() {
    // Until its window is made the dialog is no child of the frame's.
    if (!m_pFindDlg->GetParent())
        delete m_pFindDlg;
    if (auto* veltoManager = dynamic_cast<CVeltoDocManager*>(m_docManager))
        veltoManager->SetHistoryChangedHandler(nullptr);
}

CVeltoView* CMainFrame::GetEditorView() const {
    return m_docManager ? dynamic_cast<CVeltoView*>(m_docManager->GetCurrentView()) : nullptr;
}

void CMainFrame::SetStatusText(const wxString& text) {
    m_wndStatusBar->SetStatusText(text, kPaneMessage);
    m_wndStatusBar->Update();
    UpdateAccessibleStatusBar(*m_wndStatusBar);
}

bool CMainFrame::IsTopMost() const { return HasFlag(wxSTAY_ON_TOP); }

void CMainFrame::OnToggleTopMost(wxCommandEvent&) {
    const bool onTop = IsTopMost();
    WriteSettingInt(kTopMost, onTop ? 0 : 1);
    SetWindowStyleFlag(onTop ? GetWindowStyleFlag() & ~wxSTAY_ON_TOP : GetWindowStyleFlag() | wxSTAY_ON_TOP);
}

void CMainFrame::OnUpdateTopMost(wxUpdateUIEvent& event) { event.Check(IsTopMost()); }

void CMainFrame::OnToggleStatusBar(wxCommandEvent&) {
    m_bStatusBarHidden = !m_bStatusBarHidden;
    m_wndStatusBar->Show(!m_bStatusBarHidden);
    WriteSettingInt(kHideStatusBar, m_bStatusBarHidden ? 1 : 0);
    SendSizeEvent();
}

void CMainFrame::OnUpdateStatusBar(wxUpdateUIEvent& event) { event.Check(!m_bStatusBarHidden); }

void CMainFrame::SetPaneText(int pane, const wxString& text) {
    // Setting an unchanged text would repaint the pane at every idle moment.
    if (m_wndStatusBar->GetStatusText(pane) != text) {
        m_wndStatusBar->SetStatusText(text, pane);
        UpdateAccessibleStatusBar(*m_wndStatusBar);
    }
}

void CMainFrame::UpdatePanes() {
    // The current document's format; Windows before the first document starts.
    const auto* doc = m_docManager ? dynamic_cast<const CVeltoDoc*>(m_docManager->GetCurrentDocument()) : nullptr;
    SetPaneText(kPaneFormat, formatPaneText(doc));
    if (CVeltoView* view = GetEditorView(); view && view->GetEditCtrl())
        SetPaneText(kPaneLineColumn, view->GetLineColumnText());
    // Linux has no kana lock; the others follow the keys where the toolkit can read them.
    SetPaneText(kPaneCaps, wxGetKeyState(WXK_CAPITAL) ? LoadString(IDS_INDICATOR_CAPS) : wxString());
    SetPaneText(kPaneNum, wxGetKeyState(WXK_NUMLOCK) ? LoadString(IDS_INDICATOR_NUM) : wxString());
    SetPaneText(kPaneScroll, wxGetKeyState(WXK_SCROLL) ? LoadString(IDS_INDICATOR_SCRL) : wxString());
}

bool CMainFrame::IsCommandEnabled(int id) {
    wxUpdateUIEvent update(id);
    update.SetEventObject(this);
    ProcessWindowEvent(update);
    return !update.GetSetEnabled() || update.GetEnabled();
}

void CMainFrame::ProcessStandardCommand(int id) {
    if (!IsCommandEnabled(id))
        return;
    wxCommandEvent command(wxEVT_MENU, id);
    command.SetEventObject(this);
    ProcessWindowEvent(command);
}

bool CMainFrame::TryBefore(wxEvent& event) {
    if (event.GetEventType() == wxEVT_MENU && GetMenuBar() && GetMenuBar()->FindItem(event.GetId()) &&
        !IsCommandEnabled(event.GetId()))
        return true;
    return wxDocParentFrame::TryBefore(event);
}

void CMainFrame::RefreshRecentFiles() {
    wxFileHistory* history = m_docManager ? m_docManager->GetFileHistory() : nullptr;
    if (!m_fileMenu || !history)
        return;
    // The entries, or while there are none the grayed place-holder, stand at the
    // place-holder's position.
    if (m_recentFilesPosition == wxNOT_FOUND) {
        size_t position = 0;
        if (!m_fileMenu->FindChildItem(ID_RECENT_FILES, &position))
            return;
        m_recentFilesPosition = static_cast<int>(position);
        m_recentFilesLabel = m_fileMenu->GetLabel(ID_RECENT_FILES);
    }
    for (int id = wxID_FILE1; id <= wxID_FILE9; ++id)
        if (m_fileMenu->FindChildItem(id))
            m_fileMenu->Destroy(id);
    if (m_fileMenu->FindChildItem(ID_RECENT_FILES))
        m_fileMenu->Destroy(ID_RECENT_FILES);

    const size_t position = static_cast<size_t>(m_recentFilesPosition);
    if (history->GetCount() == 0) {
        m_fileMenu->Insert(position, ID_RECENT_FILES, m_recentFilesLabel, LoadPrompt(ID_RECENT_FILES));
        m_fileMenu->Enable(ID_RECENT_FILES, false);
        return;
    }
    for (size_t i = 0; i < history->GetCount(); ++i) {
        wxString path = history->GetHistoryFile(i);
        path.Replace("&", "&&");
        m_fileMenu->Insert(position + i, wxID_FILE1 + static_cast<int>(i), wxString::Format("&%zu %s", i + 1, path),
                           LoadPrompt(ID_RECENT_FILES));
    }
}

void CMainFrame::OnFindReplaceMessage(wxFindDialogEvent& event) {
    CVeltoView* view = GetEditorView();
    if (!view)
        return;
    const bool matchCase = (event.GetFlags() & wxFR_MATCHCASE) != 0;
    // Held as typed text is, so that a character outside code page 932 finds itself.
    CVeltoEdit* edit = view->GetEditCtrl();
    const auto working = [edit](const wxString& shown) {
        return edit ? edit->WorkingTextOf(shown.utf8_string()) : CFindDlg::WorkingText(shown);
    };
    const std::string find = working(event.GetFindString());
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_FIND || type == wxEVT_FIND_NEXT)
        view->SearchAndSelect(matchCase, find, (event.GetFlags() & wxFR_DOWN) != 0, std::nullopt);
    else if (type == wxEVT_FIND_REPLACE)
        view->SearchAndSelect(matchCase, find, true, working(event.GetReplaceString()));
    else if (type == wxEVT_FIND_REPLACE_ALL)
        view->ReplaceAllMatches(matchCase, find, working(event.GetReplaceString()));
}

void CMainFrame::OnFindDialogGone(wxFindDialogEvent&) {
    if (CVeltoView* view = GetEditorView(); view && view->GetEditCtrl())
        view->GetEditCtrl()->GetWindow().SetFocus();
}

void CMainFrame::OnFindNext(wxCommandEvent&) {
    CVeltoView* view = GetEditorView();
    const CFindDlg::Search search = m_pFindDlg->GetSearch();
    if (view && !search.find.empty())
        view->SearchAndSelect(search.matchCase, search.find, search.down, std::nullopt);
}

void CMainFrame::OnUpdateFindNext(wxUpdateUIEvent& event) { event.Enable(!m_pFindDlg->GetSearch().find.empty()); }

void CMainFrame::OnActivate(wxActivateEvent& event) {
    // Once the activation is over: a message shown from inside it would be shown
    // while the window manager is still handing the focus over.
    if (event.GetActive())
        CallAfter([this] {
            if (auto* manager = dynamic_cast<CVeltoDocManager*>(m_docManager))
                if (CVeltoDoc* doc = manager->GetVeltoDocument())
                    doc->CheckFileOnDisk();
        });
    event.Skip();
}

void CMainFrame::UpdateTitle() {
    CVeltoView* view = GetEditorView();
    if (!view || !m_docManager)
        return;
    // Every edit can change the modified mark, and the control tells the document
    // nothing: the title follows at the next idle moment.
    const wxString title = m_docManager->MakeFrameTitle(view->GetDocument());
    if (GetTitle() != title)
        SetTitle(title);
}

void CMainFrame::RestoreGeometry() {
    const std::optional<ScreenRect> placed = PlacementOfLastRun();
    if (!placed)
        return;
    SetClientSize(placed->width, placed->height);
    if (GetSettingInt(kWindowMaximized) != 0)
        Maximize(true);
}

void CMainFrame::OnSizeOrMove(wxEvent& event) {
    if (!IsMaximized() && !IsIconized() && !IsFullScreen())
        m_normalRect = wxRect(GetPosition(), GetClientSize());
    event.Skip();
}

// The size is the client area's: the window manager's frame is not known to the
// toolkit before the window is first shown, and a whole size would grow by it at
// every start.
void CMainFrame::SaveGeometry() {
    if (!IsMaximized() && !IsIconized() && !IsFullScreen())
        m_normalRect = wxRect(GetPosition(), GetClientSize());
    SettingsWriteBatch oneWrite;
    WriteSettingInt(kWindowLeft, m_normalRect.x);
    WriteSettingInt(kWindowTop, m_normalRect.y);
    WriteSettingInt(kWindowWidth, m_normalRect.width);
    WriteSettingInt(kWindowHeight, m_normalRect.height);
    WriteSettingInt(kWindowMaximized, IsMaximized() ? 1 : 0);
}

void CMainFrame::OnClose(wxCloseEvent& event) {
    // Written as the window closes, not as it moves: a drag would rewrite the
    // settings file at every step. The document manager's handler comes first (it
    // is bound, this is in the table): a close cancelled at the save question
    // never gets here.
    SaveGeometry();
    event.Skip();
}

void CMainFrame::OnIdle(wxIdleEvent& event) {
    UpdatePanes();
    UpdateTitle();
    event.Skip();
}

} // namespace velto
