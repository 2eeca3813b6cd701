#include "ConvFiles.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "InputFile.h"
#include "fileio/ReplaceFile.h"

namespace velto::conv {
namespace {

std::string Reason() { return std::strerror(errno); }

// Below this a read costs less than setting up a mapping, and files that report a small
// size without holding it (such as those under /proc and /sys) are always read.
constexpr off_t kMapThreshold = off_t{1} << 20;

// Below this the hint costs more than it saves: the whole file comes in one read.
constexpr off_t kReadAheadHint = off_t{1} << 18;

// st: what fstat said of fd, or null when it failed.
bool ReadFd(int fd, const struct stat* st, ByteBuffer& out, std::string& error) {
    std::ptrdiff_t capacity = 1 << 16;
    if (st && S_ISREG(st->st_mode)) {
        capacity = static_cast<std::ptrdiff_t>(st->st_size) + 2; // + the NUL, + 1 to see the end in one read
        if (st->st_size >= kReadAheadHint)
            AdviseSequentialRead(fd); // a hint: failure changes nothing
    }
    ByteBuffer buffer = AllocateBuffer(capacity);
    std::ptrdiff_t size = 0;
    for (;;) {
        if (size + 1 >= buffer.capacity) { // a pipe, or a file that grew
            ByteBuffer larger = AllocateBuffer(buffer.capacity * 2);
            std::memcpy(larger.data.get(), buffer.data.get(), static_cast<std::size_t>(size));
            buffer = std::move(larger);
        }
        const ssize_t got = read(fd, buffer.data.get() + size, static_cast<std::size_t>(buffer.capacity - 1 - size));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            error = Reason();
            return false;
        }
        if (got == 0)
            break;
        size += got;
    }
    buffer.data[size] = 0;
    buffer.size = size;
    out = std::move(buffer);
    return true;
}

bool WriteFd(int fd, const unsigned char* data, std::ptrdiff_t size, std::string& error) {
    while (size > 0) {
        const ssize_t put = write(fd, data, static_cast<std::size_t>(size));
        if (put < 0) {
            if (errno == EINTR)
                continue;
            error = Reason();
            return false;
        }
        data += put;
        size -= put;
    }
    return true;
}

} // namespace

bool ReadAllFrom(int fd, InputBytes& out, std::string& error) {
    struct stat st {};
    const bool known = fstat(fd, &st) == 0;
    if (known && S_ISDIR(st.st_mode)) {
        error = std::strerror(EISDIR);
        return false;
    }
    if (known && S_ISREG(st.st_mode) && st.st_size >= kMapThreshold &&
        out.mapping.Map(fd, static_cast<std::ptrdiff_t>(st.st_size)))
        return true;
    return ReadFd(fd, known ? &st : nullptr, out.buffer, error);
}

bool ReadAll(const std::string& path, InputBytes& out, std::string& error) {
    if (path == "-")
        return ReadAllFrom(STDIN_FILENO, out, error);
    const int fd = OpenInputFile(path);
    if (fd < 0) {
        error = Reason();
        return false;
    }
    const bool ok = ReadAllFrom(fd, out, error);
    close(fd); // a mapping outlives its descriptor
    return ok;
}

bool WriteOutput(const std::string& path, const fileio::ContentWriter& write, std::string& error) {
    if (path == "-") {
        const bool complete = write([&](const void* data, std::size_t size) {
            return WriteFd(STDOUT_FILENO, static_cast<const unsigned char*>(data), static_cast<std::ptrdiff_t>(size),
                           error);
        });
        return complete && error.empty();
    }
    // A FIFO or a device takes the bytes as `> path` would give them.
    fileio::ReplaceError failure;
    if (fileio::ReplaceFile(path, write, fileio::SpecialTarget::WriteInto, failure))
        return true;
    if (!failure.abandoned)
        error = failure.Reason();
    return false;
}

} // namespace velto::conv
