#pragma once
// A font description with the fields of the settings (FontSize is lfHeight,
// FontWeight lfWeight, FontStyle the three effect flags, FontName lfFaceName), and
// the rules for its height and its face name that the editor and the font dialog share.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velto {

struct LogFont {
    int lfHeight = 0; // negative: character height in pixels
    int lfWidth = 0;
    int lfEscapement = 0;
    int lfOrientation = 0;
    int lfWeight = 0; // 0 default, 400 normal, 700 bold
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 128; // Shift_JIS
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 1; // fixed pitch
    char lfFaceName[32] = {}; // NUL-terminated, at most 31 bytes
};

// The height that lfHeight 0 stands for.
inline constexpr int kDefaultFontHeight = -16;

constexpr int FontHeightOrDefault(int lfHeight) { return lfHeight != 0 ? lfHeight : kDefaultFontHeight; }

inline constexpr std::size_t kMaxFaceNameBytes = sizeof(LogFont::lfFaceName) - 1;

// The face name that lfFaceName can hold: the longest start of `utf8` of at most
// kMaxFaceNameBytes bytes that is whole UTF-8 characters. A cut never splits a
// character, and a name that stops being UTF-8 ends before its first bad byte, so
// the field always holds valid UTF-8.
std::string_view FitFaceName(std::string_view utf8);

// Stores FitFaceName(utf8), NUL-terminated and NUL-padded; `utf8` may be the
// font's own field.
void SetFaceName(LogFont& font, std::string_view utf8);

// The field's bytes up to its NUL; all 32 when a caller filled it without one.
std::string_view FaceNameField(const LogFont& font);

} // namespace velto
