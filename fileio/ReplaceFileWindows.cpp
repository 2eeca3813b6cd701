// The Windows twin of ReplaceFile.cpp: paths are UTF-8, and the system's own
// replacement keeps the file's attributes, ACL, alternate streams and short name.
//
// The new bytes go to a temporary file beside the target and are flushed to disk;
// ReplaceFileW then puts it in the target's place (MoveFileExW with write-through for
// a new file, or where ReplaceFileW cannot). A file with several hard links is
// overwritten in place after a flushed backup copy beside it, so the links stay.
#include "fileio/ReplaceFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include <windows.h>

namespace velto::fileio {
namespace {

constexpr std::size_t kCopyChunk = std::size_t{1} << 20;
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

// The errno that the callers' messages (strerror) expect for a system error.
int errnoOf(DWORD error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE: return EACCES;
    case ERROR_WRITE_PROTECT: return EROFS;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS: return EEXIST;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY: return EINVAL;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    default: return EIO;
    }
}

int lastErrno() { return errnoOf(::GetLastError()); }

std::wstring wide(const std::string& utf8) {
    if (utf8.empty())
        return {};
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(std::max(n, 0)), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string narrow(const std::wstring& text) {
    const int n =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(std::max(n, 0)), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
    return out;
}

class Handle {
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : m_handle(handle) {}
    ~Handle() { Close(); }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    HANDLE get() const { return m_handle; }
    bool valid() const { return m_handle != INVALID_HANDLE_VALUE; }
    // Returns 0 or the errno of a failed close.
    int Close() {
        const HANDLE handle = std::exchange(m_handle, INVALID_HANDLE_VALUE);
        return handle != INVALID_HANDLE_VALUE && !::CloseHandle(handle) ? lastErrno() : 0;
    }

private:
    HANDLE m_handle;
};

// The temporary file of the replacement in progress, for a console handler to remove.
std::atomic<bool> armed{false};
wchar_t pendingPath[MAX_PATH * 2] = {};

void arm(const std::wstring& path) {
    if (path.size() >= std::size(pendingPath))
        return;
    std::copy(path.begin(), path.end(), pendingPath);
    pendingPath[path.size()] = L'\0';
    armed = true;
}

void disarm() { armed = false; }

// ".velto-" and six random characters beside the target, made new.
HANDLE createTemporary(const std::wstring& folder, std::wstring& path, DWORD flags = FILE_ATTRIBUTE_NORMAL) {
    static std::mt19937 random{std::random_device{}()};
    static constexpr wchar_t kAlphabet[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, std::size(kAlphabet) - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = folder + L".velto-";
        for (int k = 0; k < 6; ++k)
            path += kAlphabet[pick(random)];
        const HANDLE handle =
            ::CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_NEW, flags, nullptr);
        if (handle != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS)
            return handle;
    }
    ::SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

int writeAll(HANDLE handle, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 30));
        DWORD put = 0;
        if (!::WriteFile(handle, data, chunk, &put, nullptr))
            return lastErrno();
        data += put;
        size -= put;
    }
    return 0;
}

// What writeContents returns when the writer of the new contents gave up.
constexpr int kAbandoned = -1;

// Runs the writer into the handle at its position. Returns 0, the errno of a write that
// failed, or kAbandoned.
int writeContents(HANDLE handle, const ContentWriter& write) {
    int code = 0;
    const ContentSink sink = [&](const void* data, std::size_t size) {
        if (code == 0)
            code = writeAll(handle, static_cast<const unsigned char*>(data), size);
        return code == 0;
    };
    const bool complete = write(sink);
    return code != 0 ? code : complete ? 0 : kAbandoned;
}

int rewind(HANDLE handle) {
    LARGE_INTEGER start{};
    return ::SetFilePointerEx(handle, start, nullptr, FILE_BEGIN) ? 0 : lastErrno();
}

// Copies the whole of `from` over `to` from their starts and cuts `to` to that size.
int copyContents(HANDLE from, HANDLE to) {
    if (const int code = rewind(from))
        return code;
    if (const int code = rewind(to))
        return code;
    std::vector<unsigned char> buffer(kCopyChunk);
    for (;;) {
        DWORD got = 0;
        if (!::ReadFile(from, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr))
            return lastErrno();
        if (got == 0)
            break;
        if (const int code = writeAll(to, buffer.data(), got))
            return code;
    }
    return ::SetEndOfFile(to) ? 0 : lastErrno();
}

int flushed(HANDLE handle) { return ::FlushFileBuffers(handle) ? 0 : lastErrno(); }

bool fail(ReplaceError& error, int code) {
    error.abandoned = code == kAbandoned;
    error.code = error.abandoned ? 0 : code;
    return false;
}

// The folder part of a path, with its separator, or empty for a bare name.
std::wstring folderOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        return path.substr(0, slash + 1);
    return path.size() >= 2 && path[1] == L':' ? path.substr(0, 2) : std::wstring();
}

// `staged`: the writer may read the file it replaces (a conversion of the file itself),
// so its bytes go to a file of their own first, which goes when it is closed.
bool inPlace(const std::wstring& target, const ContentWriter& write, bool staged, ReplaceError& error) {
    std::wstring copyPath;
    Handle copy(staged
                    ? createTemporary(folderOf(target), copyPath, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE)
                    : INVALID_HANDLE_VALUE);
    if (staged) {
        if (!copy.valid())
            return fail(error, lastErrno());
        if (const int code = writeContents(copy.get(), write))
            return fail(error, code);
    }
    Handle file(::CreateFileW(target.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid())
        return fail(error, lastErrno());
    std::wstring backupPath;
    Handle backup(createTemporary(folderOf(target), backupPath));
    if (!backup.valid())
        return fail(error, lastErrno());
    arm(backupPath);
    int code = copyContents(file.get(), backup.get());
    if (code == 0)
        code = flushed(backup.get());
    if (code != 0) {
        backup.Close();
        ::DeleteFileW(backupPath.c_str());
        disarm();
        return fail(error, code);
    }
    // Until the file is whole again the backup holds the only copy of the old bytes.
    disarm();
    if (staged) {
        code = copyContents(copy.get(), file.get());
    } else {
        code = rewind(file.get());
        if (code == 0)
            code = writeContents(file.get(), write);
        if (code == 0 && !::SetEndOfFile(file.get()))
            code = lastErrno();
    }
    if (code == 0)
        code = flushed(file.get());
    if (code != 0 && (copyContents(backup.get(), file.get()) != 0 || flushed(file.get()) != 0)) {
        error.keptBackup = narrow(backupPath);
        return fail(error, code);
    }
    backup.Close();
    ::DeleteFileW(backupPath.c_str());
    return code == 0 || fail(error, code);
}

bool byRename(const std::wstring& target, bool exists, const ContentWriter& write, ReplaceError& error) {
    std::wstring temporary;
    Handle file(createTemporary(folderOf(target), temporary));
    if (!file.valid())
        return fail(error, lastErrno());
    arm(temporary);
    int code = writeContents(file.get(), write);
    if (code == 0)
        code = flushed(file.get());
    if (const int closed = file.Close(); code == 0)
        code = closed;
    if (code == 0) {
        // ReplaceFileW carries the old file's attributes and security over; where it
        // cannot (another volume, a file system without it), a plain move replaces.
        const bool replaced = exists && ::ReplaceFileW(target.c_str(), temporary.c_str(), nullptr,
                                                       REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr);
        if (!replaced &&
            !::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            code = lastErrno();
    }
    if (code != 0)
        ::DeleteFileW(temporary.c_str());
    disarm();
    return code == 0 || fail(error, code);
}

bool writeInto(const std::wstring& target, const ContentWriter& write, ReplaceError& error) {
    Handle device(::CreateFileW(target.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr));
    if (!device.valid())
        return fail(error, lastErrno());
    int code = writeContents(device.get(), write);
    if (const int closed = device.Close(); code == 0)
        code = closed;
    return code == 0 || fail(error, code);
}

bool replace(const std::string& path, const ContentWriter& write, bool staged, SpecialTarget special,
             ReplaceError& error) {
    error = ReplaceError();
    std::wstring target = wide(path);
    // What the name stands for, its symbolic links followed: a device or a pipe is not
    // a file to replace, and a folder (opened only with backup semantics) never is.
    Handle probe(
        ::CreateFileW(target.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!probe.valid()) {
        const DWORD reason = ::GetLastError();
        if (reason != ERROR_FILE_NOT_FOUND)
            return fail(error, errnoOf(reason));
        return byRename(target, false, write, error);
    }
    if (::GetFileType(probe.get()) != FILE_TYPE_DISK) {
        probe.Close();
        if (special == SpecialTarget::Refuse) {
            error.notRegularFile = true;
            return false;
        }
        return writeInto(target, write, error);
    }
    BY_HANDLE_FILE_INFORMATION information{};
    if (!::GetFileInformationByHandle(probe.get(), &information))
        return fail(error, lastErrno());
    if (information.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return fail(error, EISDIR);
    // A symbolic link's target is replaced, and the link kept.
    if (::GetFileAttributesW(target.c_str()) & FILE_ATTRIBUTE_REPARSE_POINT) {
        std::vector<wchar_t> final(32768);
        const DWORD n = ::GetFinalPathNameByHandleW(probe.get(), final.data(), static_cast<DWORD>(final.size()),
                                                    FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (n > 0 && n < final.size())
            target.assign(final.data(), n);
    }
    probe.Close();
    // Another name of the file would keep the old bytes after a replacement.
    if (information.nNumberOfLinks > 1)
        return inPlace(target, write, staged, error);
    return byRename(target, true, write, error);
}

} // namespace

bool ReplaceFile(const std::string& path, const void* data, std::size_t size, SpecialTarget special,
                 ReplaceError& error) {
    return replace(
        path, [data, size](const ContentSink& sink) { return sink(data, size); }, false, special, error);
}

bool ReplaceFile(const std::string& path, const ContentWriter& write, SpecialTarget special, ReplaceError& error,
                 bool readsTarget) {
    return replace(path, write, readsTarget, special, error);
}

void RemovePendingTemporaryFile() noexcept {
    if (armed.exchange(false))
        ::DeleteFileW(pendingPath);
}

} // namespace velto::fileio
