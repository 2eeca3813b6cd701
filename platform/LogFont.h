#pragma once
// A font description with the fields of the settings (FontSize is lfHeight,
// FontWeight lfWeight, FontStyle the three effect flags, FontName lfFaceName).
#include <cstdint>

namespace velto {

struct LogFont {
    int lfHeight = 0;      // negative: character height in pixels
    int lfWidth = 0;
    int lfEscapement = 0;
    int lfOrientation = 0;
    int lfWeight = 0;      // 0 default, 400 normal, 700 bold
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 128; // Shift_JIS
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 1; // fixed pitch
    char lfFaceName[32] = {};          // NUL-terminated, at most 31 bytes
};

} // namespace velto
