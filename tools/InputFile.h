#pragma once
// Opening velto-conv's input by name, as the system names files: the bytes of the
// name on POSIX, UTF-8 on Windows (where the descriptor is in binary mode).
#include <string>

namespace velto::conv {

// A descriptor open for reading, not inherited by child processes; -1 with errno set.
int OpenInputFile(const std::string& path);

// Tells the system that fd is read once from start to end; a hint, its failure changes nothing.
void AdviseSequentialRead(int fd);

} // namespace velto::conv
