#pragma once
// The installed faces that can draw kana, in the order the system's font
// configuration prefers them for Japanese monospace text (Japanese faces before the
// Chinese and Korean ones that also hold kana).
#include <vector>

#include <wx/arrstr.h>
#include <wx/string.h>

namespace velto {

// Asks fontconfig; empty when it cannot be asked.
std::vector<wxString> KanaFacesForJapanese();

// The faces in fontconfig's lines of "families<TAB>languages" (families separated
// by ",", languages by "|") that cover Japanese, first mention first, each once.
std::vector<wxString> ParseKanaFaces(const wxArrayString& lines);

} // namespace velto
