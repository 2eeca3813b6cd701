/*
 * Turns file operations into a plain result plus a message ready for the user: a failing call
 * fills the caller's FileError, a successful one leaves it alone. FileBlockReader holds one
 * descriptor from Open to its destruction, so Open must succeed before Read or Rewind. Replacing
 * is left to fileio::ReplaceFile, whose failure record is sorted here into the message that fits.
 */
#include "platform/SafeFile.h"

#include <algorithm>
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
    // The stat call has succeeded and set no errno, so EISDIR supplies the reason text.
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

bool CheckReadable(const wxString& path, FileError& error) {
    const int fd = OpenFileDescriptorForReading(path);
    if (fd < 0) {
        error.message = describe(LoadString(IDS_CANNOT_READ_FILE), path, errno);
        return false;
    }
    ::close(fd);
    return true;
}

bool FileBlockReader::Open(const wxString& path, FileError& error) {
    m_path = path;
    m_fd = OpenFileDescriptorForReading(path);
    if (m_fd < 0) {
        error.message = describe(LoadString(IDS_CANNOT_READ_FILE), path, errno);
        return false;
    }
    return true;
}

FileBlockReader::~FileBlockReader() {
    // m_fd is still negative when Open was not called or failed; then there is nothing to close.
    if (m_fd >= 0)
        ::close(m_fd);
}

std::ptrdiff_t FileBlockReader::Read(unsigned char* into, std::ptrdiff_t n, FileError& error) {
    std::ptrdiff_t got = 0;
    // A read may give less than asked before the file's end, so the loop runs until n bytes are in
    // or a read gives 0.
    while (got < n) {
        // The cap keeps the count within unsigned: for n of 3 GiB, no single request exceeds 1
        // GiB.
        const auto chunk = ::read(m_fd, into + got, static_cast<unsigned>(std::min<std::ptrdiff_t>(n - got, 1 << 30)));
        // A signal interrupted the call before any byte came; this is no failure, so it is tested
        // first.
        if (chunk < 0 && errno == EINTR)
            continue;
        if (chunk < 0) {
            error.message = describe(LoadString(IDS_CANNOT_READ_FILE), m_path, errno);
            return -1;
        }
        if (chunk == 0)
            break;
        got += chunk;
    }
    return got;
}

bool FileBlockReader::Rewind(FileError& error) {
    // lseek returns the new offset, so 0 means success, and the next Read starts at byte 0.
    if (::lseek(m_fd, 0, SEEK_SET) == 0)
        return true;
    error.message = describe(LoadString(IDS_CANNOT_READ_FILE), m_path, errno);
    return false;
}

bool ReplaceFileContents(const wxString& path, const fileio::ContentWriter& write, FileError& error) {
    fileio::ReplaceError failure;
    if (fileio::ReplaceFile(ToFileSystemPath(path), write, fileio::SpecialTarget::Refuse, failure, false))
        return true;
    const wxString cannotSave = LoadString(IDS_CANNOT_SAVE_FILE);
    // The specific causes come first, since the general message below relies on failure.code alone
    // for its reason.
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
    // Here the new contents are in place and only a leftover file remains, so the message must not
    // say that saving failed, though the result is still false.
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
