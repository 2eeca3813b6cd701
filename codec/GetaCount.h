#pragma once
// Characters that a conversion cannot carry over and writes as the geta mark (or, for
// the user-defined characters, as bytes that no reader takes back): counted so that
// the user hears of them before they are lost.
#include <cstddef>
#include <cstdint>

#include "codec/TextFormat.h"

namespace velto {

struct GetaLoss {
    static constexpr int kMaxSamples = 5;

    std::ptrdiff_t count = 0;
    std::ptrdiff_t firstLine = 0; // line of the first one, counted from 1; 0 when count is 0
    // The first different characters lost, as working-text codes (lead << 8 | trail).
    // Only the encoders' count fills them: a decoder's lost characters have no code here.
    std::uint16_t samples[kMaxSamples] = {};
    int sampleCount = 0;
};

// What encoding n bytes of working text (text[n] must be NUL) to `format` loses: the
// double-byte characters with a lead byte from 0xF0 (IBM extensions and user-defined
// characters), which EUC-JP and ISO-2022-JP cannot hold. The Windows and Mac formats
// hold every character.
GetaLoss CountEncodeLosses(const unsigned char* text, std::ptrdiff_t n, TextFormat format);

// The line, counted from 1, of working-text offset `at`: one more than the LF bytes before it.
std::ptrdiff_t LineOfOffset(const unsigned char* text, std::ptrdiff_t at);

} // namespace velto
