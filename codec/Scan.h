#pragma once
// One pass over a file's raw bytes: kanji code, last line break, NUL bytes.
#include <cstddef>
#include <cstdint>

#include "codec/TextFormat.h"

namespace velto {

// data holds length bytes followed by a NUL that the look-ahead after a CR may read.
// Sets kanjiCode and lineBreak (values of KanjiCode and LineBreak) and returns the
// flags (kScanHasNul).
std::uint8_t ScanKanjiCode(const unsigned char* data, std::ptrdiff_t length, KanjiCode& kanjiCode,
                           LineBreak& lineBreak);

} // namespace velto
