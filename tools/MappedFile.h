#pragma once
// A regular file mapped read-only into memory, followed by at least one NUL byte, so
// the converters read the page cache directly instead of a copy of the file.
#include <cstddef>
#include <utility>

namespace velto::conv {

class MappedFile {
public:
    MappedFile() = default;
    MappedFile(MappedFile&& other) noexcept
        : address_(std::exchange(other.address_, nullptr)), length_(std::exchange(other.length_, 0)),
          size_(std::exchange(other.size_, 0)), slot_(std::exchange(other.slot_, -1)) {}
    MappedFile& operator=(MappedFile&& other) noexcept {
        if (this != &other) {
            Unmap();
            address_ = std::exchange(other.address_, nullptr);
            length_ = std::exchange(other.length_, 0);
            size_ = std::exchange(other.size_, 0);
            slot_ = std::exchange(other.slot_, -1);
        }
        return *this;
    }
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile() { Unmap(); }

    // Maps the first size bytes of the open file fd; false if the system refuses, and
    // the caller reads the file instead.
    bool Map(int fd, std::ptrdiff_t size);

    const unsigned char* data() const { return static_cast<const unsigned char*>(address_); }
    // True once another program cut the file short while it was mapped: what was read
    // since is zeros in place of the vanished bytes, and the file must be refused.
    bool CutShort() const;
    std::ptrdiff_t size() const { return size_; }

private:
    void Unmap();

    void* address_ = nullptr;
    std::size_t length_ = 0; // the whole reservation, the NUL page included
    std::ptrdiff_t size_ = 0;
    int slot_ = -1; // its place among the process's live mappings (see CutShort)
};

} // namespace velto::conv
