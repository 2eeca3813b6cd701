/*
 * Turns font lines into a list of unique faces, keeping the order of the lines.
 */
#include "platform/KanaFaces.h"

#include <algorithm>

#include <wx/tokenzr.h>

namespace velto {

std::vector<wxString> ParseKanaFaces(const wxArrayString& lines) {
    std::vector<wxString> faces;
    for (const wxString& line : lines) {
        const wxArrayString languages = wxStringTokenize(line.AfterFirst('\t'), "|");
        if (languages.Index("ja") == wxNOT_FOUND)
            continue;
        // "A,B<TAB>en|ja" gives A and B; a later "B,C<TAB>ja" adds only C.
        for (const wxString& family : wxStringTokenize(line.BeforeFirst('\t'), ",")) {
            if (std::find(faces.begin(), faces.end(), family) == faces.end())
                faces.push_back(family);
        }
    }
    return faces;
}

} // namespace velto
