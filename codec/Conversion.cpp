#include "codec/Conversion.h"

#include "codec/Decode.h"
#include "codec/Encode.h"
#include "codec/TextFormat.h"

#include <new>

namespace velto {

ByteBuffer AllocateBuffer(std::ptrdiff_t capacity) {
    if (capacity < 1)
        capacity = 1;
    ByteBuffer buffer;
    buffer.data.reset(new unsigned char[static_cast<std::size_t>(capacity)]);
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
