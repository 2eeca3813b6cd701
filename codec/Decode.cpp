#include "codec/Decode.h"

#include "codec/Cursor.h"
#include "codec/Jis.h"
#include "codec/Kernels.h"
#include "codec/PairArithmetic.h"
#include "codec/TextFormat.h"

namespace velto {
namespace {

using namespace detail;

// Each step writes at most 2 bytes, so steps run while 4 bytes are left: the
// terminator always fits.
constexpr std::ptrdiff_t kStepReserve = 4;

// After a run, the byte at the step boundary is taken at once when it is a line
// break or a NUL, without a branch: the run ends at one of them on most lines. Both
// CR LF bytes are stored whatever the byte is; only the counters say what counts.
// Returns whether a step was taken. The byte after a CR is at most the terminator.
[[gnu::always_inline]] inline bool BreakOrNulStep(Cursor& c) {
    const unsigned char b = c.src[c.i];
    const bool cr = b == kCr;
    const bool lineBreak = cr || b == kLf;
    const bool nul = b == 0x00 && c.i < c.length;
    c.dst[c.w] = kCr;
    c.dst[c.w + 1] = kLf;
    c.w += lineBreak ? 2 : 0;
    c.i += (lineBreak || nul ? 1 : 0) + (cr && c.src[c.i + 1] == kLf ? 1 : 0);
    return lineBreak || nul;
}

#if defined(VELTO_CODEC_SSE2)

// The steady state of DecodeSjis: whole blocks without a NUL and with at most one
// line break that grows (a lone CR or LF), which is nearly every block of a file
// with any kind of line break. Every block advances the source by 16, so the next
// load never waits for this block's masks. Returns at a step boundary, at the first
// block it cannot take whole.
[[gnu::always_inline]] inline void SjisBlocks(Cursor& c) {
    unsigned pending = 0; // the last block ended in the CR of a CR LF
    while (c.BlockFits()) {
        const unsigned char* p = c.src + c.i;
        const __m128i v = Load(p);
        const BlockBreaks breaks = GrowingBreaks(v, p, 0, pending);
        if ((Mask(Eq(v, 0x00)) | (breaks.grow & (breaks.grow - 1))) != 0)
            break;
        StoreWithCrLfAt(c.dst + c.w, v, LowestBit(breaks.grow | 0x10000u));
        c.i += kBlock;
        c.w += kBlock + AnyBit(breaks.grow);
        pending = breaks.pending;
    }
    // A CR LF begun in the last block is left to the step that follows.
    c.i -= pending;
    c.w -= pending;
}

// The same for DecodeEuc: ASCII and pairs of bytes in 0xA1-0xFE, and at most one
// line break that grows. A pair may run over into the next block (the carry).
[[gnu::always_inline]] inline void EucBlocks(Cursor& c) {
    unsigned carry = 0, pending = 0;
    while (c.BlockFits()) {
        const unsigned char* p = c.src + c.i;
        const __m128i v = Load(p);
        const unsigned high = Mask(InRange(v, 0xA1, 0xFE));
        // Every byte in 0xA1-0xFE is in a pair; the rest must be ASCII other than NUL
        // and no trail byte may lie outside 0xA1-0xFE.
        const unsigned notAscii = Mask(_mm_or_si128(v, Eq(v, 0x00)));
        const unsigned leads = PairLeads(high, carry);
        const unsigned trails = ((leads << 1) | carry) & 0xFFFFu;
        const BlockBreaks breaks = GrowingBreaks(v, p, trails, pending);
        if ((((trails | notAscii) & ~high) | (breaks.grow & (breaks.grow - 1))) != 0)
            break;
        // The byte before the block matters only when the first byte is a trail byte.
        const __m128i prev = _mm_or_si128(_mm_slli_si128(v, 1), _mm_cvtsi32_si128(p[-static_cast<int>(carry)]));
        StoreWithCrLfAt(c.dst + c.w, EucToSjis(v, prev, ByteMask(leads), ByteMask(trails)),
                        LowestBit(breaks.grow | 0x10000u));
        c.i += kBlock;
        c.w += kBlock + AnyBit(breaks.grow);
        carry = leads >> 15;
        pending = breaks.pending;
    }
    // A pair or CR LF begun in the last block taken is left to the step that follows.
    c.i -= carry | pending;
    c.w -= carry | pending;
}

#else

inline void SjisBlocks(Cursor&) {}
inline void EucBlocks(Cursor&) {}

#endif

} // namespace

namespace {

// Every decoder's steps begin while the source offset is below `length`; a step may
// read on past it (a CR's LF, a pair's second byte), which is the terminator for a
// whole file and the next real bytes for a block of one. `consumed` receives where
// the steps ended.
std::ptrdiff_t DecodeSjisTo(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length,
                            std::ptrdiff_t capacity, std::ptrdiff_t& consumed) {
    consumed = 0;
    if (capacity <= 0)
        return 0;
    Cursor c{src, dst, length, capacity - kStepReserve};
    const BlockLoop blocks = Kernels().decodeSjis;
    BlockGate gate(blocks != nullptr);
    while (c.Running()) {
        bool live = gate.Open();
        // CR LF is already a working-text line break: runs take it as it is.
        for (;;) {
            WideBlocks(c, gate, live, blocks);
            SjisBlocks(c);
            if (!c.BlockFits())
                break;
            const unsigned stops = MaskEq(src + c.i, 0x00, 0x00, 0x00) | CrLfStopMask(src + c.i);
            Copy16(c.dst + c.w, src + c.i);
            const int n = LowestBit(stops | 0x10000u);
            c.i += n;
            c.w += n;
            if (n < kBlock)
                BreakOrNulStep(c);
        }
        if (!c.Running())
            break;
        const unsigned char b = src[c.i];
        if (c.LineBreak(b))
            continue;
        if (b != 0x00)
            c.Put(b);
        ++c.i;
    }
    consumed = c.i;
    return c.Finish();
}

// The geta mark for a character the working text cannot hold; counted on the way,
// since only these steps write it.
[[gnu::always_inline]] inline void PutGeta(Cursor& c, WrittenGeta& written) {
    if (written.count++ == 0)
        written.firstAt = c.w;
    c.Put(kSjisGeta[0]);
    c.Put(kSjisGeta[1]);
}

// A character cut short: its first byte is followed by one that cannot continue it (a
// line break, ASCII, the end of the file). It becomes the geta mark, and the byte after
// it is read on its own, so the line goes on as it was written.
[[gnu::always_inline]] inline void CutCharacter(Cursor& c, WrittenGeta& written) {
    PutGeta(c, written);
    c.i += 1;
}

// The bytes of an EUC-JP double-byte character.
constexpr bool IsEucByte(unsigned char b) { return b >= 0xA1 && b <= 0xFE; }

std::ptrdiff_t DecodeEucCounting(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length,
                                 std::ptrdiff_t capacity, WrittenGeta& written, std::ptrdiff_t& consumed) {
    consumed = 0;
    if (capacity <= 0)
        return 0;
    Cursor c{src, dst, length, capacity - kStepReserve};
    const BlockLoop blocks = Kernels().decodeEuc;
    BlockGate gate(blocks != nullptr);
    while (c.Running()) {
        bool live = gate.Open();
        // ASCII and pairs whose trail byte is in 0xA1-0xFE too (no NUL can come out of
        // them), then a line break or NUL; anything else takes a step below.
        for (;;) {
            WideBlocks(c, gate, live, blocks);
            EucBlocks(c);
            if (!c.BlockFits())
                break;
            // Whole blocks of ASCII or of pairs go first: their length is known before
            // the masks are, so the next load need not wait for them.
            const unsigned char* p = src + c.i;
            if ((MaskHigh(p) | MaskEq(p, 0x00, kCr, kLf)) == 0) {
                Copy16(c.dst + c.w, p);
                c.i += kBlock;
                c.w += kBlock;
                continue;
            }
            if (MaskRange(p, 0xA1, 0xFE) == 0xFFFFu) {
                EucPairs16(c.dst + c.w, p, 0);
                c.i += kBlock;
                c.w += kBlock;
                continue;
            }
            if (p[0] == 0x8E && c.i + 2 * kBlock <= c.length && EucKana32(c.dst + c.w, p)) {
                // Half-width katakana come in long runs: stay with them.
                do {
                    c.i += 2 * kBlock;
                    c.w += kBlock;
                } while (c.BlockFits() && c.i + 2 * kBlock <= c.length && EucKana32(c.dst + c.w, src + c.i));
                continue;
            }
            const int n = EucMixedBlock(c.dst + c.w, p);
            c.i += n;
            c.w += n;
            if (n >= kBlock - 1) // a whole block, or all but a pair that goes on in the next
                continue;
            if (!BreakOrNulStep(c) && n == 0)
                break;
        }
        if (!c.Running())
            break;
        const unsigned char b = src[c.i];
        if (c.LineBreak(b))
            continue;
        if (IsEucByte(b)) {
            if (IsEucByte(src[c.i + 1])) {
                c.PutPair(EucPairToSjis(b, src[c.i + 1]));
                c.i += 2;
            } else {
                CutCharacter(c, written);
            }
        } else if (b == 0x8E) {
            // Half-width katakana run on, mostly in lines too short for the block above.
            do {
                if (src[c.i + 1] < 0xA1 || src[c.i + 1] > 0xDF) {
                    CutCharacter(c, written);
                    break;
                }
                c.Put(src[c.i + 1]);
                c.i += 2;
            } while (c.Running() && src[c.i] == 0x8E);
        } else if (b == 0x8F) {
            // A JIS X 0212 character: the geta mark for as much of it as is there.
            PutGeta(c, written);
            c.i += 1;
            for (int k = 0; k < 2 && IsEucByte(src[c.i]); ++k)
                c.i += 1;
        } else {
            if (b != 0x00)
                c.Put(b);
            ++c.i;
        }
    }
    consumed = c.i;
    return c.Finish();
}

// Matches the escape sequence at src[i] (an ESC); returns the bytes it takes, 0 for
// none, and sets mode. Bytes past the terminating NUL at src[length] are never read:
// a sequence that would need one does not match.
[[gnu::always_inline]] inline int MatchEscape(const unsigned char* src, std::ptrdiff_t i, std::ptrdiff_t length,
                                              JisMode& mode) {
    const std::ptrdiff_t left = length - i; // src[i + left] is the terminator
    const unsigned char b1 = src[i + 1]; // i < length, so this is at most the terminator
    const unsigned char b2 = left >= 2 ? src[i + 2] : 0;
    const unsigned char b3 = left >= 3 ? src[i + 3] : 0;
    if (IsToKanji(b1, b2)) {
        mode = JisMode::kKanji;
        return kEscapeLength;
    }
    if (b1 == '$' && b2 == '(' && (b3 == 'D' || b3 == 'P')) {
        mode = JisMode::kSupplementary;
        return 4;
    }
    if (IsToAscii(b1, b2)) {
        mode = JisMode::kAscii;
        return kEscapeLength;
    }
    if (b1 == '(' && b2 == 'I') {
        mode = JisMode::kKana;
        return 3;
    }
    if (left >= 2 && (b2 == '&' || b2 == '@'))
        return 3;
    if (b1 == 'K') {
        mode = JisMode::kKanji;
        return 2;
    }
    if (b1 == 'A') {
        mode = JisMode::kAscii;
        return 2;
    }
    return 0;
}

// The Network format's steps also carry the mode in and out; an escape sequence is
// matched against the real bytes, up to `dataLength` (at least length).
std::ptrdiff_t DecodeJisCounting(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length,
                                 std::ptrdiff_t dataLength, std::ptrdiff_t capacity, WrittenGeta& written,
                                 JisMode& modeInOut, std::ptrdiff_t& consumed) {
    consumed = 0;
    if (capacity <= 0)
        return 0;
    // A local copy: the output's stores could alias a mode held by reference, and the
    // loop would read it back from memory at every step.
    JisMode mode = modeInOut;
    Cursor c{src, dst, length, capacity - kStepReserve};
    const ModeBlockLoop blocks = Kernels().decodeJis;
    BlockGate gate(blocks != nullptr);
    while (c.Running()) {
        WideBlocks(c, gate, mode, blocks);
        if (mode == JisMode::kKanji) {
            // 0x21-0x7E holds no ESC, line break or NUL, so both bytes pair; anything
            // else is a step.
            while (c.BlockFits()) {
                const int pairs = LeadingBytes(MaskRange(src + c.i, 0x21, 0x7E)) / 2;
                EucPairs16(c.dst + c.w, src + c.i, 0x80);
                c.i += 2 * pairs;
                c.w += 2 * pairs;
                if (pairs < kBlock / 2)
                    break;
            }
        } else if (mode == JisMode::kAscii) {
            // CR LF is copied as it is.
            while (c.BlockFits()) {
                const unsigned stops = MaskEq(src + c.i, 0x00, kEsc, kEsc) | CrLfStopMask(src + c.i);
                const int n = LowestBit(stops | 0x10000u);
                Copy16(c.dst + c.w, src + c.i);
                c.i += n;
                c.w += n;
                if (n == kBlock)
                    continue;
                if (!BreakOrNulStep(c) && n == 0)
                    break;
            }
        } else if (mode == JisMode::kKana) {
            // The OR would change a line break, so every one ends the run.
            while (c.BlockFits()) {
                const int n = LowestBit(MaskEq(src + c.i, 0x00, kCr, kLf, kEsc) | 0x10000u);
                Or16(c.dst + c.w, src + c.i, 0x80);
                c.i += n;
                c.w += n;
                if (n == kBlock)
                    continue;
                if (!BreakOrNulStep(c) && n == 0)
                    break;
            }
        }
        if (!c.Running())
            break;
        const unsigned char b = src[c.i];
        if (b == kEsc) {
            if (const int taken = MatchEscape(src, c.i, dataLength, mode)) {
                c.i += taken;
                continue;
            }
        }
        const bool twoBytes = mode == JisMode::kKanji || mode == JisMode::kSupplementary;
        if (c.LineBreak(b)) {
            // Every line of ISO-2022-JP ends in ASCII, so a line that does not say so
            // still leaves its kanji behind.
            if (twoBytes)
                mode = JisMode::kAscii;
            continue;
        }
        if (b == 0x00) {
            ++c.i;
            continue;
        }
        if (twoBytes && b < 0x21) {
            // A control byte is never half of a pair.
            c.Put(b);
            ++c.i;
            continue;
        }
        if (twoBytes && src[c.i + 1] < 0x21) {
            // A first byte without its second (before a control byte or the end).
            CutCharacter(c, written);
            continue;
        }
        switch (mode) {
        case JisMode::kKanji:
            c.PutPair(EucPairToSjis(b | 0x80u, src[c.i + 1] | 0x80u));
            c.i += 2;
            break;
        case JisMode::kKana:
            c.Put(static_cast<unsigned char>(b | 0x80));
            ++c.i;
            break;
        case JisMode::kSupplementary:
            PutGeta(c, written);
            c.i += 2;
            break;
        default:
            c.Put(b);
            ++c.i;
            break;
        }
    }
    consumed = c.i;
    modeInOut = mode;
    return c.Finish();
}

} // namespace

std::ptrdiff_t DecodeSjis(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length,
                          std::ptrdiff_t capacity) {
    std::ptrdiff_t consumed;
    return DecodeSjisTo(src, dst, length, capacity, consumed);
}

std::ptrdiff_t DecodeEuc(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t capacity) {
    WrittenGeta written;
    std::ptrdiff_t consumed;
    return DecodeEucCounting(src, dst, length, capacity, written, consumed);
}

std::ptrdiff_t DecodeJis(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t capacity) {
    WrittenGeta written;
    JisMode mode = JisMode::kAscii;
    std::ptrdiff_t consumed;
    return DecodeJisCounting(src, dst, length, length, capacity, written, mode, consumed);
}

std::ptrdiff_t DecodeBlockToWorkingText(TextFormat format, const unsigned char* src, unsigned char* dst,
                                        std::ptrdiff_t stopAt, std::ptrdiff_t length, std::ptrdiff_t capacity,
                                        WrittenGeta& written, BlockDecodeState& state, std::ptrdiff_t& consumed) {
    switch (format) {
    case kFormatUnix: return DecodeEucCounting(src, dst, stopAt, capacity, written, consumed);
    case kFormatNetwork: {
        auto mode = static_cast<JisMode>(state.jisMode);
        const std::ptrdiff_t w = DecodeJisCounting(src, dst, stopAt, length, capacity, written, mode, consumed);
        state.jisMode = static_cast<std::uint8_t>(mode);
        return w;
    }
    default: return DecodeSjisTo(src, dst, stopAt, capacity, consumed);
    }
}

std::ptrdiff_t DecodeToWorkingText(TextFormat format, const unsigned char* src, unsigned char* dst,
                                   std::ptrdiff_t length, std::ptrdiff_t capacity, WrittenGeta& written) {
    BlockDecodeState state;
    std::ptrdiff_t consumed;
    return DecodeBlockToWorkingText(format, src, dst, length, length, capacity, written, state, consumed);
}

std::ptrdiff_t DecodeToWorkingText(TextFormat format, const unsigned char* src, unsigned char* dst,
                                   std::ptrdiff_t length, std::ptrdiff_t capacity) {
    WrittenGeta written;
    return DecodeToWorkingText(format, src, dst, length, capacity, written);
}

} // namespace velto
