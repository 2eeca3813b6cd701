#include "platform/CLibraryTime.h"

#include <clocale>
#include <cwchar>
#include <string>

#include <locale.h>

namespace velto {

bool LocalTimeOf(std::time_t ticks, std::tm& out) { return localtime_s(&out, &ticks) == 0; }

std::size_t FormatTimeInCLocale(wchar_t* buffer, std::size_t size, const wchar_t* code, const std::tm& tm) {
    // This thread alone reads its dates in the C locale for the call.
    const int previousMode = _configthreadlocale(_ENABLE_PER_THREAD_LOCALE);
    const char* current = std::setlocale(LC_TIME, nullptr);
    const std::string previous = current ? current : "C";
    std::setlocale(LC_TIME, "C");
    const std::size_t n = std::wcsftime(buffer, size, code, &tm);
    std::setlocale(LC_TIME, previous.c_str());
    _configthreadlocale(previousMode);
    return n;
}

} // namespace velto
