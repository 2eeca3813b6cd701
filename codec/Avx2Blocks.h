#pragma once
// 32-byte block loops for CPUs with AVX2, chosen at run time. Each takes whole blocks
// from source offset i and output offset w while a block lies inside the source and
// its largest output fits below `stop` (the last output offset at which a step may
// begin), and returns where it stopped: always at a step boundary, so the caller's
// byte-at-a-time steps and 16-byte blocks go on from there with the same result.
#include <cstddef>

namespace velto::detail {

struct BlockProgress {
    std::ptrdiff_t i;
    std::ptrdiff_t w;
};

using BlockLoop = BlockProgress (*)(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length,
                                    std::ptrdiff_t stop, std::ptrdiff_t i, std::ptrdiff_t w);

// Whether the AVX2 loops run: the CPU has AVX2 (checked once), the environment
// variable VELTO_CODEC_PORTABLE was not set at the first call, and no test has
// turned them off.
bool Avx2Paths();
// For tests: false makes every converter take its portable path, true restores the default.
void AllowAvx2Paths(bool allowed);

// When a converter tries its 32-byte loop: once after each of its steps, but where the
// loop takes little before it stops (text full of bytes it leaves to the steps and the
// 16-byte blocks, such as half-width katakana), not for the next few steps, so such
// text keeps the speed of the 16-byte blocks.
class Avx2Gate {
public:
    explicit Avx2Gate(bool on) : on_(on) {}
    bool Open() {
        if (rest_ > 0) {
            --rest_;
            return false;
        }
        return on_;
    }
    void Took(std::ptrdiff_t bytes) {
        if (bytes < 2 * kTaken)
            rest_ = kRest;
    }

private:
    static constexpr std::ptrdiff_t kTaken = 32;
    static constexpr int kRest = 16;
    bool on_;
    int rest_ = 0;
};

// The scan from the end backwards over whole groups of bytes while none holds a
// decisive kanji marker (ESC or a byte only Shift_JIS uses): where it stopped (the
// bytes from there on are done), and whether those bytes hold an EUC byte or a NUL.
struct ScanProgress {
    std::ptrdiff_t end;
    bool euc;
    bool nul;
};
ScanProgress ScanBackAvx2(const unsigned char* data, std::ptrdiff_t end);

// Working text as it is (Shift_JIS): copied, line breaks made CR LF.
BlockProgress SjisDecodeBlocksAvx2(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                                   std::ptrdiff_t i, std::ptrdiff_t w);
// EUC-JP to working text: ASCII and pairs of bytes in 0xA1-0xFE.
BlockProgress EucDecodeBlocksAvx2(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                                  std::ptrdiff_t i, std::ptrdiff_t w);

// Working text to the Mac format: line breaks made CR.
BlockProgress CrEncodeBlocksAvx2(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                                 std::ptrdiff_t i, std::ptrdiff_t w);
// Working text to EUC-JP: ASCII, double-byte characters and line breaks (made LF).
BlockProgress EucEncodeBlocksAvx2(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                                  std::ptrdiff_t i, std::ptrdiff_t w);

// The Network format's loops also carry the mode (0 ASCII, 1 kanji; in the other
// modes they return at once): ASCII, kanji, line breaks, the escape sequences that
// switch between ASCII and kanji (and NULs, decoding); anything else is left to the
// caller's steps.
BlockProgress JisDecodeBlocksAvx2(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                                  std::ptrdiff_t i, std::ptrdiff_t w, int& mode);
BlockProgress JisEncodeBlocksAvx2(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                                  std::ptrdiff_t i, std::ptrdiff_t w, int& mode);

} // namespace velto::detail
