/*
 * Formats printf-style arguments into a string of exactly the needed length and hands it to
 * PutText.
 */
#include "ConsoleText.h"

#include <cstdarg>

namespace velto::conv {

void PrintText(std::FILE* stream, const char* format, ...) {
    std::va_list arguments;
    va_start(arguments, format);
    std::va_list again;
    // The measuring pass uses up `arguments`, so the writing pass needs its own copy.
    va_copy(again, arguments);
    const int size = std::vsnprintf(nullptr, 0, format, arguments);
    va_end(arguments);
    std::string text(size > 0 ? static_cast<std::size_t>(size) : 0, '\0');
    if (size > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    PutText(stream, text);
}

} // namespace velto::conv
