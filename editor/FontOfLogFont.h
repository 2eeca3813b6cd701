#pragma once
// The toolkit's font for a font description: one rule for the editor's text and the
// font dialog's sample, so the sample shows what the text will look like.
#include <wx/font.h>

#include "editor/LogFont.h"

namespace velto {

// The screen's vertical resolution in dots per inch; 96 when the display gives none.
int ScreenDpi();

// A negative height is the characters' own height in pixels: the toolkit's pixel
// size would be the whole cell, so it goes in as points at `dpi`. A positive height
// is the cell's. 0 is the default height; a weight of 0 or less keeps the normal one.
wxFont FontOfLogFont(const LogFont& logFont, int dpi);

} // namespace velto
