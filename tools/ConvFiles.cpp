#include "ConvFiles.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velto::conv {
namespace {

std::string Reason() { return std::strerror(errno); }

bool ReadFd(int fd, MappedBytes& out, std::string& error) {
    struct stat st {};
    std::ptrdiff_t capacity = 1 << 16;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        capacity = static_cast<std::ptrdiff_t>(st.st_size) + 2; // + the NUL, + 1 to see the end in one read
    MappedBytes buffer;
    if (!buffer.Reserve(capacity)) {
        error = std::strerror(ENOMEM);
        return false;
    }
    std::ptrdiff_t size = 0;
    for (;;) {
        if (size + 1 >= buffer.capacity() && !buffer.Reserve(buffer.capacity() * 2)) { // a pipe, or a file that grew
            error = std::strerror(ENOMEM);
            return false;
        }
        const ssize_t got = read(fd, buffer.buffer() + size, static_cast<std::size_t>(buffer.capacity() - 1 - size));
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
    buffer.buffer()[size] = 0;
    buffer.SetSize(size);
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

MappedBytes& MappedBytes::operator=(MappedBytes&& other) noexcept {
    if (this != &other) {
        this->~MappedBytes();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

MappedBytes::~MappedBytes() {
    if (data_)
        munmap(data_, static_cast<std::size_t>(capacity_));
    data_ = nullptr;
}

bool MappedBytes::Reserve(std::ptrdiff_t capacity) {
    if (capacity <= capacity_)
        return true;
    void* p = mmap(nullptr, static_cast<std::size_t>(capacity), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                   -1, 0);
    if (p == MAP_FAILED)
        return false;
#ifdef MADV_HUGEPAGE
    madvise(p, static_cast<std::size_t>(capacity), MADV_HUGEPAGE); // a hint: failure changes nothing
#endif
    auto* bytes = static_cast<unsigned char*>(p);
    if (data_) {
        std::memcpy(bytes, data_, static_cast<std::size_t>(capacity_));
        munmap(data_, static_cast<std::size_t>(capacity_));
    }
    data_ = bytes;
    capacity_ = capacity;
    return true;
}

bool ReadAll(const std::string& path, MappedBytes& out, std::string& error) {
    if (path == "-")
        return ReadFd(STDIN_FILENO, out, error);
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = Reason();
        return false;
    }
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        error = std::strerror(EISDIR);
        return false;
    }
    const bool ok = ReadFd(fd, out, error);
    close(fd);
    return ok;
}

bool WriteAll(const std::string& path, const unsigned char* data, std::ptrdiff_t size, std::string& error) {
    if (path == "-")
        return WriteFd(STDOUT_FILENO, data, size, error);

    // Replace the file a symbolic link points at, not the link.
    std::error_code ec;
    std::filesystem::path target(path);
    if (std::filesystem::is_symlink(target, ec))
        target = std::filesystem::weakly_canonical(target, ec);
    const std::filesystem::path dir = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");

    std::string name = target.filename().string();
    name.insert(0, 1, '.');
    name.append(".velto-XXXXXX");
    std::string temp = (dir / name).string();
    const int fd = mkstemp(temp.data());
    if (fd < 0) {
        error = Reason();
        return false;
    }
    // A replaced file keeps its permissions; a new one gets the usual ones.
    struct stat st {};
    mode_t mode;
    if (stat(target.c_str(), &st) == 0) {
        mode = st.st_mode & 07777;
    } else {
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    bool ok = fchmod(fd, mode) == 0 || (error = Reason(), false);
    ok = ok && WriteFd(fd, data, size, error);
    ok = ok && (fsync(fd) == 0 || (error = Reason(), false));
    if (close(fd) != 0 && ok) {
        error = Reason();
        ok = false;
    }
    ok = ok && (rename(temp.c_str(), target.c_str()) == 0 || (error = Reason(), false));
    if (!ok)
        unlink(temp.c_str());
    return ok;
}

} // namespace velto::conv
