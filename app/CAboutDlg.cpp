/*
 * Builds a fixed-layout dialog whose constructor places the controls in dialog units and then
 * calls OnInitDialog, which finds labels by id, fills in the measured figures and turns two of
 * them into links. The links report hovering through SetStatus, which writes to the main frame's
 * message pane, and pass clicks to OpenLink. The destructor puts the ready text back, so the frame
 * has to outlive the dialog.
 */
#include "app/CAboutDlg.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/gdicmn.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "app/CMainFrame.h"
#include "platform/Settings.h"
#include "platform/SystemFacts.h"
#include "res/CommandIds.h"
#include "res/Icon.h"
#include "res/Strings.h"

namespace velto {

namespace {

// The box and its controls are laid out in dialog units, as its resource was.
constexpr int kWidth = 203, kHeight = 105;

// Characters `pixels` high; the toolkit takes the height in points.
wxFontInfo pixelHigh(int pixels) {
    // At least 1, so a display that reports no resolution cannot cause a division by zero.
    const double dpi = std::max(1, wxGetDisplayPPI().GetHeight());
    // At 96 dpi, 16 pixels give 16 * 72 / 96 = 12 points.
    return wxFontInfo(pixels * 72.0 / dpi);
}

} // namespace

CAboutDlg::CAboutDlg(wxWindow* parent, CMainFrame* frame)
    : wxDialog(parent, wxID_ANY, LoadString(IDS_ABOUT_TITLE)), m_fontTitle(pixelHigh(16)),
      m_fontLink(pixelHigh(12).Underlined()), m_frame(frame) {
    SetStatus(LoadString(IDS_HELP_TITLE));
    SetClientSize(ConvertDialogToPixels(wxSize(kWidth, kHeight)));

    // In the resource's order, which is also the order of the keyboard focus.
    auto* icon = new wxStaticBitmap(this, wxID_ANY, ProgramIcons().GetIcon(32, wxIconBundle::FALLBACK_NEAREST_LARGER),
                                    ConvertDialogToPixels(wxPoint(5, 15)));
    icon->SetSize(ConvertDialogToPixels(wxSize(20, 20)));
    AddText(IDC_NAME, LoadString(IDS_ABOUT_NAME), 30, 7, 75, 13);
    auto* ok = new wxButton(this, wxID_OK, LoadString(IDS_OK), ConvertDialogToPixels(wxPoint(165, 5)),
                            ConvertDialogToPixels(wxSize(32, 14)));
    ok->SetDefault();
    // Only the width is converted from dialog units; the height stays one pixel at any scale.
    auto* line = new wxWindow(this, wxID_ANY, ConvertDialogToPixels(wxPoint(15, 65)),
                              wxSize(ConvertDialogToPixels(wxSize(185, 0)).x, 1));
    line->SetBackgroundColour(*wxBLACK);
    AddText(wxID_ANY, LoadString(IDS_ABOUT_MEMORY_LABEL), 45, 71, 96, 8);
    AddText(IDC_MEMORY, LoadString(IDS_ABOUT_MEMORY), 145, 71, 50, 8, wxALIGN_RIGHT);
    AddText(IDC_HOME_PAGE, LoadString(IDS_ABOUT_URL), 30, 40, 165, 8);
    AddText(IDC_COPYRIGHT, LoadString(IDS_ABOUT_COPYRIGHT), 30, 25, 74, 8);
    AddText(IDC_MAIL, LoadString(IDS_ABOUT_AUTHOR), 115, 25, 25, 8);
    AddText(wxID_ANY, LoadString(IDS_ABOUT_VERSION), 115, 10, 38, 8);
    AddText(wxID_ANY, LoadString(IDS_ABOUT_EDIT_SIZE_LABEL), 45, 80, 58, 8);
    AddText(IDC_EDIT_SIZE, LoadString(IDS_ABOUT_EDIT_SIZE), 145, 80, 50, 8, wxALIGN_RIGHT);

    // Comes after every AddText: the labels are looked up by id and used without a null check.
    OnInitDialog();
    CentreOnParent();
}

CAboutDlg::~CAboutDlg() { SetStatus(LoadString(IDS_READY)); }

void CAboutDlg::OnInitDialog() {
    auto text = [this](int id) { return static_cast<wxStaticText*>(FindWindow(id)); };
    text(IDC_NAME)->SetFont(m_fontTitle);
    // The label is set before MakeLink, which sizes the control from the text it then holds.
    text(IDC_HOME_PAGE)->SetLabel(LoadString(IDS_HOME_PAGE));
    text(IDC_MEMORY)->SetLabel(MemoryText(PhysicalMemoryBytes()));
    text(IDC_EDIT_SIZE)->SetLabel(EditSizeText(GetSettingInt(kLimitText)));
    MakeLink(*text(IDC_MAIL), IDS_MAIL_LINK);
    MakeLink(*text(IDC_HOME_PAGE), IDS_HOME_PAGE);
}

wxStaticText* CAboutDlg::AddText(int id, const wxString& text, int x, int y, int width, int height, long style) {
    auto* label = new wxStaticText(this, id, text, ConvertDialogToPixels(wxPoint(x, y)), wxDefaultSize,
                                   style | wxST_NO_AUTORESIZE);
    // As wide as the resource gives it, and never lower than its text.
    const wxSize size = ConvertDialogToPixels(wxSize(width, height));
    const wxSize best = label->GetBestSize();
    // A right-aligned label keeps its given width, since growing would push its right edge past x
    // + width (145 + 50 = 195 units for both figures).
    label->SetSize(wxSize((style & wxALIGN_RIGHT) ? size.x : std::max(size.x, best.x), std::max(size.y, best.y)));
    return label;
}

void CAboutDlg::MakeLink(wxStaticText& link, int urlStringId) {
    link.SetFont(m_fontLink);
    link.SetForegroundColour(wxColour(0, 0, 255));
    link.SetCursor(wxCursor(wxCURSOR_HAND));
    // Measured again because the link font changes the text's extent; the width may only grow,
    // while the height follows the text.
    link.SetSize(wxSize(std::max(link.GetSize().x, link.GetBestSize().x), link.GetBestSize().y));
    // The id is captured by value, as the handler runs long after this call has returned.
    link.Bind(wxEVT_ENTER_WINDOW, [this, urlStringId](wxMouseEvent& event) {
        SetStatus(LoadString(urlStringId));
        event.Skip();
    });
    link.Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        SetStatus(LoadString(IDS_HELP_TITLE));
        event.Skip();
    });
    link.Bind(wxEVT_LEFT_UP, [this, urlStringId](wxMouseEvent&) { OpenLink(LoadString(urlStringId)); });
}

void CAboutDlg::SetStatus(const wxString& text) {
    if (m_frame)
        m_frame->SetStatusText(text);
}

void CAboutDlg::OpenLink(const wxString& url) { wxLaunchDefaultBrowser(url); }

wxString CAboutDlg::MemoryText(std::uint64_t bytes) {
    // Bytes to units of 1048576: 8589934592 gives 8192.0. The format string has to take a double.
    return wxString::Format(LoadString(IDS_MEMORY_FORMAT), static_cast<double>(bytes) / 1048576.0);
}

wxString CAboutDlg::EditSizeText(int limitText) {
    // Whole units of 1024, the remainder dropped: 65536 gives 64, 1500 gives 1. Shifted as
    // unsigned, a negative limit reads as a large one: -1 gives 4194303.
    return wxString::Format(LoadString(IDS_EDIT_SIZE_FORMAT),
                            static_cast<int>(static_cast<unsigned int>(limitText) >> 10));
}

} // namespace velto
