#include "editor/EditAppearance.h"

#include <algorithm>
#include <cmath>

#include <wx/settings.h>
#include <wx/stc/stc.h>
#include <wx/utils.h>

#include "editor/CVeltoEdit.h"
#include "editor/FontBounds.h"
#include "editor/FontOfLogFont.h"
#include "editor/LongLineView.h"
#include "platform/Modal.h"
#include "res/Strings.h"

namespace velto {

namespace {

wxColour colourOf(unsigned int value) {
    wxColour colour;
    colour.SetRGB(value & 0x00FFFFFF);
    return colour;
}

unsigned int systemColour(wxSystemColour which) { return wxSystemSettings::GetColour(which).GetRGB() & 0x00FFFFFF; }

} // namespace

// The control's styles, which CVeltoEdit keeps to itself and to this unit.
wxStyledTextCtrl& EditAppearance::Control() { return m_edit; }

LogFont EditAppearance::FontDescription(int height, int weight, int styleBits, const wxString& faceName) {
    LogFont lf;
    lf.lfHeight = FontHeightOrDefault(height);
    lf.lfWeight = weight;
    lf.lfItalic = (styleBits & 1) ? 1 : 0;
    lf.lfUnderline = (styleBits & 2) ? 1 : 0;
    lf.lfStrikeOut = (styleBits & 4) ? 1 : 0;
    lf.lfCharSet = 128; // Shift_JIS
    lf.lfPitchAndFamily = 1; // fixed pitch, any family
    SetFaceName(lf, faceName.utf8_string());
    return lf;
}

int EditAppearance::StyleBits(const LogFont& logFont) {
    return (logFont.lfItalic == 1 ? 1 : 0) + (logFont.lfUnderline == 1 ? 2 : 0) + (logFont.lfStrikeOut == 1 ? 4 : 0);
}

void EditAppearance::ApplyFont(const LogFont& logFont) {
    wxBusyCursor wait;
    m_logFont = logFont;
    SetFaceName(m_logFont, FaceNameField(m_logFont));
    m_logFont.lfHeight = BoundFontHeight(m_logFont.lfHeight);
    m_logFont.lfWeight = BoundFontWeight(m_logFont.lfWeight);
    m_font = FontOfLogFont(m_logFont, ScreenDpi());
    // The font belongs to the style; the text, its undo history, the selection and
    // the modified flag are untouched, so nothing needs to be taken out and put back.
    Control().StyleSetFont(wxSTC_STYLE_DEFAULT, m_font);
    PutColorsOnTheControl();
    ApplyTabWidth();
    m_crText = Control().StyleGetForeground(wxSTC_STYLE_DEFAULT).GetRGB() & 0x00FFFFFF;
}

void EditAppearance::ApplyTabWidth() {
    // Tabs advance to the next multiple of eight digit widths; the control counts
    // tab width in space widths, which are digit widths in a fixed-pitch font.
    const int digits = Control().TextWidth(wxSTC_STYLE_DEFAULT, "12345678");
    const int space = Control().TextWidth(wxSTC_STYLE_DEFAULT, " ");
    int width = 8;
    if (digits > 0 && space > 0)
        width = std::clamp(static_cast<int>(std::lround(static_cast<double>(digits) / space)), 1, 64);
    Control().SetTabWidth(width);
}

// Puts the colours on the default style and gives every style the default's look.
void EditAppearance::PutColorsOnTheControl() {
    if (m_crBack != kNoColor)
        Control().StyleSetBackground(wxSTC_STYLE_DEFAULT, colourOf(m_crBack));
    if (m_crText != kNoColor) {
        Control().StyleSetForeground(wxSTC_STYLE_DEFAULT, colourOf(m_crText));
        Control().SetCaretForeground(colourOf(m_crText));
    }
    Control().StyleClearAll();
    if (m_edit.m_longLines)
        m_edit.m_longLines->StylesReset();
}

bool EditAppearance::SetBackColor(unsigned int color) { return SetColor(m_crBack, m_crText, color); }

bool EditAppearance::SetTextColor(unsigned int color) { return SetColor(m_crText, m_crBack, color); }

bool EditAppearance::SetColor(unsigned int& which, unsigned int other, unsigned int color) {
    color &= 0x00FFFFFF;
    if (color == which)
        return false;
    if (color == other)
        ShowMessage(IDS_SAME_COLOR);
    const bool modified = m_edit.GetModify();
    which = color;
    PutColorsOnTheControl();
    if (m_edit.GetModify() != modified)
        m_edit.SetModify(modified);
    return true;
}

void EditAppearance::ApplyColors(unsigned int back, unsigned int text) {
    // The font's own foreground is no text colour yet: the background is not held to it.
    m_crText = kNoColor;
    SetBackColor(back);
    SetTextColor(text);
}

void EditAppearance::Reset() {
    m_crBack = SystemBackColor();
    PutColorsOnTheControl();
    ApplyFont(FontDescription(0, 0, 0, wxString()));
    m_crText = SystemTextColor();
    PutColorsOnTheControl();
}

unsigned int EditAppearance::SystemBackColor() { return systemColour(wxSYS_COLOUR_WINDOW); }
unsigned int EditAppearance::SystemTextColor() { return systemColour(wxSYS_COLOUR_WINDOWTEXT); }

} // namespace velto
