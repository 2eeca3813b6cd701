#pragma once
// The date and time stamp: a wxDateTime written in the conversion codes of
// strftime, as working-text bytes.
#include <cstddef>
#include <string>

#include <wx/datetime.h>
#include <wx/string.h>

namespace velto {

// The most working-text bytes a stamp may have; a longer expansion is cut at the
// last whole conversion or character that fits.
inline constexpr std::size_t kMaxTimeStampBytes = 1024;

// Formats `when` (local time) by `timeStyle` and returns Shift_JIS bytes. The codes
// read as in the C locale on every desktop ("%a" is "Sun"); unknown codes come out
// as the C library writes them; the result is never longer than
// kMaxTimeStampBytes and never ends in half a character.
std::string FormatTimeStamp(const wxString& timeStyle, const wxDateTime& when);

} // namespace velto
