#include "codec/Conversion.h"

#include "codec/Decode.h"
#include "codec/Encode.h"
#include "codec/PrefaultAhead.h"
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
    const std::uintptr_t end =
        (reinterpret_cast<std::uintptr_t>(data) + static_cast<std::uintptr_t>(capacity)) & ~(kHugePage - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)capacity;
#endif
}

// How much of its buffer a conversion is likely to fill: the decoders write about as
// many bytes as they read (a CR more for each lone LF), the encoders a few more (escape
// sequences). Only a guess for the helper that faults pages in ahead.
std::ptrdiff_t LikelyOutput(std::ptrdiff_t n, std::ptrdiff_t capacity) {
    const std::ptrdiff_t likely = n + n / 8 + (std::ptrdiff_t{1} << 20);
    return likely < capacity ? likely : capacity;
}

// The format a save writes for a stored format value: an unknown value is saved as
// the Windows format, as the encoders treat it.
TextFormat savedFormat(TextFormat format) {
    return format == kFormatUnix || format == kFormatNetwork || format == kFormatMac ? format : kFormatWindows;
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

ByteBuffer DecodeFileBytes(const unsigned char* file, std::ptrdiff_t n, TextFormat format, GetaLoss* lost) {
    ByteBuffer text = AllocateBuffer(OutputCapacity(n));
    PrefaultAhead prefault(text.data.get(), LikelyOutput(n, text.capacity));
    WrittenGeta written;
    text.size = DecodeToWorkingText(format, file, text.data.get(), n, text.capacity, written);
    prefault.Finish(text.size + 1);
    if (lost) {
        *lost = GetaLoss();
        lost->count = written.count;
        if (written.count > 0)
            lost->firstLine = LineOfOffset(text.data.get(), written.firstAt);
    }
    return text;
}

ByteBuffer EncodeWorkingText(const unsigned char* text, std::ptrdiff_t n, TextFormat format) {
    const TextFormat target = savedFormat(format);
    ByteBuffer bytes = AllocateBuffer(EncodeCapacity(n, target));
    PrefaultAhead prefault(bytes.data.get(), LikelyOutput(n, bytes.capacity));
    bytes.size = EncodeFromWorkingText(target, text, bytes.data.get(), n, bytes.capacity);
    prefault.Finish(bytes.size + 1);
    return bytes;
}

ByteBuffer EncodeWorkingText(ByteBuffer&& text, TextFormat format) {
    ByteBuffer taken = std::move(text);
    if (savedFormat(format) == kFormatWindows)
        return taken;
    return EncodeWorkingText(taken.data.get(), taken.size, format);
}

} // namespace velto
