#pragma once
// Short names: a name whose base has at most 8 bytes and whose extension at most 4
// (dot included) is looked up in its folder, and the file is then named as the
// folder spells it. The lookup ignores letter case and takes the wildcards * and ?,
// as the system's file search does where short names come from.
#include <wx/string.h>

namespace velto {

bool FitsShortForm(const wxString& name);

struct ShortNameMatch {
    bool found = false;
    wxString directory; // the folder part of the name as given; empty for a bare name
    wxString path; // that folder part + the name of the entry found
};

// The entry that `name` names in its folder: the name itself when it exists as
// written, otherwise the first entry in name order that matches it without regard
// to letter case.
ShortNameMatch FindShortName(const wxString& name);

} // namespace velto
