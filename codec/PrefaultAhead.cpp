/*
 * Runs one helper thread that walks a large buffer in steps, asking the kernel to populate its
 * pages, and records how far it got. Finish stops and joins that thread, then uses the recorded
 * offset to release populated pages past the output. The buffer must stay mapped until Finish or
 * the destructor has joined.
 */
#include "codec/PrefaultAhead.h"

#include <cstdint>
#include <system_error>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace velto {
namespace {

#if defined(__linux__)
#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23 // Linux 5.14; older kernels refuse it and nothing happens
#endif

constexpr std::ptrdiff_t kMinimum = std::ptrdiff_t{16} << 20;
// The stop flag is read between steps, so a join waits for at most one 4 MiB request.
constexpr std::uintptr_t kStep = std::uintptr_t{4} << 20;

std::uintptr_t PageSize() {
    static const std::uintptr_t size = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    return size;
}
#endif

} // namespace

PrefaultAhead::PrefaultAhead(unsigned char* data, std::ptrdiff_t bytes) : m_data(data), m_bytes(bytes) {
#if defined(__linux__)
    if (bytes < kMinimum)
        return;
    try {
        m_helper = std::thread([this] {
            const std::uintptr_t page = PageSize();
            const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(m_data);
            const std::uintptr_t end = begin + static_cast<std::uintptr_t>(m_bytes);
            // Whole pages only: the first and last may hold bytes of other allocations.
            std::uintptr_t at = (begin + page - 1) & ~(page - 1);
            while (at < end && !m_stop.load(std::memory_order_relaxed)) {
                const std::uintptr_t to = (at + kStep < end ? at + kStep : end) & ~(page - 1);
                // Less than a whole page left, or a refusal by the kernel, ends the walk.
                if (to <= at || madvise(reinterpret_cast<void*>(at), to - at, MADV_POPULATE_WRITE) != 0)
                    break;
                at = to;
                // Stored only after success; the join in Finish makes the last value visible, so
                // relaxed order is enough.
                m_done.store(static_cast<std::ptrdiff_t>(at - begin), std::memory_order_relaxed);
            }
        });
    } catch (const std::system_error&) {
        // No thread to spare: the converter faults its pages in itself.
    }
#endif
}

void PrefaultAhead::Finish(std::ptrdiff_t used) {
    if (!m_helper.joinable())
        return;
    m_stop.store(true, std::memory_order_relaxed);
    m_helper.join();
#if defined(__linux__)
    // Pages wholly past the bytes used hold nothing: give them back.
    const std::uintptr_t page = PageSize();
    const std::uintptr_t begin = reinterpret_cast<std::uintptr_t>(m_data);
    // Rounded up because MADV_DONTNEED discards contents: with 4096-byte pages, begin 0x10010 and
    // used 5000 give 0x12000, keeping the page that holds the last used byte.
    const std::uintptr_t from = (begin + static_cast<std::uintptr_t>(used) + page - 1) & ~(page - 1);
    const std::uintptr_t to = (begin + static_cast<std::uintptr_t>(m_done.load())) & ~(page - 1);
    if (to > from)
        madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
#else
    (void)used;
#endif
}

// Covers paths that skip Finish: destroying a joinable std::thread would terminate the program.
PrefaultAhead::~PrefaultAhead() {
    if (m_helper.joinable()) {
        m_stop.store(true, std::memory_order_relaxed);
        m_helper.join();
    }
}

} // namespace velto
