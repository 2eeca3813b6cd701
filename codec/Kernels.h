#pragma once
// The wide block loops (kernels) the converters hand their text to, one table per
// instruction set, and the one place that chooses the table this process uses.
//
// Each loop takes whole blocks from source offset i and output offset w while a block
// lies inside the source and its largest output fits below `stop` (the last output
// offset at which a step may begin), and returns where it stopped: always at a step
// boundary, so the converter's own steps and 16-byte blocks go on from there with the
// same result. A table without wide loops for an operation holds nullptr there.
#include <cstddef>
#include <span>
#include <string>

#include "codec/GetaCount.h"
#include "codec/Jis.h"

// The plain build (VELTO_CODEC_PLAIN) is what a CPU without SSE2 compiles: no vector
// code at all, so the portable walks run their plain loops and no other table exists.
#if !defined(VELTO_CODEC_PLAIN) && defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VELTO_CODEC_X86_KERNELS 1
#endif

namespace velto::detail {

struct BlockProgress {
    std::ptrdiff_t i;
    std::ptrdiff_t w;
};

using BlockLoop = BlockProgress (*)(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length,
                                    std::ptrdiff_t stop, std::ptrdiff_t i, std::ptrdiff_t w);

// The Network format's loops also carry the mode; in modes other than ASCII and kanji
// they return at once.
using ModeBlockLoop = BlockProgress (*)(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length,
                                        std::ptrdiff_t stop, std::ptrdiff_t i, std::ptrdiff_t w, JisMode& mode);

// The scan from the end backwards over whole groups of bytes while none holds a
// decisive kanji marker (ESC or a byte only Shift_JIS uses): where it stopped (the
// bytes from there on are done), and whether those bytes hold an EUC byte or a NUL.
struct ScanProgress {
    std::ptrdiff_t end;
    bool euc;
    bool nul;
};
using ScanBackLoop = ScanProgress (*)(const unsigned char* data, std::ptrdiff_t end);

// The count of characters an encoding to EUC-JP or ISO-2022-JP cannot hold, over the
// whole 64-byte chunks of n bytes of working text: returns where the chunks end, with
// `carry` set when the byte there is the trail of a lead before it.
using LossCountLoop = std::ptrdiff_t (*)(const unsigned char* text, std::ptrdiff_t n, GetaLoss& loss, unsigned& carry);

// Copies whole blocks of ASCII from src to dst (both n bytes long) and returns the
// offset of the first byte above ASCII, or where the whole blocks end.
using AsciiCopyLoop = std::ptrdiff_t (*)(const unsigned char* src, unsigned char* dst, std::ptrdiff_t n);

// Checks the whole blocks of n bytes as UTF-8 (valid as Utf8Check.h takes it): -1 when
// they are not; else where the check is to go on, the start of a character whose bytes
// the blocks checked so far, with `high` set when a byte before it is above ASCII.
using Utf8CheckLoop = std::ptrdiff_t (*)(const unsigned char* data, std::ptrdiff_t n, bool& high);

struct KernelTable {
    const char* name; // "portable", "avx2", "avx512"
    const char* features; // the CPU features it needs, comma-separated as the compiler names them
    ScanBackLoop scanBack;
    BlockLoop decodeSjis;
    BlockLoop decodeEuc;
    ModeBlockLoop decodeJis;
    BlockLoop encodeCr;
    BlockLoop encodeEuc;
    ModeBlockLoop encodeJis;
    LossCountLoop countLosses;
    AsciiCopyLoop copyAscii;
    Utf8CheckLoop checkUtf8;
};

// The tables built into this program, narrowest first; the first is the portable one.
std::span<const KernelTable* const> KernelTables();

// The CPU features of `features` this CPU lacks, comma-separated; empty when it runs them.
std::string MissingCpuFeatures(const KernelTable& table);

// The table in use: the widest this CPU runs, chosen at the first call, unless the
// environment says otherwise then: VELTO_CODEC_PORTABLE (not empty, not "0") gives the
// portable table, VELTO_CODEC_AVX2 none wider than AVX2.
const KernelTable& Kernels();

// For tests: the table every converter uses from now on (one this CPU runs).
void UseKernels(const KernelTable& table);

} // namespace velto::detail
