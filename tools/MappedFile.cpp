#include "MappedFile.h"

#include <csignal>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

namespace velto::conv {
namespace {

// A mapped file that another program truncates while it is read raises SIGBUS on the
// vanished pages. The mapping is read only before any output file exists, so the
// honest answer is to say so and stop: nothing is written and nothing is lost.
void OnTruncatedInput(int) {
    static const char message[] = "velto-conv: the input file was cut short while it was read; nothing written\n";
    (void)!write(STDERR_FILENO, message, sizeof message - 1);
    _exit(1);
}

// The handler stands while any file is mapped, and the one before it comes back after.
int liveMappings = 0;
struct sigaction previousAction {};

void MappingOpened() {
    if (liveMappings++ > 0)
        return;
    struct sigaction action {};
    action.sa_handler = OnTruncatedInput;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &previousAction);
}

void MappingClosed() {
    if (--liveMappings == 0)
        sigaction(SIGBUS, &previousAction, nullptr);
}

} // namespace

void MappedFile::Unmap() {
    if (address_) {
        munmap(address_, length_);
        MappingClosed();
    }
    address_ = nullptr;
    length_ = 0;
    size_ = 0;
}

bool MappedFile::Map(int fd, std::ptrdiff_t size) {
    Unmap();
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (size <= 0 || pageSize <= 0)
        return false;
    const auto page = static_cast<std::size_t>(pageSize);
    const std::size_t filePages = (static_cast<std::size_t>(size) + page - 1) / page * page;
    // Reserve one page more than the file fills, as zeroed anonymous memory: the file
    // goes over the front of it, and the bytes after its end read as NUL whether or not
    // the file ends on a page boundary.
    void* reserved = mmap(nullptr, filePages + page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (reserved == MAP_FAILED)
        return false;
    void* file = mmap(reserved, filePages, PROT_READ, MAP_PRIVATE | MAP_FIXED | MAP_POPULATE, fd, 0);
    if (file == MAP_FAILED) {
        munmap(reserved, filePages + page);
        return false;
    }
    MappingOpened();
    address_ = reserved;
    length_ = filePages + page;
    size_ = size;
    return true;
}

} // namespace velto::conv
