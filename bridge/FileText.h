#pragma once
// A document's file bytes and its working text, both ways, for every format, the
// whole text at once: the road that the block-by-block ones (the editor's load and
// save, velto-conv) are held to in the tests and benchmarks. A UTF-8 file goes over
// the bridge and the document's lending table; the other formats over the codec, a
// lent code written as what the format can hold of its character.
#include <cstddef>

#include "bridge/CodeLending.h"
#include "codec/Conversion.h"
#include "codec/TextFormat.h"

namespace velto {

// Decodes n file bytes (file[n] must be NUL) of `format` into a buffer of at least
// OutputCapacity(n) bytes, so the .LOG stamp fits behind the text. A UTF-8 file's
// mark is left out and its characters held in `lending`. `lost` receives the
// characters that became the geta mark.
ByteBuffer DecodeDocumentFile(const unsigned char* file, std::ptrdiff_t n, TextFormat format, CodeLending& lending,
                              GetaLoss& lost);

// What encoding n bytes of working text to `format` loses: the format's own losses
// and the lent characters that a Shift_JIS based format cannot hold (a JIS twin or a
// user-defined character of the text's own is written as its code, not lost).
GetaLoss CountDocumentLosses(const unsigned char* text, std::ptrdiff_t n, TextFormat format,
                             const CodeLending& lending);

// The bytes a save writes for the working text in `text`, whose buffer it takes.
ByteBuffer EncodeDocumentText(ByteBuffer&& text, TextFormat format, Utf8Form form, const CodeLending& lending);

} // namespace velto
