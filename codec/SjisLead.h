#pragma once
// The Shift_JIS lead byte, the one byte class that every walk over the text needs: the
// codec's converters, the conversions of the selection and the platform's bridges
// all step over a double-byte character by it.
namespace velto {

// First byte of a double-byte character; the byte after it belongs to the character
// whatever its value. Each vector width of the codec has its own form of this test
// (SjisLeadBytes), which must agree with it.
constexpr bool IsSjisLeadByte(unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

// A byte that may end a double-byte character. A lead byte before any other byte (or
// at the end of the text) is no character: the encoders to EUC-JP and ISO-2022-JP
// write it as the geta mark alone and take the next byte on its own. No lead byte
// lies outside this class, so where pairs begin does not depend on it.
constexpr bool IsSjisTrailByte(unsigned b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

} // namespace velto
