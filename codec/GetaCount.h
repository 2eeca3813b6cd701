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
    std::ptrdiff_t firstAt = 0; // the encoders' count: the first one's offset in the text counted
    // The first different characters lost, as working-text codes (lead << 8 | trail, or
    // the lead byte alone when no trail byte follows it).
    // Only the encoders' count fills them: a decoder's lost characters have no code here.
    std::uint16_t samples[kMaxSamples] = {};
    int sampleCount = 0;

    // Keeps `code` among the samples unless it is one already or they are full.
    void AddSample(std::uint16_t code) {
        if (sampleCount == kMaxSamples)
            return;
        for (int k = 0; k < sampleCount; ++k)
            if (samples[k] == code)
                return;
        samples[sampleCount++] = code;
    }
};

// What encoding n bytes of working text (text[n] must be NUL) to `format` loses: the
// double-byte characters with a lead byte from 0xF0 (IBM extensions and user-defined
// characters), which EUC-JP and ISO-2022-JP cannot hold, and the lead bytes without a
// trail byte, which they write as the geta mark. The Windows and Mac formats hold
// every byte.
GetaLoss CountEncodeLosses(const unsigned char* text, std::ptrdiff_t n, TextFormat format);

// The line, counted from 1, of working-text offset `at`: one more than the LF bytes before it.
std::ptrdiff_t LineOfOffset(const unsigned char* text, std::ptrdiff_t at);

} // namespace velto
