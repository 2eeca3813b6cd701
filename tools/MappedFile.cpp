#include "MappedFile.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <mutex>
#include <utility>

#include <sys/mman.h>
#include <unistd.h>

namespace velto::conv {
namespace {

// The mappings alive in the process, for the SIGBUS handler: a file that another
// program cuts short while it is mapped raises SIGBUS on the vanished pages, in the
// thread that reads them. The handler puts zeroed memory in the place of the whole
// mapping and marks it cut short; the reader goes on to its end, and its owner sees
// CutShort and refuses the file, while the other files of the run go on.
struct LiveMapping {
    std::atomic<std::uintptr_t> begin{0};
    std::atomic<std::size_t> length{0};
    std::atomic<bool> cutShort{false};
};
constexpr int kMaxLiveMappings = 256;
LiveMapping liveMappings[kMaxLiveMappings];

struct sigaction previousAction {};
std::atomic<int> liveCount{0};
std::mutex handlerMutex;

extern "C" void OnCutShort(int signal, siginfo_t* info, void*) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (LiveMapping& m : liveMappings) {
        const std::uintptr_t begin = m.begin.load();
        const std::size_t length = m.length.load();
        if (begin == 0 || address < begin || address >= begin + length)
            continue;
        m.cutShort = true;
        if (mmap(reinterpret_cast<void*>(begin), length, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) !=
            MAP_FAILED)
            return; // the read starts again, on zeros
        break;
    }
    // Not a mapping of ours, or no memory to put in its place: the default action.
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

// A free slot for a new mapping, the handler installed while any slot is taken.
int takeSlot(void* address, std::size_t length) {
    const std::lock_guard<std::mutex> lock(handlerMutex);
    for (int k = 0; k < kMaxLiveMappings; ++k) {
        LiveMapping& m = liveMappings[k];
        if (m.begin.load() != 0)
            continue;
        m.cutShort = false;
        m.length = length;
        m.begin = reinterpret_cast<std::uintptr_t>(address);
        if (liveCount++ == 0) {
            struct sigaction action {};
            action.sa_sigaction = OnCutShort;
            action.sa_flags = SA_SIGINFO;
            sigemptyset(&action.sa_mask);
            sigaction(SIGBUS, &action, &previousAction);
        }
        return k;
    }
    return -1;
}

void freeSlot(int slot) {
    const std::lock_guard<std::mutex> lock(handlerMutex);
    liveMappings[slot].begin = 0;
    liveMappings[slot].length = 0;
    if (--liveCount == 0)
        sigaction(SIGBUS, &previousAction, nullptr);
}

} // namespace

void MappedFile::Unmap() {
    if (address_) {
        munmap(address_, length_);
        freeSlot(slot_);
    }
    address_ = nullptr;
    length_ = 0;
    size_ = 0;
    slot_ = -1;
}

bool MappedFile::CutShort() const { return slot_ >= 0 && liveMappings[slot_].cutShort.load(); }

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
    const int slot = takeSlot(reserved, filePages);
    if (slot < 0) {
        munmap(reserved, filePages + page);
        return false;
    }
    void* file = mmap(reserved, filePages, PROT_READ, MAP_PRIVATE | MAP_FIXED | MAP_POPULATE, fd, 0);
    if (file == MAP_FAILED) {
        munmap(reserved, filePages + page);
        freeSlot(slot);
        return false;
    }
    address_ = reserved;
    length_ = filePages + page;
    size_ = size;
    slot_ = slot;
    return true;
}

} // namespace velto::conv
