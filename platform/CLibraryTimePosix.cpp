/*
 * Converts and formats times with calls that touch only the calling thread's locale, so other
 * threads keep theirs.
 */
#include "platform/CLibraryTime.h"

#include <cwchar>

#include <locale.h>

namespace velto {

bool LocalTimeOf(std::time_t ticks, std::tm& out) { return localtime_r(&ticks, &out) != nullptr; }

std::size_t FormatTimeInCLocale(wchar_t* buffer, std::size_t size, const wchar_t* code, const std::tm& tm) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    // Null when newlocale failed: the text then follows the current locale and nothing is
    // restored.
    const locale_t previous = c ? uselocale(c) : nullptr;
    const std::size_t n = std::wcsftime(buffer, size, code, &tm);
    if (previous)
        uselocale(previous);
    return n;
}

} // namespace velto
