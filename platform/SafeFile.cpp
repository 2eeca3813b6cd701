#include "platform/SafeFile.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/filefn.h>

#include "fileio/ReplaceFile.h"
#include "platform/FileSystemPath.h"
#include "res/Strings.h"

namespace velto {
namespace {

wxString describe(const wxString& what, const wxString& path, int code) {
    return wxString::Format(wxString::FromUTF8("%s: %s\n%s"), what, path, wxString(std::strerror(code)));
}

} // namespace

std::ptrdiff_t GetFileSize(const wxString& path, FileError& error) {
    wxStructStat info{};
    if (wxStat(path, &info) != 0) {
        const int code = errno; // before the table's lookup can touch it
        error.message = describe(LoadString(IDS_CANNOT_OPEN_FILE), path, code);
        return -1;
    }
    if (S_ISDIR(info.st_mode)) {
        error.message = describe(LoadString(IDS_CANNOT_OPEN_FILE), path, EISDIR);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        error.message = wxString::Format(LoadString(IDS_NOT_REGULAR_FILE), LoadString(IDS_CANNOT_OPEN_FILE), path);
        return -1;
    }
    return static_cast<std::ptrdiff_t>(info.st_size);
}

bool ReadWholeFile(const wxString& path, std::ptrdiff_t n, ByteBuffer& out, FileError& error) {
    const wxString cannotRead = LoadString(IDS_CANNOT_READ_FILE);
    const int fd = OpenFileDescriptorForReading(path);
    if (fd < 0) {
        error.message = describe(cannotRead, path, errno);
        return false;
    }
    out = AllocateBuffer(n + 1);
    std::ptrdiff_t got = 0;
    while (got < n) {
        const ssize_t chunk =
            ::read(fd, out.data.get() + got, static_cast<size_t>(std::min<std::ptrdiff_t>(n - got, 1 << 30)));
        if (chunk < 0 && errno == EINTR)
            continue;
        if (chunk <= 0) {
            const int code = chunk < 0 ? errno : 0;
            ::close(fd);
            out = ByteBuffer();
            error.message =
                code ? describe(cannotRead, path, code) : wxString::Format(LoadString(IDS_UNEXPECTED_END), path);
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
    fileio::ReplaceError failure;
    if (fileio::ReplaceFile(ToFileSystemPath(path), data, static_cast<std::size_t>(size), fileio::SpecialTarget::Refuse,
                            failure))
        return true;
    const wxString cannotSave = LoadString(IDS_CANNOT_SAVE_FILE);
    if (failure.notRegularFile) {
        error.message = wxString::Format(LoadString(IDS_NOT_REGULAR_FILE), cannotSave, path);
        return false;
    }
    if (!failure.refusedLink.empty()) {
        error.message = cannotSave + ": " + path + "\n" +
                        wxString::Format(LoadString(IDS_LINK_NOT_FOLLOWED), FromFileSystemPath(failure.refusedLink));
        return false;
    }
    const wxString leftBehind = FromFileSystemPath(failure.leftBehind);
    if (failure.written) {
        error.message =
            wxString::Format(LoadString(IDS_SAVED_BUT_LEFT_BEHIND), leftBehind, wxString(std::strerror(failure.code)));
        return false;
    }
    error.message = describe(cannotSave, path, failure.code);
    if (!failure.keptBackup.empty())
        error.message += wxString::Format(LoadString(IDS_BACKUP_KEPT), FromFileSystemPath(failure.keptBackup));
    if (!failure.leftBehind.empty())
        error.message += wxString::Format(LoadString(IDS_FILE_LEFT_BEHIND), leftBehind);
    return false;
}

} // namespace velto
