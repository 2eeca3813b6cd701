/*
 * Cuts a name at its last separator, then cuts what follows at its last dot; joined again, the
 * three parts give the name unchanged.
 */
#include "platform/PathParts.h"

#include <wx/filename.h>

#include "bridge/SjisBridge.h"

namespace velto {

PathParts SplitPathParts(const wxString& name) {
    wxString separators = wxFileName::GetPathSeparators();
#ifdef __WINDOWS__
    // So "C:a.txt" has the directory "C:".
    separators += wxFileName::GetVolumeSeparator();
#endif
    const size_t cut = name.find_last_of(separators);
    PathParts parts;
    const wxString last = cut == wxString::npos ? name : name.Mid(cut + 1);
    if (cut != wxString::npos)
        parts.directory = name.Left(cut + 1);
    // Searched in the last component only, so "a.b/c" has no extension; ".rc" has an empty base
    // and the extension ".rc".
    const size_t dot = last.rfind('.');
    parts.base = dot == wxString::npos ? last : last.Left(dot);
    if (dot != wxString::npos)
        parts.extension = last.Mid(dot);
    return parts;
}

size_t WorkingTextBytes(const wxString& text) { return WorkingLength(text.utf8_string()); }

} // namespace velto
