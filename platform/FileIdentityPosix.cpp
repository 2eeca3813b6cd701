#include "platform/FileIdentity.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/FileSystemPath.h"

namespace velto {

FileIdentity ReadFileIdentity(const wxString& path) {
    struct stat info {};
    FileIdentity identity;
    if (::stat(ToFileSystemPath(path).c_str(), &info) != 0)
        return identity;
    identity.exists = true;
    identity.device = static_cast<std::uint64_t>(info.st_dev);
    identity.inode = static_cast<std::uint64_t>(info.st_ino);
    identity.size = static_cast<std::int64_t>(info.st_size);
    identity.modifiedNs = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return identity;
}

bool MayWriteFile(const wxString& path) {
    // The kernel's own answer for the ids the program acts as: the owner's bit for the
    // owner, the ACL, a read-only mount; root may write what it likes, as the kernel
    // lets it.
    const std::string name = ToFileSystemPath(path);
    return ::faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) == 0 || errno == ENOENT;
}

} // namespace velto
