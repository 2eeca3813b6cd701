/*
 * Lets a person choose a fixed-pitch face, style, size, effects and colour, and gives the choice
 * back as a LogFont and a colour number. The constructor measures the installed faces, builds the
 * controls and then calls SetChoice, which needs both. A row number in the face or size list is an
 * index into m_faces or m_heights, so list and vector must be filled together. GetLogFont lays the
 * selected rows and ticks over m_base, the font last given to SetChoice. A change in a control
 * repaints the sample, which draws with that same result.
 */
#include "editor/CFontDlg.h"

#include "editor/FontOfLogFont.h"
#include "platform/KanaFaces.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <wx/checkbox.h>
#include <wx/clrpicker.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/fontenum.h>
#include <wx/gdicmn.h>
#include <wx/listbox.h>
#include <wx/settings.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

namespace velto {

namespace {

// The sizes offered, in points as people know them; the dialog deals in pixels.
constexpr std::array<int, 16> kPointSizes = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// The values are list rows and bit flags at once: bold italic is 2 + 1 = 3. SetChoice adds them to
// find a row and GetLogFont tests the bits, so the rows cannot be reordered alone.
enum StyleIndex { kRegular = 0, kItalic = 1, kBold = 2, kBoldItalic = 3 };

// A weight counts as bold from semi-bold on, as the font mapper treats it.
bool IsBold(int weight) { return weight >= 600; }

// The empty name stands for the default fixed-pitch font, the first row FillFaces makes.
wxString DisplayFaceName(const std::string& bytes) {
    if (bytes.empty())
        return wxString::FromUTF8("(既定の等幅フォント)");
    return wxString::FromUTF8(bytes.data(), bytes.size());
}

} // namespace

bool IsFixedPitchFace(const wxString& face) {
    const wxFont font(wxFontInfo(12).FaceName(face));
    if (font.IsFixedWidth())
        return true;
    // The toolkit does not mark every fixed-pitch face so (the Japanese monospace
    // faces among them): a face whose narrow and wide letters take the same width is.
    wxMemoryDC dc;
    dc.SetFont(font);
    const int width = dc.GetTextExtent("W").GetWidth();
    for (const char* sample : {"i", "l", ".", "0", "m"})
        if (dc.GetTextExtent(sample).GetWidth() != width)
            return false;
    // If nothing could be measured, the samples would all agree at zero, so a zero width does not
    // count as fixed pitch.
    return width > 0;
}

// Walking kanaFaces gives the result its order, and the second lookup drops a face named twice:
// fixed faces A, B, C with kana faces C, X, A, C give C, A. Index compares with case, so names
// must match exactly.
wxArrayString FacesForJapaneseText(const wxArrayString& fixedFaces, const std::vector<wxString>& kanaFaces) {
    wxArrayString faces;
    for (const wxString& face : kanaFaces)
        if (fixedFaces.Index(face) != wxNOT_FOUND && faces.Index(face) == wxNOT_FOUND)
            faces.push_back(face);
    if (faces.empty()) {
        // Nothing known to draw kana: what there is, rather than nothing.
        faces = fixedFaces;
        faces.Sort();
    }
    return faces;
}

CFontDlg::CFontDlg(wxWindow* parent, const LogFont& initial, unsigned int color)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8("フォント")), m_dpi(ScreenDpi()) {

    wxArrayString fixedFaces;
    // The toolkit's own fixed-width filter is left off because it would miss faces that
    // IsFixedPitchFace finds by measuring.
    for (const wxString& face : wxFontEnumerator::GetFacenames(wxFONTENCODING_SYSTEM, /*fixedWidthOnly=*/false)) {
        if (!face.empty() && !face.StartsWith("@") && IsFixedPitchFace(face))
            fixedFaces.push_back(face);
    }
    m_installedFaces = FacesForJapaneseText(fixedFaces, KanaFacesForJapanese());

    CreateControls();
    SetChoice(initial, color);
}

void CFontDlg::CreateControls() {
    auto* top = new wxBoxSizer(wxVERTICAL);
    auto* lists = new wxBoxSizer(wxHORIZONTAL);
    const int gap = FromDIP(6);

    // Each label is made before its list, so that it comes first in the tab order
    // and its mnemonic leads to the list.
    auto column = [&](const char* label, const char* name, const wxSize& size, const wxArrayString& items,
                      int proportion) {
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(label)), 0, wxBOTTOM, FromDIP(2));
        auto* list = new wxListBox(this, wxID_ANY, wxDefaultPosition, FromDIP(size), items, wxLB_SINGLE,
                                   wxDefaultValidator, name);
        sizer->Add(list, 1, wxEXPAND);
        lists->Add(sizer, proportion, wxEXPAND | wxALL, gap);
        return list;
    };
    // The face and size lists start empty; SetChoice fills them. Faces and styles share spare
    // width 3 to 1, and the size list takes none.
    m_faceList = column("フォント名(&F):", "faceList", wxSize(200, 160), {}, 3);
    wxArrayString styles; // in the order of StyleIndex
    for (const char* style : {"標準", "斜体", "太字", "太字 斜体"})
        styles.push_back(wxString::FromUTF8(style));
    m_styleList = column("スタイル(&Y):", "styleList", wxSize(100, 160), styles, 1);
    m_sizeList = column("サイズ(&S):", "sizeList", wxSize(60, 160), {}, 0);
    top->Add(lists, 1, wxEXPAND);

    auto* lower = new wxBoxSizer(wxHORIZONTAL);
    auto* effects = new wxStaticBoxSizer(wxVERTICAL, this, wxString::FromUTF8("文字飾り"));
    wxWindow* effectsBox = effects->GetStaticBox();
    m_strikeOut = new wxCheckBox(effectsBox, wxID_ANY, wxString::FromUTF8("取り消し線(&K)"), wxDefaultPosition,
                                 wxDefaultSize, 0, wxDefaultValidator, "strikeOut");
    m_underline = new wxCheckBox(effectsBox, wxID_ANY, wxString::FromUTF8("下線(&U)"), wxDefaultPosition, wxDefaultSize,
                                 0, wxDefaultValidator, "underline");
    effects->Add(m_strikeOut, 0, wxALL, FromDIP(3));
    effects->Add(m_underline, 0, wxALL, FromDIP(3));
    effects->Add(new wxStaticText(effectsBox, wxID_ANY, wxString::FromUTF8("色(&C):")), 0, wxLEFT | wxRIGHT | wxTOP,
                 FromDIP(3));
    m_colour = new wxColourPickerCtrl(effectsBox, wxID_ANY, *wxBLACK, wxDefaultPosition, wxDefaultSize,
                                      wxCLRP_DEFAULT_STYLE, wxDefaultValidator, "colour");
    effects->Add(m_colour, 0, wxEXPAND | wxALL, FromDIP(3));
    lower->Add(effects, 0, wxEXPAND | wxALL, gap);

    auto* sampleBox = new wxStaticBoxSizer(wxVERTICAL, this, wxString::FromUTF8("サンプル"));
    m_sample = new wxWindow(sampleBox->GetStaticBox(), wxID_ANY, wxDefaultPosition, FromDIP(wxSize(300, 90)),
                            wxFULL_REPAINT_ON_RESIZE, "sample");
    // Tells the toolkit that the paint handler draws the background too, which is why
    // OnPaintSample has to clear the window first.
    m_sample->SetBackgroundStyle(wxBG_STYLE_PAINT);
    m_sample->Bind(wxEVT_PAINT, &CFontDlg::OnPaintSample, this);
    sampleBox->Add(m_sample, 1, wxEXPAND | wxALL, FromDIP(3));
    lower->Add(sampleBox, 1, wxEXPAND | wxALL, gap);
    top->Add(lower, 0, wxEXPAND);

    top->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, gap);
    SetSizerAndFit(top);

    auto refresh = [this](wxEvent&) { m_sample->Refresh(); };
    for (wxListBox* list : {m_faceList, m_styleList, m_sizeList})
        list->Bind(wxEVT_LISTBOX, refresh);
    m_strikeOut->Bind(wxEVT_CHECKBOX, refresh);
    m_underline->Bind(wxEVT_CHECKBOX, refresh);
    m_colour->Bind(wxEVT_COLOURPICKER_CHANGED, refresh);
}

void CFontDlg::SetChoice(const LogFont& font, unsigned int color) {
    m_base = font;
    // The name goes through FitFaceName here and in FillFaces, so that the search there compares
    // names in the same form.
    const std::string face(FitFaceName(FaceNameField(font)));
    SetFaceName(m_base, face);

    FillFaces(face);
    FillSizes(font.lfHeight);
    m_styleList->SetSelection((IsBold(font.lfWeight) ? kBold : kRegular) + (font.lfItalic != 0 ? kItalic : 0));
    m_strikeOut->SetValue(font.lfStrikeOut != 0);
    m_underline->SetValue(font.lfUnderline != 0);
    wxColour colour;
    colour.SetRGB(color & 0xFFFFFF);
    m_colour->SetColour(colour);
    // Setting the controls from code sends no change events, so the handlers bound in
    // CreateControls do not run and the repaint is asked for here.
    m_sample->Refresh();
}

void CFontDlg::FillFaces(const std::string& initialFace) {
    m_faces.assign(1, std::string());
    for (const wxString& face : m_installedFaces)
        m_faces.emplace_back(FitFaceName(face.utf8_string()));

    // A face that is not installed here stays in the list, so OK keeps it.
    auto found = std::find(m_faces.begin(), m_faces.end(), initialFace);
    // The search for a place starts past row 0, so the default stays first. The installed faces
    // need not be in alphabetical order, so the new one goes before the first label that sorts
    // after it, or at the end.
    if (found == m_faces.end()) {
        const wxString label = DisplayFaceName(initialFace);
        auto at = std::find_if(m_faces.begin() + 1, m_faces.end(),
                               [&](const std::string& face) { return DisplayFaceName(face).Cmp(label) > 0; });
        found = m_faces.insert(at, initialFace);
    }

    wxArrayString labels;
    for (const std::string& face : m_faces)
        labels.push_back(DisplayFaceName(face));
    m_faceList->Set(labels);
    const int selection = static_cast<int>(found - m_faces.begin());
    m_faceList->SetSelection(selection);
    m_faceList->EnsureVisible(selection);
}

void CFontDlg::FillSizes(int initialHeight) {
    m_heights.clear();
    wxArrayString labels;
    for (int points : kPointSizes) {
        // A negative lfHeight is a character height in pixels, a positive one a cell height. At 96
        // dpi 12 points give 12 * 96 / 72 = 16, stored as -16.
        const int height = -static_cast<int>(std::lround(points * m_dpi / 72.0));
        // At a low resolution neighbours can round alike: at 48 dpi 10 and 11 points both give -7,
        // and only the 10 is listed. Heights grow with the points, so comparing with the last one
        // is enough.
        if (m_heights.empty() || m_heights.back() != height) {
            m_heights.push_back(height);
            labels.push_back(wxString::Format("%d", points));
        }
    }
    // Any other height (a size between the listed ones, a cell height, the
    // default 0) is offered as it is, at its place by size.
    auto found = std::find(m_heights.begin(), m_heights.end(), initialHeight);
    if (found == m_heights.end()) {
        // Sizes are compared without their sign. At 96 dpi a cell height of 16 goes between -16
        // and -19, and its label also reads 12; a height of 0 goes first.
        auto at = std::find_if(m_heights.begin(), m_heights.end(),
                               [&](int height) { return std::abs(height) > std::abs(initialHeight); });
        // The label goes in first, while the iterator is still valid: inserting into m_heights
        // invalidates it.
        labels.insert(labels.begin() + (at - m_heights.begin()), SizeLabel(initialHeight));
        found = m_heights.insert(at, initialHeight);
    }

    m_sizeList->Set(labels);
    const int selection = static_cast<int>(found - m_heights.begin());
    m_sizeList->SetSelection(selection);
    m_sizeList->EnsureVisible(selection);
}

wxString CFontDlg::SizeLabel(int height) const {
    if (height == 0)
        return wxString::FromUTF8("(既定)");
    // At 96 dpi a height of -17 is 12.75 points and reads 12.8, while -16 is exactly 12 and is
    // shown without a decimal.
    const double points = std::abs(height) * 72.0 / m_dpi;
    const double tenths = std::round(points * 10.0) / 10.0;
    if (tenths == std::floor(tenths))
        return wxString::Format("%d", static_cast<int>(tenths));
    return wxString::Format("%.1f", tenths);
}

LogFont CFontDlg::GetLogFont() const {
    LogFont font = m_base;

    const int face = m_faceList->GetSelection();
    if (face != wxNOT_FOUND)
        SetFaceName(font, m_faces[face]);

    const int size = m_sizeList->GetSelection();
    if (size != wxNOT_FOUND)
        font.lfHeight = m_heights[size];

    // Each part of the style keeps its given value unless the person changed it,
    // so a weight of 0 or 600 survives a dialog closed without changes.
    const int style = m_styleList->GetSelection();
    if (style != wxNOT_FOUND) {
        const bool bold = (style & kBold) != 0;
        const bool italic = (style & kItalic) != 0;
        // The comparison is with m_base, so going back to the first choice also restores the first
        // weight: 650 becomes 400 when regular is picked and is 650 again once bold is.
        if (bold != IsBold(m_base.lfWeight))
            font.lfWeight = bold ? 700 : 400;
        if (italic != (m_base.lfItalic != 0))
            font.lfItalic = italic ? 1 : 0;
    }
    if (m_underline->GetValue() != (m_base.lfUnderline != 0))
        font.lfUnderline = m_underline->GetValue() ? 1 : 0;
    if (m_strikeOut->GetValue() != (m_base.lfStrikeOut != 0))
        font.lfStrikeOut = m_strikeOut->GetValue() ? 1 : 0;
    return font;
}

unsigned int CFontDlg::GetColor() const { return m_colour->GetColour().GetRGB() & 0xFFFFFF; }

// Going through GetLogFont makes the sample use the font that OK would return.
wxFont CFontDlg::SampleFont() const { return FontOfLogFont(GetLogFont(), m_dpi); }

void CFontDlg::OnPaintSample(wxPaintEvent&) {
    wxPaintDC dc(m_sample);
    dc.SetBackground(wxBrush(wxSystemSettings::GetColour(wxSYS_COLOUR_WINDOW)));
    dc.Clear();
    dc.SetFont(SampleFont());
    dc.SetTextForeground(m_colour->GetColour());
    const wxString text = wxString::FromUTF8("AaBbＡａＢｂあぁアァ亜宇");
    const wxSize extent = dc.GetTextExtent(text);
    // Only the horizontal start is held at 0. A text 120 high in an area of 90 starts at y = -15
    // and loses as much above as below.
    const wxSize area = m_sample->GetClientSize();
    // Centred; a sample larger than the box shows its start, clipped at the edges.
    dc.DrawText(text, std::max(0, (area.x - extent.x) / 2), (area.y - extent.y) / 2);
}

} // namespace velto
