#pragma once
// A byte offset, length or limit in the working text (Shift_JIS, CR LF breaks).
// The edit control keeps its text as UTF-8 and counts in int; its positions stay
// inside CVeltoEdit, and everything outside it counts in TextPos.
#include <cstddef>

namespace velto {

using TextPos = std::ptrdiff_t;

} // namespace velto
