// The faces as fontconfig orders them for Japanese monospace text.
#include "platform/KanaFaces.h"

#include <wx/log.h>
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

} // namespace velto
