/*
 * Opens input close-on-exec and hints sequential reading; length 0 means to the file's end.
 */
#include "InputFile.h"

#include <fcntl.h>

namespace velto::conv {

int OpenInputFile(const std::string& path) { return open(path.c_str(), O_RDONLY | O_CLOEXEC); }

void AdviseSequentialRead(int fd) { posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL); }

} // namespace velto::conv
