/*
 * Converts Japanese text between encodings with Shift_JIS as the common form: the three decoders
 * produce Shift_JIS with CR LF line breaks, and the encoders turn such text into CR-only
 * Shift_JIS, EUC or JIS with their own line breaks. Each converter is one loop that reads at
 * src[i], appends through Out and stops at length or when dst is nearly full, then writes a NUL
 * that the returned count leaves out. The loops look ahead without checking length, so src[length]
 * must be readable and should be zero, which never completes a pair. No state survives a call.
 */
#include "codec/reference/Reference.h"

namespace velto::reference {
namespace {

// Put does no bounds check, so each loop has to stop while its longest step still fits.
struct Out {
    unsigned char* dst;
    std::ptrdiff_t w = 0;
    void Put(unsigned b) { dst[w++] = static_cast<unsigned char>(b); }
};

// Two EUC rows share one Shift_JIS lead byte: an odd b takes the lower trail range from 0x40,
// skipping 0x7F, and an even b the upper range from 0x9F. The switch from 0x31 to 0x71 jumps over
// 0xA0 to 0xDF, the single-byte kana. For A4 A2, hi is 0x51 + 0x31 = 0x82 and the trail is 0xA2 -
// 2, giving 0x82A0.
unsigned EucToSjis(unsigned b, unsigned t) {
    unsigned hi = ((b - 1) >> 1) + (b <= 0xDE ? 0x31 : 0x71);
    unsigned adj = b % 2 == 0 ? 0x02 : (t <= 0xDF ? 0x61 : 0x60);
    return (hi * 256 + t - adj) & 0xFFFF;
}

// Reverses EucToSjis. A trail of 0x9F or more belongs to the second row of its lead byte, so its
// adj of 0x102 also carries one into the high byte: 0x82A0 gives 0x10400 - 0x6100 + 0xA0 + 0x102 =
// 0xA4A2.
unsigned SjisToEuc(unsigned b, unsigned t) {
    // Codes from here up are replaced by the EUC geta mark, the counterpart of the 0x81AC that
    // PutGeta writes.
    if (b * 256 + t >= 0xF09F)
        return 0xA2AE;
    unsigned base = b <= 0x9F ? 0x6100 : 0xE100;
    unsigned adj = t <= 0x7E ? 0x61 : t <= 0x9E ? 0x60 : 0x102;
    return (b * 512 - base + t + adj) & 0xFFFF;
}

bool IsLead(unsigned b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
// Zero fails this test, so a lead byte just before the terminator counts as unpaired.
bool IsTrail(unsigned b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }
bool IsEuc(unsigned b) { return b >= 0xA1 && b <= 0xFE; }

void PutGeta(Out& o) {
    o.Put(0x81);
    o.Put(0xAC);
}

} // namespace

// lineBreak reports the last break found, not the first or the most frequent: 1 for LF, 2 for CR,
// 3 for CR LF, 0 for none.
std::uint8_t Scan(const unsigned char* data, std::ptrdiff_t length, int& kanjiCode, int& lineBreak) {
    kanjiCode = 0;
    lineBreak = 0;
    std::uint8_t flags = 0;
    for (std::ptrdiff_t i = 0; i < length; ++i) {
        const unsigned b = data[i];
        if (b == 0x0A) {
            lineBreak = 1;
        } else if (b == 0x0D) {
            if (data[i + 1] == 0x0A) {
                lineBreak = 3;
                ++i;
            } else {
                lineBreak = 2;
            }
        } else {
            if (b == 0)
                flags |= 2;
            // ESC and the Shift_JIS-only bytes overwrite an earlier guess, so the later of them
            // wins, while the EUC range counts only if nothing was found before. 0x8E and 0x8F
            // decide nothing, because they are Shift_JIS lead bytes as well as EUC prefixes.
            if (b == 0x1B)
                kanjiCode = 1;
            else if ((b >= 0x81 && b <= 0x8D) || (b >= 0x90 && b <= 0x9F))
                kanjiCode = 2;
            else if (b >= 0xA1 && b <= 0xFE && kanjiCode == 0)
                kanjiCode = 3;
        }
    }
    return flags;
}

// One decoder loop for the three formats; `jis` and `euc` pick the rules.
namespace {
bool DecodeLineBreak(const unsigned char* src, std::ptrdiff_t& i, Out& o) {
    if (src[i] == 0x0D) {
        i += src[i + 1] == 0x0A ? 2 : 1;
    } else if (src[i] == 0x0A) {
        i += 1;
    } else {
        return false;
    }
    o.Put(0x0D);
    o.Put(0x0A);
    return true;
}
} // namespace

std::ptrdiff_t DecodeSjis(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length,
                          std::ptrdiff_t capacity) {
    Out o{dst};
    std::ptrdiff_t i = 0;
    // A step writes at most two bytes, so the margin of 4 always leaves room for the NUL. Text
    // that does not fit is dropped without an error.
    while (i < length && o.w <= capacity - 4) {
        if (DecodeLineBreak(src, i, o))
            continue;
        if (src[i] != 0)
            o.Put(src[i]);
        ++i;
    }
    dst[o.w] = 0;
    return o.w;
}

std::ptrdiff_t DecodeEuc(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t capacity) {
    Out o{dst};
    std::ptrdiff_t i = 0;
    while (i < length && o.w <= capacity - 4) {
        if (DecodeLineBreak(src, i, o))
            continue;
        const unsigned b = src[i];
        // A character cut short (its next byte cannot continue it) is the geta mark,
        // and the next byte is read on its own.
        if (IsEuc(b)) {
            if (IsEuc(src[i + 1])) {
                const unsigned v = EucToSjis(b, src[i + 1]);
                o.Put(v >> 8);
                o.Put(v & 0xFF);
                i += 2;
            } else {
                PutGeta(o);
                i += 1;
            }
        } else if (b == 0x8E) {
            if (src[i + 1] >= 0xA1 && src[i + 1] <= 0xDF) {
                o.Put(src[i + 1]);
                i += 2;
            } else {
                PutGeta(o);
                i += 1;
            }
        } else if (b == 0x8F) {
            // 0x8F opens a three-byte character, which becomes a single geta mark. Up to two
            // following EUC bytes are skipped with it, so 8F B0 A1 gives 81 AC, while 8F 41 gives
            // 81 AC and then 41.
            PutGeta(o);
            i += 1;
            if (IsEuc(src[i])) {
                i += 1;
                if (IsEuc(src[i]))
                    i += 1;
            }
        } else {
            if (b != 0)
                o.Put(b);
            ++i;
        }
    }
    dst[o.w] = 0;
    return o.w;
}

std::ptrdiff_t DecodeJis(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t capacity) {
    Out o{dst};
    std::ptrdiff_t i = 0;
    // 0 is ASCII, 1 the two-byte set that gets converted, 2 half-width kana, and 3 a two-byte set
    // whose characters all become geta marks.
    int mode = 0;
    // at(k): the byte k after i, or -1 when that would be past the terminator.
    auto at = [&](std::ptrdiff_t k) { return i + k <= length ? int(src[i + k]) : -1; };
    while (i < length && o.w <= capacity - 4) {
        const unsigned b = src[i];
        if (b == 0x1B) {
            const int b1 = at(1);
            const int b2 = b1 == -1 ? -1 : at(2);
            const int b3 = b2 == -1 ? -1 : at(3);
            int taken = 0;
            if (b1 == '$' && (b2 == '@' || b2 == 'B')) {
                taken = 3, mode = 1;
            } else if (b1 == '$' && b2 == '(' && (b3 == 'D' || b3 == 'P')) {
                taken = 4, mode = 3;
            } else if (b1 == '(' && (b2 == 'B' || b2 == 'J')) {
                taken = 3, mode = 0;
            } else if (b1 == '(' && b2 == 'I') {
                taken = 3, mode = 2;
            } else if (b2 == '&' || b2 == '@') {
                // Dropped without a change of mode. ESC $ @ never gets here, since the first
                // branch takes it.
                taken = 3;
            } else if (b1 == 'K') {
                taken = 2, mode = 1;
            } else if (b1 == 'A') {
                taken = 2, mode = 0;
            }
            // An unrecognised ESC is not skipped; it falls through and is handled as an ordinary
            // byte of the current mode.
            if (taken) {
                i += taken;
                continue;
            }
        }
        // In the two-byte modes a line break returns to ASCII, a control byte is itself
        // and never half of a pair, and a first byte before one is the geta mark.
        const bool twoBytes = mode == 1 || mode == 3;
        if (DecodeLineBreak(src, i, o)) {
            // Kana mode stays in force across a line break.
            if (twoBytes)
                mode = 0;
            continue;
        }
        if (b == 0) {
            ++i;
        } else if (twoBytes && b < 0x21) {
            o.Put(b);
            ++i;
        } else if (twoBytes && src[i + 1] < 0x21) {
            // The terminator is below 0x21 too, so a lone last byte ends here and the two-byte
            // steps below cannot pass length.
            PutGeta(o);
            ++i;
        } else if (mode == 1) {
            // JIS is EUC with the top bits clear, so 24 22 becomes A4 A2 and then 82 A0.
            const unsigned v = EucToSjis(b | 0x80, src[i + 1] | 0x80);
            o.Put(v >> 8);
            o.Put(v & 0xFF);
            i += 2;
        } else if (mode == 2) {
            o.Put(b | 0x80);
            ++i;
        } else if (mode == 3) {
            PutGeta(o);
            i += 2;
        } else {
            o.Put(b);
            ++i;
        }
    }
    dst[o.w] = 0;
    return o.w;
}

// Only line breaks change. Like the other encoders, and unlike the decoders, it keeps zero bytes.
std::ptrdiff_t EncodeCr(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t capacity) {
    Out o{dst};
    std::ptrdiff_t i = 0;
    while (i < length && o.w <= capacity - 4) {
        if (src[i] == 0x0D) {
            o.Put(0x0D);
            i += src[i + 1] == 0x0A ? 2 : 1;
        } else if (src[i] == 0x0A) {
            o.Put(0x0D);
            ++i;
        } else {
            o.Put(src[i++]);
        }
    }
    dst[o.w] = 0;
    return o.w;
}

std::ptrdiff_t EncodeEuc(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t capacity) {
    Out o{dst};
    std::ptrdiff_t i = 0;
    while (i < length && o.w <= capacity - 4) {
        const unsigned b = src[i];
        // A lead byte without a trail byte is the geta mark alone.
        if (IsLead(b)) {
            const bool paired = IsTrail(src[i + 1]);
            const unsigned v = paired ? SjisToEuc(b, src[i + 1]) : 0xA2AE;
            o.Put(v >> 8);
            o.Put(v & 0xFF);
            i += paired ? 2 : 1;
        } else if (b == 0x0D) {
            o.Put(0x0A);
            i += src[i + 1] == 0x0A ? 2 : 1;
        } else if (b == 0x0A) {
            o.Put(0x0A);
            ++i;
        } else if (b >= 0xA1 && b <= 0xDF) {
            // EUC marks a half-width kana with the prefix 0x8E, so one byte becomes two.
            o.Put(0x8E);
            o.Put(b);
            ++i;
        } else {
            o.Put(b);
            ++i;
        }
    }
    dst[o.w] = 0;
    return o.w;
}

std::ptrdiff_t EncodeJis(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t capacity) {
    Out o{dst};
    std::ptrdiff_t i = 0;
    int mode = 0;
    // Writes an escape only when the mode changes, so a run of characters of one kind shares a
    // single escape.
    auto enter = [&](int wanted) {
        if (mode == wanted)
            return;
        mode = wanted;
        o.Put(0x1B);
        o.Put(wanted == 1 ? '$' : '(');
        o.Put(wanted == 1 ? 'B' : wanted == 2 ? 'I' : 'B');
    };
    // The longest step is a three-byte escape plus two bytes, and the closing escape and NUL need
    // four more, which makes exactly 9.
    while (i < length && o.w <= capacity - 9) {
        const unsigned b = src[i];
        if (IsLead(b)) {
            enter(1);
            const bool paired = IsTrail(src[i + 1]);
            // Clearing both top bits turns EUC into JIS: A4A2 becomes 2422, and the geta mark
            // 222E.
            const unsigned v = (paired ? SjisToEuc(b, src[i + 1]) : 0xA2AE) & 0x7F7F;
            o.Put(v >> 8);
            o.Put(v & 0xFF);
            i += paired ? 2 : 1;
        } else if (b == 0x0D || b == 0x0A) {
            // Returning to ASCII before the break means that every line starts in mode 0.
            enter(0);
            o.Put(0x0D);
            o.Put(0x0A);
            i += b == 0x0D && src[i + 1] == 0x0A ? 2 : 1;
        } else if (b >= 0xA1 && b <= 0xDF) {
            enter(2);
            o.Put(b & 0x7F);
            ++i;
        } else {
            enter(0);
            o.Put(b);
            ++i;
        }
    }
    // The text must end in ASCII; this adds nothing if it already does.
    enter(0);
    dst[o.w] = 0;
    return o.w;
}

} // namespace velto::reference
