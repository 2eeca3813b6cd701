/*
 * Takes a file's identity from an open handle, but its writability from the attributes alone. A
 * failure to open or to query leaves the default identity, with exists false.
 */
#include "platform/FileIdentity.h"

#include <windows.h>

namespace velto {

FileIdentity ReadFileIdentity(const wxString& path) {
    FileIdentity identity;
    // Asking only for attributes and sharing everything keeps this from blocking other programs'
    // use of the file; the backup flag lets directories open too.
    const HANDLE file =
        ::CreateFileW(path.wc_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return identity;
    BY_HANDLE_FILE_INFORMATION info{};
    // The result is kept so that the handle is closed before either return.
    const bool read = ::GetFileInformationByHandle(file, &info) != 0;
    ::CloseHandle(file);
    if (!read)
        return identity;
    identity.exists = true;
    identity.device = info.dwVolumeSerialNumber;
    identity.inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    identity.size =
        static_cast<std::int64_t>((static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
    const std::uint64_t ticks =
        (static_cast<std::uint64_t>(info.ftLastWriteTime.dwHighDateTime) << 32) | info.ftLastWriteTime.dwLowDateTime;
    identity.modifiedNs = static_cast<std::int64_t>(ticks) * 100; // since 1601: only differences matter here
    return identity;
}

bool MayWriteFile(const wxString& path) {
    const DWORD attributes = ::GetFileAttributesW(path.wc_str());
    // A failed query, whatever its cause, counts as writable.
    return attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_READONLY) == 0;
}

} // namespace velto
