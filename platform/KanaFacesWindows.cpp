// Windows has no font configuration to ask: the faces that the system lists for the
// Japanese character set (SHIFTJIS_CHARSET), the fixed-pitch ones first, and among
// each the Japanese faces (a Japanese name, or "JP" at its end) before the Chinese
// and Korean ones that also hold kana.
#include "platform/KanaFaces.h"

#include <algorithm>

#include <wx/fontenum.h>

namespace velto {

std::vector<wxString> KanaFacesForJapanese() {
    std::vector<wxString> faces;
    for (const bool fixedOnly : {true, false}) {
        wxArrayString names = wxFontEnumerator::GetFacenames(wxFONTENCODING_SHIFT_JIS, fixedOnly);
        names.Sort();
        const auto first = faces.size();
        for (const wxString& name : names) {
            // "@" faces are the same fonts turned for vertical writing.
            if (!name.StartsWith("@") && std::find(faces.begin(), faces.end(), name) == faces.end())
                faces.push_back(name);
        }
        std::stable_partition(faces.begin() + static_cast<std::ptrdiff_t>(first), faces.end(),
                              [](const wxString& name) { return name.EndsWith(" JP") || !name.IsAscii(); });
    }
    return faces;
}

} // namespace velto
