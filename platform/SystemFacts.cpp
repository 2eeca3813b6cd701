#include "platform/SystemFacts.h"

#include <wx/defs.h>

#ifdef __WINDOWS__
#include <windows.h>
#include <wx/dynlib.h>
#else
#include <unistd.h>
#endif

namespace velto {

std::uint64_t PhysicalMemoryBytes() {
#ifdef __WINDOWS__
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    return GlobalMemoryStatusEx(&status) ? status.ullTotalPhys : 0;
#else
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? std::uint64_t(pages) * std::uint64_t(pageSize) : 0;
#endif
}

SystemResources QueryFreeSystemResources() {
    SystemResources result;
#ifdef __WINDOWS__
    // Loaded by name at each asking and released right after the call.
    wxDynamicLibrary library("RSRC32.DLL", wxDL_VERBATIM | wxDL_QUIET);
    if (!library.IsLoaded())
        return result;
    result.loaded = true;
    using FreeResources = int(WINAPI*)(int);
    bool found = false;
    void* symbol = library.GetSymbol("_MyGetFreeSystemResources32@4", &found);
    if (found && symbol)
        result.percent = reinterpret_cast<FreeResources>(symbol)(0);
#endif
    // Elsewhere the library does not exist: the resources line stays hidden.
    return result;
}

} // namespace velto
