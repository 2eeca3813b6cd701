#pragma once
// Faults in the pages of a fresh buffer on another core while a converter fills it.
// A fresh page costs more to fault in than to fill (the kernel zeroes it first), so
// a conversion of many megabytes spends much of its time there; this takes that off
// the conversion's own core. The pages are faulted in without touching their bytes,
// so it never races the converter on the data, and it changes nothing but timing.
#include <atomic>
#include <cstddef>
#include <thread>

namespace velto {

class PrefaultAhead {
public:
    // Starts on [data, data + bytes) when that is large enough to gain and the system
    // can fault in pages without writing them; otherwise does nothing.
    PrefaultAhead(unsigned char* data, std::ptrdiff_t bytes);
    PrefaultAhead(const PrefaultAhead&) = delete;
    PrefaultAhead& operator=(const PrefaultAhead&) = delete;
    // Stops and waits for the helper; the pages it faulted in past `used` bytes are
    // given back to the system.
    void Finish(std::ptrdiff_t used);
    ~PrefaultAhead();

private:
    unsigned char* m_data;
    std::ptrdiff_t m_bytes;
    std::atomic<bool> m_stop{false};
    std::atomic<std::ptrdiff_t> m_done{0}; // bytes from m_data faulted in so far
    std::thread m_helper;
};

} // namespace velto
