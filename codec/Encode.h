#pragma once
// Working text to the bytes of a file format. Same buffer contract as the decoders:
// src holds length bytes plus a NUL, dst capacity bytes; the result excludes the NUL.
#include <cstddef>

#include "codec/GetaCount.h"
#include "codec/Jis.h"
#include "codec/TextFormat.h"

namespace velto {

std::ptrdiff_t EncodeCr(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t capacity);
std::ptrdiff_t EncodeEuc(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t capacity);
std::ptrdiff_t EncodeJis(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t capacity);

// EncodeEuc adding to `lost` what CountEncodeLosses counts for the same text, in the
// same walk: every character that is lost takes a step of its own.
std::ptrdiff_t EncodeEucCounting(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length,
                                 std::ptrdiff_t capacity, GetaLoss& lost);

// The Network format one block of the text at a time: the block starts in `mode` and
// leaves it as the block ends it; the last block (`close`) ends in ASCII mode, as
// EncodeJis does. A block must not end inside a character or a CR LF. With `lost`, what
// CountEncodeLosses counts for the block is added to it, as EncodeEucCounting does.
std::ptrdiff_t EncodeJisBlock(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length,
                              std::ptrdiff_t capacity, detail::JisMode& mode, bool close, GetaLoss* lost = nullptr);

// The encoder for a TextFormat value; the Windows format is a copy of the working text.
std::ptrdiff_t EncodeFromWorkingText(TextFormat format, const unsigned char* src, unsigned char* dst,
                                     std::ptrdiff_t length, std::ptrdiff_t capacity);

} // namespace velto
