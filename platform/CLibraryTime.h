#pragma once
// The C library's calendar as each system offers it: the local time of a moment and
// strftime's codes read as in the C locale, whatever the user's locale is.
#include <cstddef>
#include <ctime>

namespace velto {

// False when the moment is outside the C library's range.
bool LocalTimeOf(std::time_t ticks, std::tm& out);

// wcsftime in the C locale: "%a" is "Sun" on every desktop.
std::size_t FormatTimeInCLocale(wchar_t* buffer, std::size_t size, const wchar_t* code, const std::tm& tm);

} // namespace velto
