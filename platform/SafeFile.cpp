#include "platform/SafeFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filename.h>

namespace velto {
namespace {

std::string nativePath(const wxString& path) { return std::string(path.fn_str()); }

wxString describe(const wxString& what, const wxString& path, int code) {
    return wxString::Format(wxString::FromUTF8("%s: %s\n%s"), what, path, wxString(std::strerror(code)));
}

// Writes everything or fails: write(2) may write less than asked.
bool writeAll(int fd, const unsigned char* data, std::ptrdiff_t size) {
    while (size > 0) {
        const ssize_t chunk = ::write(fd, data, static_cast<size_t>(std::min<std::ptrdiff_t>(size, 1 << 30)));
        if (chunk < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += chunk;
        size -= chunk;
    }
    return true;
}

// What open(2) would give a new file: mkstemp makes it private to the owner.
mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

} // namespace

std::ptrdiff_t GetFileSize(const wxString& path, FileError& error) {
    struct stat info {};
    if (::stat(nativePath(path).c_str(), &info) != 0) {
        error.message = describe(wxString::FromUTF8("ファイルを開けません"), path, errno);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        error.message = describe(wxString::FromUTF8("ファイルを開けません"), path, EISDIR);
        return -1;
    }
    return static_cast<std::ptrdiff_t>(info.st_size);
}

bool ReadWholeFile(const wxString& path, std::ptrdiff_t n, ByteBuffer& out, FileError& error) {
    const wxString cannotRead = wxString::FromUTF8("ファイルを読み込めません");
    const int fd = ::open(nativePath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error.message = describe(cannotRead, path, errno);
        return false;
    }
    out = AllocateBuffer(n + 1);
    std::ptrdiff_t got = 0;
    while (got < n) {
        const ssize_t chunk = ::read(fd, out.data.get() + got, static_cast<size_t>(std::min<std::ptrdiff_t>(n - got, 1 << 30)));
        if (chunk < 0 && errno == EINTR)
            continue;
        if (chunk <= 0) {
            const int code = chunk < 0 ? errno : 0;
            ::close(fd);
            out = ByteBuffer();
            error.message = code ? describe(cannotRead, path, code)
                                 : wxString::Format(wxString::FromUTF8("ファイルの終わりに予期せず達しました: %s"), path);
            return false;
        }
        got += chunk;
    }
    ::close(fd);
    out.data[n] = 0;
    out.size = n;
    return true;
}

bool ReplaceFileContents(const wxString& path, const unsigned char* data, std::ptrdiff_t size, FileError& error) {
    const wxString cannotSave = wxString::FromUTF8("ファイルを保存できません");
    const std::string target = nativePath(path);
    // Follow a symbolic link so the link stays and its target gets the new contents.
    char resolved[PATH_MAX];
    const std::string finalPath = ::realpath(target.c_str(), resolved) ? std::string(resolved) : target;

    struct stat old {};
    const bool existed = ::stat(finalPath.c_str(), &old) == 0;
    std::string temp = finalPath + ".velto-XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) {
        error.message = describe(cannotSave, path, errno);
        return false;
    }
    const mode_t mode = existed ? (old.st_mode & 07777) : newFileMode();
    bool ok = writeAll(fd, data, size) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    int code = ok ? 0 : errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        code = errno;
    }
    if (ok && ::rename(temp.c_str(), finalPath.c_str()) != 0) {
        ok = false;
        code = errno;
    }
    if (!ok) {
        ::unlink(temp.c_str());
        error.message = describe(cannotSave, path, code);
        return false;
    }
    // Make the rename itself durable.
    const std::string folder = std::string(wxFileName(wxString(finalPath.c_str(), wxConvFile)).GetPath().fn_str());
    const int dirFd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return true;
}

} // namespace velto
