#pragma once
// Whole-buffer conversions shared by the editor's load and save and by velto-conv,
// so both take exactly the same path through the codecs.
#include <cstddef>
#include <memory>

#include "codec/GetaCount.h"

namespace velto {

// An owned byte buffer whose first `size` bytes are used and followed by a NUL.
// Allocated uninitialised: pages the converter never touches cost no memory.
struct ByteBuffer {
    std::unique_ptr<unsigned char[]> data;
    std::ptrdiff_t size = 0;
    std::ptrdiff_t capacity = 0;
};

// Allocates capacity bytes (throws std::bad_alloc); size 0, data[0] = NUL.
ByteBuffer AllocateBuffer(std::ptrdiff_t capacity);

// Decodes n file bytes (file[n] must be NUL) by `format` into a new buffer of
// OutputCapacity(n) bytes, so the .LOG stamp fits behind the text.
// When `lost` is given, it receives the characters that became the geta mark.
ByteBuffer DecodeFileBytes(const unsigned char* file, std::ptrdiff_t n, TextFormat format, GetaLoss* lost = nullptr);

// Encodes n bytes of working text (text[n] must be NUL) to `format`; size is the
// number of bytes that go to the file, never cut short.
ByteBuffer EncodeWorkingText(const unsigned char* text, std::ptrdiff_t n, TextFormat format);

// The bytes a save writes for the working text in `text`, whose buffer it takes: the
// Windows format's bytes are the working text itself, so its buffer comes back as it
// is, without a second buffer of the text's size; any other format is encoded and
// the working text released.
ByteBuffer EncodeWorkingText(ByteBuffer&& text, TextFormat format);

} // namespace velto
