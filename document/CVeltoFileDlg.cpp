/*
 * Keeps the user's format choice apart from the controls that show it, and turns it into a
 * FileChoice. While the dialog runs, FormatControls builds the controls, and their click lambdas
 * change m_nFormat, m_bUseMac and m_bDetect through OnRadio, OnRadioDetect and OnCheckMacSave.
 * Show then copies that state back to the controls, so a rule applied in a handler becomes visible
 * at once. GetChoice reads the same state with the path from GetChosenPath, so the default
 * extension has to be set before either is called.
 */
#include "document/CVeltoFileDlg.h"

#include <array>

#include <wx/filedlgcustomize.h>
#include <wx/filename.h>

#include "codec/TextFormat.h"
#include "platform/PathParts.h"
#include "res/CommandIds.h"
#include "res/Strings.h"

namespace velto {

namespace {
// By TextFormat value.
constexpr std::array<int, 5> kRadioLabels = {IDS_FILEDLG_WINDOWS, IDS_FILEDLG_UNIX, IDS_FILEDLG_NETWORK,
                                             IDS_FILEDLG_MAC, IDS_FILEDLG_UTF8};
} // namespace

// The controls in the toolkit's extra area. They exist only while the dialog runs;
// each click goes to the dialog's handler, and then every control shows the choice.
class CVeltoFileDlg::FormatControls : public wxFileDialogCustomizeHook {
public:
    explicit FormatControls(CVeltoFileDlg& dialog) : m_dialog(dialog) {}

    void AddCustomControls(wxFileDialogCustomize& customizer) override {
        customizer.AddStaticText(LoadString(IDS_FILEDLG_CODE_GROUP));
        if (m_dialog.IsOpenMode()) {
            m_detect = customizer.AddRadioButton(LoadString(IDS_FILEDLG_DETECT));
            m_detect->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) {
                m_dialog.OnRadioDetect();
                Show();
            });
        }
        for (size_t format = 0; format < kRadioLabels.size(); ++format) {
            m_radios[format] = customizer.AddRadioButton(LoadString(kRadioLabels[format]));
            // The index is captured by value because the click comes after the loop has ended; it
            // is cast straight to TextFormat, so the labels must keep the order of that enum.
            m_radios[format]->Bind(wxEVT_RADIOBUTTON, [this, format](wxCommandEvent&) {
                m_dialog.OnRadio(static_cast<TextFormat>(format));
                Show();
            });
        }
        m_check = customizer.AddCheckBox(LoadString(IDS_FILEDLG_ALLOW_MAC));
        m_check->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent& event) {
            m_dialog.OnCheckMacSave(event.IsChecked());
            Show();
        });
        Show();
    }

    void UpdateCustomControls() override { Show(); }

private:
    void Show() {
        // Null in a save dialog, which gets no detection button.
        if (m_detect)
            m_detect->SetValue(m_dialog.IsDetecting());
        for (size_t format = 0; format < m_radios.size(); ++format) {
            if (!m_radios[format])
                continue;
            // While detecting, no format radio is set, although m_nFormat keeps its value
            // underneath.
            m_radios[format]->SetValue(!m_dialog.IsDetecting() &&
                                       m_dialog.GetFormat() == static_cast<TextFormat>(format));
            m_radios[format]->Enable(m_dialog.IsRadioEnabled(static_cast<TextFormat>(format)));
        }
        if (m_check)
            m_check->SetValue(m_dialog.IsMacBoxTicked());
    }

    CVeltoFileDlg& m_dialog;
    std::array<wxFileDialogRadioButton*, kRadioLabels.size()> m_radios{};
    wxFileDialogRadioButton* m_detect = nullptr;
    wxFileDialogCheckBox* m_check = nullptr;
};

// m_bDetect is initialised from m_bOpenMode, so m_bOpenMode must stay declared before it.
CVeltoFileDlg::CVeltoFileDlg(TextFormat format, int useMac, wxWindow* parent, const wxString& title,
                             const wxString& filter, long style)
    : wxFileDialog(parent, title, wxString(), wxString(), filter, style), m_nFormat(format), m_bUseMac(useMac),
      m_bOpenMode((style & wxFD_SAVE) == 0), m_bDetect(m_bOpenMode),
      m_controls(std::make_unique<FormatControls>(*this)) {
    SetCustomizeHook(*m_controls);
}

// The controls are gone with the dialog's window; the hook outlives this body only
// until the members go.
CVeltoFileDlg::~CVeltoFileDlg() = default;

TextFormat CVeltoFileDlg::InitialFormat(TextFormat textFormat, int useMacSave) {
    switch (textFormat) {
    case kFormatUnix: return kFormatUnix;
    case kFormatNetwork: return kFormatNetwork;
    case kFormatMac: return useMacSave == 1 ? kFormatMac : kFormatWindows;
    case kFormatUtf8: return kFormatUtf8;
    default: return kFormatWindows;
    }
}

void CVeltoFileDlg::OnRadio(TextFormat format) {
    m_nFormat = format;
    m_bDetect = false;
}

// Ignored in a save dialog, so m_bDetect stays false there.
void CVeltoFileDlg::OnRadioDetect() {
    if (m_bOpenMode)
        m_bDetect = true;
}

// Detection is left as it was, and ticking the box again does not bring Mac back. A stored value
// such as 2 shows as unticked and survives until a click makes it 0 or 1.
void CVeltoFileDlg::OnCheckMacSave(bool ticked) {
    m_bUseMac = ticked ? 1 : 0;
    // Mac may not stay chosen once it is no longer allowed.
    if (!ticked && m_nFormat == kFormatMac)
        m_nFormat = kFormatWindows;
}

bool CVeltoFileDlg::IsRadioEnabled(TextFormat format) const { return format != kFormatMac || IsMacBoxTicked(); }

wxString CVeltoFileDlg::GetChosenPath(bool* extended) const {
    wxString path = GetPath();
    // The toolkit reports its name only once its dialog has run; until then the name
    // given to SetPath stands.
    if (path.empty())
        path = wxFileDialogBase::GetPath();
    // With the default extension "txt", saving "notes" gives "notes.txt", while "notes.md" stays
    // as typed. An empty default adds nothing.
    const bool extend =
        !m_bOpenMode && !path.empty() && !m_defaultExtension.empty() && SplitPathParts(path).extension.empty();
    // The dot is added here, so m_defaultExtension must be held without one.
    if (extend)
        path << '.' << m_defaultExtension;
    if (extended)
        *extended = extend;
    return path;
}

// The format is filled in even when detect is true, because AskToOpen writes it back to the
// document in that case.
FileChoice CVeltoFileDlg::GetChoice() const {
    wxFileName path(GetChosenPath());
    path.MakeAbsolute();
    return FileChoice{path.GetFullPath(), m_nFormat, m_bUseMac, m_bDetect};
}

} // namespace velto
