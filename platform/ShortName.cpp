/*
 * Decides whether a name is short enough for the lookup and finds the folder entry it stands for.
 * Both functions split the name with SplitPathParts, and the folder part is carried unchanged into
 * the result.
 */
#include "platform/ShortName.h"

#include <wx/dir.h>
#include <wx/filename.h>
#include <wx/log.h>

#include "platform/PathParts.h"

namespace velto {

namespace {
constexpr size_t kShortBaseBytes = 8;
constexpr size_t kShortExtensionBytes = 4; // dot included
} // namespace

bool FitsShortForm(const wxString& name) {
    const PathParts parts = SplitPathParts(name);
    return WorkingTextBytes(parts.base) <= kShortBaseBytes && WorkingTextBytes(parts.extension) <= kShortExtensionBytes;
}

ShortNameMatch FindShortName(const wxString& name) {
    const PathParts parts = SplitPathParts(name);
    // Empty when the name ends with its folder part; the result then holds the directory but no
    // match.
    const wxString entry = name.Mid(parts.directory.length());
    ShortNameMatch match;
    match.directory = parts.directory;
    if (entry.empty())
        return match;
    const bool wildcard = entry.find_first_of("*?") != wxString::npos;
    if (!wildcard && (wxFileName::FileExists(name) || wxFileName::DirExists(name))) {
        match.found = true;
        match.path = name;
        return match;
    }

    wxDir folder;
    {
        wxLogNull quiet; // a folder that cannot be read simply holds no match
        if (!folder.Open(parts.directory.empty() ? wxString(".") : parts.directory))
            return match;
    }
    // Both sides are lowered, so "READ*.TXT" matches "readme.txt".
    const wxString pattern = entry.Lower();
    wxString candidate, first;
    for (bool more = folder.GetFirst(&candidate, wxString(), wxDIR_FILES | wxDIR_DIRS | wxDIR_HIDDEN); more;
         more = folder.GetNext(&candidate)) {
        // The folder is listed in no fixed order, so the smallest name is kept; the comparison
        // heeds case, putting "B.txt" before "a.txt".
        if (candidate.Lower().Matches(pattern) && (first.empty() || candidate < first))
            first = candidate;
    }
    if (first.empty())
        return match;
    match.found = true;
    match.path = parts.directory + first;
    return match;
}

} // namespace velto
