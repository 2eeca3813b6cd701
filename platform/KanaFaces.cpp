#include "platform/KanaFaces.h"

#include <algorithm>

#include <wx/log.h>
#include <wx/tokenzr.h>
#include <wx/utils.h>

namespace velto {

std::vector<wxString> KanaFacesForJapanese() {
    // Every font (-a, none left out for adding no coverage), best for Japanese
    // monospace first.
    // The command is split as a Unix shell splits words (no shell runs), so each
    // backslash is doubled; fontconfig itself reads the \t and \n of the format.
    const wxString command = "fc-match -a --format=%{family}\\\\t%{lang}\\\\n monospace:lang=ja";
    wxArrayString output;
    wxArrayString errors;
    wxLogNull quiet; // no fontconfig: the caller offers what it has
    if (wxExecute(command, output, errors, wxEXEC_NOEVENTS) != 0)
        return {};
    return ParseKanaFaces(output);
}

std::vector<wxString> ParseKanaFaces(const wxArrayString& lines) {
    std::vector<wxString> faces;
    for (const wxString& line : lines) {
        const wxArrayString languages = wxStringTokenize(line.AfterFirst('\t'), "|");
        if (languages.Index("ja") == wxNOT_FOUND)
            continue;
        for (const wxString& family : wxStringTokenize(line.BeforeFirst('\t'), ",")) {
            if (std::find(faces.begin(), faces.end(), family) == faces.end())
                faces.push_back(family);
        }
    }
    return faces;
}

} // namespace velto
