#pragma once
// ISO-2022-JP's modes and the escape sequences that switch between them, for the
// Network format's decoders and encoders of every width.
#include <cstdint>

namespace velto::detail {

// The character set in force; the wide loops run in ASCII and kanji mode only.
enum class JisMode : std::uint8_t { kAscii = 0, kKanji = 1, kKana = 2, kSupplementary = 3 };

inline constexpr unsigned char kEsc = 0x1B;

// The sequences the encoders write, each padded to 4 bytes for one 4-byte store.
inline constexpr unsigned char kToKanji[4] = {kEsc, '$', 'B', 0};
inline constexpr unsigned char kToAscii[4] = {kEsc, '(', 'B', 0};
inline constexpr unsigned char kToKana[4] = {kEsc, '(', 'I', 0};
inline constexpr int kEscapeLength = 3;

// The three-byte sequences to kanji (ESC $ @, ESC $ B) and to ASCII (ESC ( B, ESC ( J)
// by their two bytes after the ESC; the only ones the wide loops take.
inline constexpr bool IsToKanji(unsigned char b1, unsigned char b2) { return b1 == '$' && (b2 == '@' || b2 == 'B'); }
inline constexpr bool IsToAscii(unsigned char b1, unsigned char b2) { return b1 == '(' && (b2 == 'B' || b2 == 'J'); }

} // namespace velto::detail
