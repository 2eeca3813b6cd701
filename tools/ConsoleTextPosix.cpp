/*
 * Writes the text to the stream unchanged, up to its first NUL.
 */
#include "ConsoleText.h"

namespace velto::conv {

void PutText(std::FILE* stream, const std::string& utf8) { std::fputs(utf8.c_str(), stream); }

} // namespace velto::conv
