#include "codec/Encode.h"

#include "codec/Cursor.h"
#include "codec/Jis.h"
#include "codec/Kernels.h"
#include "codec/LossWalk.h"
#include "codec/PairArithmetic.h"
#include "codec/TextFormat.h"

#include <cstring>

namespace velto {
namespace {

using namespace detail;

// EUC and Mac steps write at most 2 bytes; a JIS step up to 5 (an escape sequence and
// a character or CR LF) and the closing escape sequence 3 more, hence 9.
constexpr std::ptrdiff_t kStepReserve = 4;
constexpr std::ptrdiff_t kJisStepReserve = 9;

// Up to eight double-byte characters at once (their lead bytes at even offsets); a lead
// byte from 0xF0, whose character is lost, takes a step of its own.
[[gnu::always_inline]] inline bool SjisPairRun(Cursor& c, std::uint16_t keep) {
    const unsigned char* p = c.src + c.i;
    const int pairs = LeadingPairs(MaskSjisLead(p) & (MaskSjisTrail(p) >> 1) & ~MaskRange(p, kFirstLostLead, 0xFC));
    if (pairs == 0)
        return false;
    SjisPairs16(c.dst + c.w, c.src + c.i, keep);
    c.i += 2 * pairs;
    c.w += 2 * pairs;
    return true;
}

[[gnu::always_inline]] inline unsigned AsciiSpecialMask(const unsigned char* p) {
    return MaskHigh(p) | MaskEq(p, kCr, kLf, kCr);
}

// After a run, a line break at the step boundary is taken at once, without a branch:
// the run ends at one on most lines. The byte `put` is stored whatever the byte is;
// only the counters say whether it counts. Returns whether a step was taken.
[[gnu::always_inline]] inline bool BreakStep(Cursor& c, unsigned char put) {
    const unsigned char b = c.src[c.i];
    const bool cr = b == kCr;
    const bool lineBreak = cr || b == kLf;
    c.dst[c.w] = put;
    c.w += lineBreak ? 1 : 0;
    c.i += (lineBreak ? 1 : 0) + (cr && c.src[c.i + 1] == kLf ? 1 : 0);
    return lineBreak;
}

// The same for the Network format in ASCII mode, where a line break is CR LF.
[[gnu::always_inline]] inline bool CrLfStep(Cursor& c) {
    const unsigned char b = c.src[c.i];
    const bool cr = b == kCr;
    const bool lineBreak = cr || b == kLf;
    c.dst[c.w] = kCr;
    c.dst[c.w + 1] = kLf;
    c.w += lineBreak ? 2 : 0;
    c.i += (lineBreak ? 1 : 0) + (cr && c.src[c.i + 1] == kLf ? 1 : 0);
    return lineBreak;
}

// The step at a lead byte, in EUC form: its pair's, or the geta mark for a lead byte
// without a trail byte, which then stands alone, so that the byte after it (a line
// break, an ASCII letter) is converted on its own and no byte is made up. The blocks
// leave every lost character to this step, which counts it in `lost` when there is one.
[[gnu::always_inline]] inline std::uint16_t SjisStepToEuc(Cursor& c, GetaLoss* lost) {
    if (lost)
        NoteIfLost(*lost, c.src, c.i);
    const unsigned char b = c.src[c.i], t = c.src[c.i + 1];
    if (!IsSjisTrailByte(t)) {
        c.i += 1;
        return kEucGeta;
    }
    c.i += 2;
    return SjisPairToEuc(b, t);
}

} // namespace

std::ptrdiff_t EncodeCr(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t capacity) {
    if (capacity <= 0)
        return 0;
    Cursor c{src, dst, length, capacity - kStepReserve};
    const BlockLoop blocks = Kernels().encodeCr;
    BlockGate gate(blocks != nullptr);
    while (c.Running()) {
        bool live = gate.Open();
        WideBlocks(c, gate, live, blocks);
        while (c.BlockFits()) {
            const int n = LowestBit(MaskEq(src + c.i, kCr, kLf, kCr) | 0x10000u);
            Copy16(c.dst + c.w, src + c.i);
            c.i += n;
            c.w += n;
            if (n < kBlock)
                BreakStep(c, kCr);
        }
        if (!c.Running())
            break;
        const unsigned char b = src[c.i];
        if (c.TakeLineBreak(b)) {
            c.Put(kCr);
        } else {
            c.Put(b);
            ++c.i;
        }
    }
    return c.Finish();
}

namespace {

std::ptrdiff_t EncodeEucTo(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t capacity,
                           GetaLoss* lost) {
    if (capacity <= 0)
        return 0;
    Cursor c{src, dst, length, capacity - kStepReserve};
    const BlockLoop blocks = Kernels().encodeEuc;
    BlockGate gate(blocks != nullptr);
    while (c.Running()) {
        bool live = gate.Open();
        // ASCII and double-byte characters, then a line break; anything else takes a step below.
        while (c.BlockFits()) {
            if (live) {
                WideBlocks(c, gate, live, blocks);
                if (!c.BlockFits())
                    break;
            }
            // Whole blocks of ASCII or of double-byte characters go first: their length
            // is known before the masks are, so the next load need not wait for them.
            const unsigned char* p = src + c.i;
            if (AsciiSpecialMask(p) == 0) {
                Copy16(c.dst + c.w, p);
                c.i += kBlock;
                c.w += kBlock;
                continue;
            }
            if ((MaskSjisLead(p) & 0x5555u) == 0x5555u && (MaskSjisTrail(p) & 0xAAAAu) == 0xAAAAu &&
                (MaskRange(p, kFirstLostLead, 0xFC) & 0x5555u) == 0) {
                SjisPairs16(c.dst + c.w, p, 0xFFFF);
                c.i += kBlock;
                c.w += kBlock;
                continue;
            }
            if (MaskRange(p, 0xA1, 0xDF) == 0xFFFFu && c.w + 2 * kBlock <= c.stop) {
                KanaToEuc32(c.dst + c.w, p);
                c.i += kBlock;
                c.w += 2 * kBlock;
                continue;
            }
            const int n = SjisMixedBlock(c.dst + c.w, p);
            c.i += n;
            c.w += n;
            if (n >= kBlock - 1) // a whole block, or all but a pair that goes on in the next
                continue;
            if (!BreakStep(c, kLf) && n == 0)
                break;
        }
        if (!c.Running())
            break;
        const unsigned char b = src[c.i];
        if (IsSjisLeadByte(b)) {
            c.PutPair(SjisStepToEuc(c, lost));
        } else if (c.TakeLineBreak(b)) {
            c.Put(kLf);
        } else if (b >= 0xA1 && b <= 0xDF) {
            c.Put(0x8E);
            c.Put(b);
            ++c.i;
        } else {
            c.Put(b);
            ++c.i;
        }
    }
    return c.Finish();
}

} // namespace

std::ptrdiff_t EncodeEuc(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t capacity) {
    return EncodeEucTo(src, dst, length, capacity, nullptr);
}

std::ptrdiff_t EncodeEucCounting(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length,
                                 std::ptrdiff_t capacity, GetaLoss& lost) {
    return EncodeEucTo(src, dst, length, capacity, &lost);
}

namespace {

[[gnu::always_inline]] inline void EnterMode(Cursor& c, JisMode& mode, JisMode wanted) {
    if (mode == wanted)
        return;
    mode = wanted;
    const unsigned char* escape = wanted == JisMode::kKanji ? kToKanji : wanted == JisMode::kKana ? kToKana : kToAscii;
    c.Put3(escape[0], escape[1], escape[2]);
}

} // namespace

std::ptrdiff_t EncodeJisBlock(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length,
                              std::ptrdiff_t capacity, JisMode& mode, bool close, GetaLoss* lost) {
    if (capacity <= 0)
        return 0;
    Cursor c{src, dst, length, capacity - kJisStepReserve};
    const ModeBlockLoop blocks = Kernels().encodeJis;
    BlockGate gate(blocks != nullptr);
    while (c.Running()) {
        WideBlocks(c, gate, mode, blocks);
        if (mode == JisMode::kAscii) {
            // CR LF stays CR LF, so runs take it as it is; lone breaks become CR LF.
            while (c.BlockFits()) {
                const int n = LowestBit(MaskHigh(src + c.i) | CrLfStopMask(src + c.i) | 0x10000u);
                Copy16(c.dst + c.w, src + c.i);
                c.i += n;
                c.w += n;
                if (n == kBlock)
                    continue;
                if (!CrLfStep(c) && n == 0)
                    break;
            }
        } else if (mode == JisMode::kKanji) {
            while (c.BlockFits() && SjisPairRun(c, kJisMask)) {
            }
        } else {
            while (c.BlockFits()) {
                const int n = LeadingBytes(MaskRange(src + c.i, 0xA1, 0xDF));
                if (n == 0)
                    break;
                And16(c.dst + c.w, src + c.i, 0x7F);
                c.i += n;
                c.w += n;
            }
        }
        if (!c.Running())
            break;
        const unsigned char b = src[c.i];
        if (IsSjisLeadByte(b)) {
            EnterMode(c, mode, JisMode::kKanji);
            c.PutPair(SjisStepToEuc(c, lost) & kJisMask);
        } else if (c.TakeLineBreak(b)) {
            EnterMode(c, mode, JisMode::kAscii);
            c.Put(kCr);
            c.Put(kLf);
        } else if (b >= 0xA1 && b <= 0xDF) {
            EnterMode(c, mode, JisMode::kKana);
            c.Put(b & 0x7F);
            ++c.i;
        } else {
            EnterMode(c, mode, JisMode::kAscii);
            c.Put(b);
            ++c.i;
        }
    }
    if (close)
        EnterMode(c, mode, JisMode::kAscii); // the output always ends in ASCII mode
    return c.Finish();
}

std::ptrdiff_t EncodeJis(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t capacity) {
    JisMode mode = JisMode::kAscii;
    return EncodeJisBlock(src, dst, length, capacity, mode, true);
}

std::ptrdiff_t EncodeFromWorkingText(TextFormat format, const unsigned char* src, unsigned char* dst,
                                     std::ptrdiff_t length, std::ptrdiff_t capacity) {
    switch (format) {
    case kFormatUnix: return EncodeEuc(src, dst, length, capacity);
    case kFormatNetwork: return EncodeJis(src, dst, length, capacity);
    case kFormatMac: return EncodeCr(src, dst, length, capacity);
    default: {
        if (capacity <= 0)
            return 0;
        std::ptrdiff_t n = length < 0 ? 0 : length;
        if (n > capacity - 1)
            n = capacity - 1;
        std::memcpy(dst, src, static_cast<std::size_t>(n));
        dst[n] = 0;
        return n;
    }
    }
}

} // namespace velto
