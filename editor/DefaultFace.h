#pragma once
// The face of a font description that names none: the first fixed-pitch face that
// draws kana, the first face the font dialog lists, so that a full-width character
// is as wide as two half-width ones. The desktop's monospace face borrows its kana
// from a proportional fallback, and its columns do not line up.
#include <wx/string.h>

namespace velto {

// Asked once a run (the system's font configuration does not change under it);
// empty when no fixed-pitch face draws kana, which leaves the choice to the toolkit.
wxString DefaultJapaneseFace();

} // namespace velto
