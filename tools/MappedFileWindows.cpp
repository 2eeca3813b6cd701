// The Windows twin of MappedFile.cpp. A file's view ends on a page boundary, and the
// rest of its last page reads as zeros, which gives the NUL after the bytes; a file
// that fills its last page exactly has no such byte and is read instead. Windows
// refuses to cut short a file that is mapped, so no read can meet vanished pages.
#include "MappedFile.h"

#include <utility>

#include <io.h>
#include <windows.h>

namespace velto::conv {

void MappedFile::Unmap() {
    if (address_)
        ::UnmapViewOfFile(address_);
    address_ = nullptr;
    length_ = 0;
    size_ = 0;
}

bool MappedFile::CutShort() const { return false; }

bool MappedFile::Map(int fd, std::ptrdiff_t size) {
    Unmap();
    SYSTEM_INFO system{};
    ::GetSystemInfo(&system);
    const auto page = static_cast<std::size_t>(system.dwPageSize);
    if (size <= 0 || page == 0 || static_cast<std::size_t>(size) % page == 0)
        return false;
    const auto file = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (file == INVALID_HANDLE_VALUE)
        return false;
    const HANDLE mapping = ::CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!mapping)
        return false;
    void* view = ::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
    ::CloseHandle(mapping); // the view keeps the mapping
    if (!view)
        return false;
    address_ = view;
    length_ = (static_cast<std::size_t>(size) + page - 1) / page * page;
    size_ = size;
    return true;
}

} // namespace velto::conv
