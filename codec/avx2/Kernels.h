#pragma once
// The 32-byte loops for CPUs with AVX2, with the contract of codec/Kernels.h. Each is
// taken whole or not at all: it leaves at the first block it cannot take and hands back
// a pair or CR LF begun at the block's end.
#include "codec/Kernels.h"

namespace velto::detail::avx2 {

ScanProgress ScanBack(const unsigned char* data, std::ptrdiff_t end);

// Working text as it is (Shift_JIS): copied, line breaks made CR LF.
BlockProgress DecodeSjisBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                               std::ptrdiff_t i, std::ptrdiff_t w);
// EUC-JP to working text: ASCII and pairs of bytes in 0xA1-0xFE.
BlockProgress DecodeEucBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                              std::ptrdiff_t i, std::ptrdiff_t w);
// ISO-2022-JP to working text: runs of ASCII or kanji and the step after each (an
// escape sequence between the two, a line break, a NUL).
BlockProgress DecodeJisBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                              std::ptrdiff_t i, std::ptrdiff_t w, JisMode& mode);

// Working text to the Mac format: line breaks made CR.
BlockProgress EncodeCrBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                             std::ptrdiff_t i, std::ptrdiff_t w);
// Working text to EUC-JP: ASCII, double-byte characters and line breaks (made LF).
BlockProgress EncodeEucBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                              std::ptrdiff_t i, std::ptrdiff_t w);
// Working text to ISO-2022-JP: ASCII, kanji and CR LF, with the escape sequences.
BlockProgress EncodeJisBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                              std::ptrdiff_t i, std::ptrdiff_t w, JisMode& mode);

// The characters EUC-JP and ISO-2022-JP cannot hold, 64 bytes at a time.
std::ptrdiff_t CountLossChunks(const unsigned char* text, std::ptrdiff_t n, GetaLoss& loss, unsigned& carry);

// UTF-8 checked 32 bytes at a time.
std::ptrdiff_t CheckUtf8Blocks(const unsigned char* data, std::ptrdiff_t n, bool& high);

// Runs of ASCII copied as they are, 32 bytes at a time.
std::ptrdiff_t CopyAsciiBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t n);

} // namespace velto::detail::avx2
