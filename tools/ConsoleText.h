#pragma once
// velto-conv's texts for the user (its messages, the help, detection's results),
// all UTF-8. Where a stream is a Windows console they go through the console's
// wide-character call, so that they show whatever its code page; a file or a pipe
// gets the UTF-8 bytes, as everywhere on POSIX. Converted text never comes here:
// it is written as its bytes.
#include <cstdio>
#include <string>

namespace velto::conv {

void PutText(std::FILE* stream, const std::string& utf8);
void PrintText(std::FILE* stream, const char* format, ...) __attribute__((format(printf, 2, 3)));

} // namespace velto::conv
