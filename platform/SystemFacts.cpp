/*
 * Reads the memory total through the Win32 call or through POSIX sysconf.
 */
#include "platform/SystemFacts.h"

#include <wx/defs.h>

#ifdef __WINDOWS__
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace velto {

std::uint64_t PhysicalMemoryBytes() {
#ifdef __WINDOWS__
    MEMORYSTATUSEX status{};
    // The call fails unless the structure's size is set first.
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) ? status.ullTotalPhys : 0;
#else
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    // Widened before multiplying; sysconf's -1 yields 0.
    return pages > 0 && pageSize > 0 ? std::uint64_t(pages) * std::uint64_t(pageSize) : 0;
#endif
}

} // namespace velto
