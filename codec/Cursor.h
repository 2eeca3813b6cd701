#pragma once
// The position of a converter's walk: source and output offsets, the capacity stop,
// and the small writes every converter makes. Internal to codec/.
#include <cstddef>
#include <cstdint>

#include "codec/Kernels.h"
#include "codec/portable/Blocks16.h"

namespace velto::detail {

inline constexpr unsigned char kCr = 0x0D;
inline constexpr unsigned char kLf = 0x0A;

// The fast paths take a whole block of steps at once; they are used only where the
// block lies inside the source (before its terminating NUL) and every step in it
// would pass the capacity check, so the result is the same as step by step.
struct Cursor {
    const unsigned char* src;
    unsigned char* dst;
    std::ptrdiff_t length;
    std::ptrdiff_t stop; // steps run while written <= stop
    std::ptrdiff_t i = 0;
    std::ptrdiff_t w = 0;

    bool Running() const { return i < length && w <= stop; }
    bool BlockFits() const { return i + kBlock <= length && w + kBlock <= stop; }
    void Put(unsigned char b) { dst[w++] = b; }
    void PutPair(std::uint16_t v) {
        dst[w] = static_cast<unsigned char>(v >> 8);
        dst[w + 1] = static_cast<unsigned char>(v);
        w += 2;
    }
    void Put3(unsigned char a, unsigned char b, unsigned char c) {
        Put(a);
        Put(b);
        Put(c);
    }
    // Consumes a line break (CR LF, lone CR or lone LF) if there is one.
    bool TakeLineBreak(unsigned char b) {
        if (b == kCr)
            i += src[i + 1] == kLf ? 2 : 1;
        else if (b == kLf)
            i += 1;
        else
            return false;
        return true;
    }
    // The decoders' rule: every kind of line break becomes CR LF.
    bool LineBreak(unsigned char b) {
        if (!TakeLineBreak(b))
            return false;
        Put(kCr);
        Put(kLf);
        return true;
    }
    std::ptrdiff_t Finish() {
        dst[w] = 0;
        return w;
    }
};

// When a converter tries its wide loop: once after each of its steps, but where the
// loop takes little before it stops (text full of bytes it leaves to the steps and the
// 16-byte blocks, such as half-width katakana), not for the next few steps, so such
// text keeps the speed of the 16-byte blocks. Closed for good without a wide loop.
class BlockGate {
public:
    explicit BlockGate(bool on) : m_on(on) {}
    bool Open() {
        if (m_rest > 0) {
            --m_rest;
            return false;
        }
        return m_on;
    }
    void Took(std::ptrdiff_t bytes) {
        if (bytes < 2 * kTaken)
            m_rest = kRest;
    }

private:
    static constexpr std::ptrdiff_t kTaken = 32;
    static constexpr int kRest = 16;
    bool m_on;
    int m_rest = 0;
};

// The wide loop first where the table has one, once after each step (live says
// whether this step may still try); the 16-byte loops take what it leaves.
[[gnu::always_inline]] inline void WideBlocks(Cursor& c, BlockGate& gate, bool& live, BlockLoop loop) {
    if (!live)
        return;
    live = false;
    const BlockProgress done = loop(c.src, c.dst, c.length, c.stop, c.i, c.w);
    gate.Took(done.i - c.i);
    c.i = done.i;
    c.w = done.w;
}

// The same for the Network format's loops, which carry the mode along.
[[gnu::always_inline]] inline void WideBlocks(Cursor& c, BlockGate& gate, JisMode& mode, ModeBlockLoop loop) {
    if (!gate.Open())
        return;
    const BlockProgress done = loop(c.src, c.dst, c.length, c.stop, c.i, c.w, mode);
    gate.Took(done.i - c.i);
    c.i = done.i;
    c.w = done.w;
}

} // namespace velto::detail
