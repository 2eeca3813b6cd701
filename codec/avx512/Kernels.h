#pragma once
// The 64-byte loops for CPUs with AVX-512 (BW, VBMI, VBMI2) and BMI2, with the contract
// of codec/Kernels.h. They beat the 32-byte loops by more than their width: their masks
// need no moving out of the vector unit, and bytes are packed out of a block or spread
// into it in one instruction. The scan has none: AVX2's loop is as fast as memory there.
#include "codec/Kernels.h"

namespace velto::detail::avx512 {

// Shift_JIS to working text: blocks without a NUL, every line break made CR LF.
BlockProgress DecodeSjisBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                               std::ptrdiff_t i, std::ptrdiff_t w);
// EUC-JP to working text: ASCII, kanji pairs, half-width katakana and line breaks.
BlockProgress DecodeEucBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                              std::ptrdiff_t i, std::ptrdiff_t w);
// ISO-2022-JP to working text in ASCII and kanji, whatever the changes of mode
// between them; anything else is left to the caller's steps.
BlockProgress DecodeJisBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                              std::ptrdiff_t i, std::ptrdiff_t w, JisMode& mode);

// Working text to the Mac format: line breaks made CR.
BlockProgress EncodeCrBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                             std::ptrdiff_t i, std::ptrdiff_t w);
// Working text to EUC-JP: every byte (pairs, line breaks made LF, katakana).
BlockProgress EncodeEucBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                              std::ptrdiff_t i, std::ptrdiff_t w);
// Working text to ISO-2022-JP in ASCII and kanji, with CR LF line breaks.
BlockProgress EncodeJisBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                              std::ptrdiff_t i, std::ptrdiff_t w, JisMode& mode);

// Runs of ASCII copied as they are, 64 bytes at a time.
std::ptrdiff_t CopyAsciiBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t n);

} // namespace velto::detail::avx512
