#pragma once
// 64-byte block loops for CPUs with AVX-512 (BW, VBMI, VBMI2) and BMI2, chosen at run
// time where they beat the 32-byte loops by more than their width: their masks need no
// moving out of the vector unit, and bytes are packed out of a block or spread into
// it in one instruction.
// They keep the contract of the loops in Avx2Blocks.h.
#include "codec/Avx2Blocks.h"

namespace velto::detail {

// Whether the AVX-512 loops run: the CPU has them (checked once), the environment
// variable VELTO_CODEC_AVX2 was not set at the first call, the AVX2 loops run, and no
// test has turned them off.
bool Avx512Paths();
// For tests: false leaves the AVX2 loops as the widest, true restores the default.
void AllowAvx512Paths(bool allowed);

// EUC-JP to working text: ASCII, kanji pairs, half-width katakana and line breaks.
BlockProgress EucDecodeBlocksAvx512(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length,
                                    std::ptrdiff_t stop, std::ptrdiff_t i, std::ptrdiff_t w);
// ISO-2022-JP to working text in ASCII and kanji, whatever the changes of mode
// between them; anything else is left to the caller's steps.
BlockProgress JisDecodeBlocksAvx512(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length,
                                    std::ptrdiff_t stop, std::ptrdiff_t i, std::ptrdiff_t w, int& mode);

// Working text to the Mac format: line breaks made CR.
BlockProgress CrEncodeBlocksAvx512(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length,
                                   std::ptrdiff_t stop, std::ptrdiff_t i, std::ptrdiff_t w);
// Working text to EUC-JP: every byte (pairs, line breaks made LF, katakana).
BlockProgress EucEncodeBlocksAvx512(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length,
                                    std::ptrdiff_t stop, std::ptrdiff_t i, std::ptrdiff_t w);
// Working text to ISO-2022-JP in ASCII and kanji, with CR LF line breaks.
BlockProgress JisEncodeBlocksAvx512(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length,
                                    std::ptrdiff_t stop, std::ptrdiff_t i, std::ptrdiff_t w, int& mode);

} // namespace velto::detail
