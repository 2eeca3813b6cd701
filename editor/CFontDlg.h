#pragma once
// The font dialog of the editor: fixed-pitch faces only, with size, weight, the
// three effects and the text colour, preset from the control's current font.
#include <string>
#include <vector>

#include <wx/arrstr.h>
#include <wx/dialog.h>

#include "editor/LogFont.h"

class wxCheckBox;
class wxColourPickerCtrl;
class wxListBox;
class wxPaintEvent;

namespace velto {

// Whether every character of the face advances by the same width.
bool IsFixedPitchFace(const wxString& face);

// The fixed-pitch faces offered for Japanese text: those that can draw kana, in the
// order of kanaFaces (the system's preference, KanaFacesForJapanese); all of them,
// sorted, when none is known to.
wxArrayString FacesForJapaneseText(const wxArrayString& fixedFaces, const std::vector<wxString>& kanaFaces);

class CFontDlg : public wxDialog {
public:
    CFontDlg(wxWindow* parent, const LogFont& initial, unsigned int color /* 0x00BBGGRR */);

    // The choice as the dialog shows it now (after OK: the result).
    LogFont GetLogFont() const;
    unsigned int GetColor() const;

    // For tests and callers that preset a choice without a person.
    void SetChoice(const LogFont& font, unsigned int color);

private:
    void CreateControls();
    void FillFaces(const std::string& initialFace);
    void FillSizes(int initialHeight);
    wxString SizeLabel(int height) const;
    wxFont SampleFont() const;
    void OnPaintSample(wxPaintEvent& event);

    // Fields the dialog does not offer come back as they were given; so do the
    // offered ones that the person leaves alone.
    LogFont m_base;
    int m_dpi; // the screen's, for points and pixels

    wxArrayString m_installedFaces; // fixed pitch, no vertical faces, kana first (FacesForJapaneseText)
    std::vector<std::string> m_faces; // UTF-8 face of each entry of m_faceList
    std::vector<int> m_heights; // lfHeight of each entry of m_sizeList

    wxListBox* m_faceList = nullptr;
    wxListBox* m_styleList = nullptr;
    wxListBox* m_sizeList = nullptr;
    wxCheckBox* m_strikeOut = nullptr;
    wxCheckBox* m_underline = nullptr;
    wxColourPickerCtrl* m_colour = nullptr;
    wxWindow* m_sample = nullptr;
};

} // namespace velto
