#include "editor/FontOfLogFont.h"

#include <algorithm>

#include <wx/gdicmn.h>

#include "editor/DefaultFace.h"

namespace velto {

int ScreenDpi() {
    const int dpi = wxGetDisplayPPI().GetHeight();
    return dpi > 0 ? dpi : 96;
}

wxFont FontOfLogFont(const LogFont& logFont, int dpi) {
    const int height = FontHeightOrDefault(logFont.lfHeight);
    wxFontInfo info = height < 0 ? wxFontInfo(-height * 72.0 / dpi) : wxFontInfo(wxSize(0, height));
    // The family stands in when the face is missing on this machine.
    info.Family(wxFONTFAMILY_TELETYPE)
        .Italic(logFont.lfItalic != 0)
        .Underlined(logFont.lfUnderline != 0)
        .Strikethrough(logFont.lfStrikeOut != 0);
    // No face named: the first fixed-pitch one that draws kana, rather than the
    // desktop's monospace with kana of another width.
    const wxString face =
        logFont.lfFaceName[0] != '\0' ? wxString::FromUTF8(logFont.lfFaceName) : DefaultJapaneseFace();
    if (!face.empty())
        info.FaceName(face);
    wxFont font(info);
    if (logFont.lfWeight > 0)
        font.SetNumericWeight(std::clamp(logFont.lfWeight, 1, 1000));
    return font;
}

} // namespace velto
