#pragma once
// A byte offset, length or limit in the working text (Shift_JIS, CR LF breaks).
// The edit control keeps its text as UTF-8 and counts in int; its positions stay
// inside CVeltoEdit, and everything outside it counts in TextPos.
#include <cstddef>

namespace velto {

using TextPos = std::ptrdiff_t;
// A line of the working text, counted from 0 (the status bar and the go-to dialog
// count from 1).
using TextLine = std::ptrdiff_t;

// The answer "no position": a search that found nothing, an insertion that was
// refused, a line past the end.
inline constexpr TextPos kNoPos = -1;
// As the end of a range, the end of the text: SetSel(0, kTextEnd) selects all,
// SetSel(kTextEnd, kTextEnd) puts the caret at the end.
inline constexpr TextPos kTextEnd = -1;
// As a position, the start of the selection (LineFromChar).
inline constexpr TextPos kSelectionStart = -1;
// As a line, the caret's line (LineIndex).
inline constexpr TextLine kCaretLine = -1;

} // namespace velto
