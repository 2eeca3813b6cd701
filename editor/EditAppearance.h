#pragma once
// How the edit control's text looks: its font, text and background colours and the
// tab width that follows the font. The view owns it and keeps its settings; this
// unit only applies what it is given and says what is in force.
#include <wx/font.h>
#include <wx/string.h>

#include "editor/LogFont.h"

class wxStyledTextCtrl;

namespace velto {

class CVeltoEdit;

class EditAppearance {
public:
    static constexpr unsigned int kNoColor = 0xFEFFFFFF;

    explicit EditAppearance(CVeltoEdit& edit) : m_edit(edit) {}

    // The description of the stored font numbers: height 0 is the default height,
    // styleBits 1 italic, 2 underline, 4 strike-out.
    static LogFont FontDescription(int height, int weight, int styleBits, const wxString& faceName);
    // The style bits of a description, as FontDescription reads them.
    static int StyleBits(const LogFont& logFont);

    // Applies the font with its height, weight and face name brought within what can
    // be drawn, and the tab width that goes with it.
    void ApplyFont(const LogFont& logFont);
    const LogFont& GetLogFont() const { return m_logFont; }
    const wxFont& GetFont() const { return m_font; }

    // Colours as 0x00BBGGRR. Each tells the user when the two colours become the
    // same, and keeps the text's modified flag. False when the colour was already in
    // force: nothing changed.
    bool SetBackColor(unsigned int color);
    bool SetTextColor(unsigned int color);
    // Both colours at once, as a start applies them: only the pair is compared.
    void ApplyColors(unsigned int back, unsigned int text);
    unsigned int GetBackColor() const { return m_crBack; }
    unsigned int GetTextColor() const { return m_crText; }

    // The system's colours and the default font.
    void Reset();
    static unsigned int SystemBackColor();
    static unsigned int SystemTextColor();

private:
    wxStyledTextCtrl& Control();
    // Sets `which` of the two colours; `other` is the one it must not equal unasked.
    bool SetColor(unsigned int& which, unsigned int other, unsigned int color);
    void PutColorsOnTheControl();
    void ApplyTabWidth();

    CVeltoEdit& m_edit;
    LogFont m_logFont; // the description m_font was made from
    wxFont m_font;
    unsigned int m_crText = kNoColor;
    unsigned int m_crBack = kNoColor;
};

} // namespace velto
