#include "codec/Conversion.h"

#include "codec/Decode.h"
#include "codec/Encode.h"
#include "codec/TextFormat.h"

#include <cstdint>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace velto {
namespace {

// A file of many megabytes touches every page of its buffers once, and one fault per
// 4 KiB page is a large part of converting it: huge pages cut the faults by 512. Only
// a hint, so failure changes nothing; the memory stays uninitialised, so untouched
// pages still cost nothing.
void AdviseHugePages(unsigned char* data, std::ptrdiff_t capacity) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t kHugePage = std::uintptr_t{1} << 21;
    if (capacity < static_cast<std::ptrdiff_t>(2 * kHugePage))
        return;
    const std::uintptr_t begin = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (reinterpret_cast<std::uintptr_t>(data) + static_cast<std::uintptr_t>(capacity)) & ~(kHugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)capacity;
#endif
}

} // namespace

ByteBuffer AllocateBuffer(std::ptrdiff_t capacity) {
    if (capacity < 1)
        capacity = 1;
    ByteBuffer buffer;
    buffer.data.reset(new unsigned char[static_cast<std::size_t>(capacity)]);
    AdviseHugePages(buffer.data.get(), capacity);
    buffer.capacity = capacity;
    buffer.data[0] = 0;
    return buffer;
}

ByteBuffer DecodeFileBytes(const unsigned char* file, std::ptrdiff_t n, int format) {
    ByteBuffer text = AllocateBuffer(OutputCapacity(n));
    text.size = DecodeToWorkingText(format, file, text.data.get(), n, text.capacity);
    return text;
}

ByteBuffer EncodeWorkingText(const unsigned char* text, std::ptrdiff_t n, int format) {
    const TextFormat target = format == kFormatUnix || format == kFormatNetwork || format == kFormatMac
                                  ? static_cast<TextFormat>(format)
                                  : kFormatWindows;
    ByteBuffer bytes = AllocateBuffer(EncodeCapacity(n, target));
    bytes.size = EncodeFromWorkingText(target, text, bytes.data.get(), n, bytes.capacity);
    return bytes;
}

} // namespace velto
