#include "fileio/FileAttributes.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>
#include <sys/xattr.h>

namespace velto::fileio {
namespace {

bool isCarried(std::string_view name) { return name.substr(0, 5) == "user." || name == "system.posix_acl_access"; }

// The names in a list from listxattr: NUL-terminated, one after the other.
std::vector<std::string> splitNames(const std::vector<char>& list) {
    std::vector<std::string> names;
    for (std::size_t at = 0; at < list.size();) {
        const std::string name(list.data() + at);
        at += name.size() + 1;
        if (isCarried(name))
            names.push_back(name);
    }
    return names;
}

// Both calls below ask for the size first; the list or a value may grow in between,
// which ERANGE reports: ask again.
template <typename Call>
int readGrowing(Call call, std::vector<char>& out) {
    for (;;) {
        const ssize_t size = call(nullptr, 0);
        if (size < 0)
            return errno;
        out.resize(static_cast<std::size_t>(size));
        const ssize_t got = call(out.data(), out.size());
        if (got >= 0) {
            out.resize(static_cast<std::size_t>(got));
            return 0;
        }
        if (errno != ERANGE)
            return errno;
    }
}

bool unsupported(int code) { return code == ENOTSUP; }

} // namespace

int CopyFileAttributes(int fromFd, int to) {
    // Through the descriptor's own name in /proc: it names the file that was opened,
    // whatever its path names meanwhile, and works for a descriptor opened with O_PATH.
    const std::string from = "/proc/self/fd/" + std::to_string(fromFd);
    std::vector<char> list;
    int code =
        readGrowing([&](char* buffer, std::size_t size) { return ::listxattr(from.c_str(), buffer, size); }, list);
    if (unsupported(code))
        list.clear(); // a file system without attributes: there is nothing to carry
    else if (code != 0)
        return code;
    const std::vector<std::string> wanted = splitNames(list);

    for (const std::string& name : wanted) {
        std::vector<char> value;
        code = readGrowing(
            [&](char* buffer, std::size_t size) { return ::getxattr(from.c_str(), name.c_str(), buffer, size); },
            value);
        if (code == ENODATA)
            continue; // removed meanwhile
        if (code != 0)
            return code;
        if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0)
            return errno;
    }

    code = readGrowing([&](char* buffer, std::size_t size) { return ::flistxattr(to, buffer, size); }, list);
    if (unsupported(code))
        return 0;
    if (code != 0)
        return code;
    for (const std::string& name : splitNames(list)) {
        bool keep = false;
        for (const std::string& w : wanted)
            keep = keep || w == name;
        if (!keep && ::fremovexattr(to, name.c_str()) != 0 && errno != ENODATA)
            return errno;
    }
    return 0;
}

} // namespace velto::fileio
