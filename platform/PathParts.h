#pragma once
// A file name cut as the program reads it: the folder part (drive and directory,
// with its trailing separator), the base name, and the extension from the last "."
// of the last component, dot included.
#include <wx/string.h>

namespace velto {

struct PathParts {
    wxString directory;
    wxString base;
    wxString extension;
};

PathParts SplitPathParts(const wxString& name);

// The length of `text` in working-text bytes, so that a double-byte character counts 2.
size_t WorkingTextBytes(const wxString& text);

} // namespace velto
