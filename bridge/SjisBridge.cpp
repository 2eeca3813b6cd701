#include "bridge/SjisBridge.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "bridge/Cp932Converter.h"
#include "codec/AsciiRun.h"
#include "codec/SjisLead.h"
#include "codec/Utf8Check.h"

namespace velto {
namespace {

constexpr char32_t kInvalidByteBase = 0xF700;
constexpr char32_t kDuplicateBase = 0xF000;
constexpr char32_t kDuplicateLimit = 0xF700;

bool isPrivate(char32_t cp) { return cp >= kDuplicateBase && cp < kInvalidByteBase + 0x100; }

// Characters that Unicode holds twice, once where JIS maps them and once where code
// page 932 does. Input methods and web pages give the JIS one, which some systems'
// code page 932 tables lack: it is held as code page 932's character, as CP932
// converters commonly do, so that every system keeps the same bytes.
struct JisTwin {
    char32_t jis;
    std::uint16_t code;
};
constexpr JisTwin kJisTwins[] = {
    {0x301C, 0x8160}, // WAVE DASH
    {0x2016, 0x8161}, // DOUBLE VERTICAL LINE
    {0x2212, 0x817C}, // MINUS SIGN
    {0x00A2, 0x8191}, // CENT SIGN
    {0x00A3, 0x8192}, // POUND SIGN
    {0x00AC, 0x81CA}, // NOT SIGN
    {0x2014, 0x815C}, // EM DASH
};

// The UTF-8 of one character, ready to be stored in one move: every code the working
// text reads as is in the BMP, so three bytes always hold it.
struct Utf8Of {
    char bytes[3];
    std::uint8_t length; // 0: no character
};
static_assert(sizeof(Utf8Of) == 4);

// One character's working-text bytes (the second unused for a single byte).
struct HeldBytes {
    unsigned char bytes[2];
    std::uint8_t length; // 0: not held on its own code
    std::uint8_t unused;
};

// Lookup tables read once from the system's code page 932 converter.
struct Tables {
    char32_t single[256] = {}; // 0: the byte is no character by itself
    std::uint16_t pair[0x10000] = {}; // by lead << 8 | trail; 0: no valid pair
    std::uint16_t encode[0x10000] = {}; // BMP code point -> code (<= 0xFF: one byte); 0: none
    char32_t duplicateCount = 0;
    char32_t duplicateOf[kDuplicateLimit - kDuplicateBase] = {}; // the character each stands for
    std::unique_ptr<Cp932Converter> converter;
    std::uint8_t fallback[0x10000] = {}; // MakeHoldable's cache: 0 unknown, 1 asked
    char32_t fallbackTo[0x10000] = {};
    std::vector<PrivateRepresentation> representations;
    // The UTF-8 of pair[] and of every byte above ASCII read alone (its character, or
    // the private code point of the byte), which the conversion to UTF-8 stores.
    Utf8Of pairUtf8[0x10000] = {};
    Utf8Of highUtf8[256] = {};
    // pairUtf8 as a UTF-8 file has it: a duplicate of code page 932 as the character it
    // stands for.
    Utf8Of savedPairUtf8[0x10000] = {};
    // The code of every character that holds its own code below the user-defined ones
    // and reads back as itself: nearly every character of a Japanese text, which then
    // needs neither the lending nor a second look. 0 for the rest.
    std::uint16_t heldCode[0x10000] = {};
    // The working-text bytes of every character of three UTF-8 bytes that holds its own
    // code as heldCode says, by the code point's low 16 bits, ready to be stored in one
    // move: a UTF-8 file's kana and kanji, up to the full-width forms. Length 0 for the
    // rest, and for code points below U+0800, whose three-byte forms are overlong.
    HeldBytes held3[0x10000] = {};

    Tables() : converter(OpenCp932Converter()) {
        for (unsigned b = 0; b < 0x80; ++b)
            single[b] = b; // the converter agrees, and NUL cannot be asked about
        if (converter) {
            for (unsigned b = 0xA1; b <= 0xDF; ++b) {
                const char32_t cp = decode(reinterpret_cast<const char*>(&b), 1);
                if (cp != 0 && !isPrivate(cp))
                    single[b] = cp;
            }
            readPairs();
        }
        for (unsigned b = 0; b < 256; ++b) {
            if (single[b] != 0 && single[b] < 0x10000 && encode[single[b]] == 0)
                encode[single[b]] = static_cast<std::uint16_t>(b);
        }
        encode[0] = 0; // NUL is handled before the table
        for (const JisTwin& twin : kJisTwins)
            if (encode[twin.jis] == 0 && pair[twin.code] != 0)
                encode[twin.jis] = twin.code;
        for (unsigned b = 0x80; b < 0x100; ++b) {
            char shown[8];
            std::snprintf(shown, sizeof shown, "x%02X", b);
            representations.push_back({utf8Of(kInvalidByteBase + b), shown});
            highUtf8[b] = utf8Entry(single[b] != 0 ? single[b] : kInvalidByteBase + b);
        }
        for (unsigned code = 0; code < 0x10000; ++code) {
            if (pair[code] == 0)
                continue;
            pairUtf8[code] = utf8Entry(pair[code]);
            const char32_t cp = pair[code];
            const bool duplicate = cp >= kDuplicateBase && cp < kDuplicateBase + duplicateCount;
            savedPairUtf8[code] = utf8Entry(duplicate ? duplicateOf[cp - kDuplicateBase] : cp);
        }
        for (char32_t cp = 0x80; cp < kDuplicateBase; ++cp) {
            const std::uint16_t own = encode[cp];
            if (own != 0 && own < CodeLending::kFirstCode && (own <= 0xFF ? single[own] : pair[own]) == cp)
                heldCode[cp] = own;
        }
        // The private code points below U+F800 stand for bytes, never held on a code of
        // their own; above them lie the full-width and half-width forms.
        for (char32_t cp = 0x800; cp < 0x10000; ++cp) {
            if (cp >= kDuplicateBase && cp < kInvalidByteBase + 0x100)
                continue;
            const std::uint16_t own = encode[cp];
            if (own == 0 || own >= CodeLending::kFirstCode || (own <= 0xFF ? single[own] : pair[own]) != cp)
                continue;
            HeldBytes& entry = held3[cp];
            entry.length = own <= 0xFF ? 1 : 2;
            entry.bytes[0] = static_cast<unsigned char>(own <= 0xFF ? own : own >> 8);
            entry.bytes[1] = static_cast<unsigned char>(own);
        }
    }

    static Utf8Of utf8Entry(char32_t cp) {
        Utf8Of entry{};
        entry.length = static_cast<std::uint8_t>(writeUtf8(cp, entry.bytes));
        return entry;
    }

    char32_t decode(const char* bytes, std::size_t n) const { return converter->Decode(bytes, n); }

    // The code the converter writes for cp, or 0.
    std::uint16_t encodeByConverter(char32_t cp) const { return converter->Encode(cp); }

    void readPairs() {
        std::vector<std::uint16_t> duplicates;
        for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
            if (!IsSjisLeadByte(lead))
                continue;
            for (unsigned trail = 0; trail < 256; ++trail) {
                const char bytes[2] = {static_cast<char>(lead), static_cast<char>(trail)};
                const char32_t cp = decode(bytes, 2);
                if (cp == 0 || cp >= 0x10000 || isPrivate(cp) || cp < 0x80)
                    continue;
                const std::uint16_t code = static_cast<std::uint16_t>(lead << 8 | trail);
                if (encodeByConverter(cp) == code) {
                    pair[code] = static_cast<std::uint16_t>(cp);
                    encode[cp] = code;
                } else {
                    duplicates.push_back(code);
                    pair[code] = static_cast<std::uint16_t>(cp); // the character shown
                }
            }
        }
        // Duplicates get private code points of their own; they show as the
        // character they stand for.
        for (const std::uint16_t code : duplicates) {
            if (kDuplicateBase + duplicateCount >= kDuplicateLimit) {
                pair[code] = 0; // cannot happen with code page 932; the bytes stay lossless as invalid bytes
                continue;
            }
            const char32_t priv = kDuplicateBase + duplicateCount++;
            representations.push_back({utf8Of(priv), utf8Of(pair[code])});
            duplicateOf[priv - kDuplicateBase] = pair[code];
            pair[code] = static_cast<std::uint16_t>(priv);
            encode[priv] = code;
        }
    }

    static std::string utf8Of(char32_t cp) {
        char buf[4];
        std::size_t n = writeUtf8(cp, buf);
        return std::string(buf, n);
    }

    static std::size_t writeUtf8(char32_t cp, char* out) {
        if (cp < 0x80) {
            out[0] = static_cast<char>(cp);
            return 1;
        }
        if (cp < 0x800) {
            out[0] = static_cast<char>(0xC0 | (cp >> 6));
            out[1] = static_cast<char>(0x80 | (cp & 0x3F));
            return 2;
        }
        if (cp < 0x10000) {
            out[0] = static_cast<char>(0xE0 | (cp >> 12));
            out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out[2] = static_cast<char>(0x80 | (cp & 0x3F));
            return 3;
        }
        out[0] = static_cast<char>(0xF0 | (cp >> 18));
        out[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out[3] = static_cast<char>(0x80 | (cp & 0x3F));
        return 4;
    }
};

Tables& tables() {
    static Tables* instance = new Tables; // lives to the end of the process
    return *instance;
}

constexpr char32_t kInvalidUtf8 = kNotUtf8;

// Decodes one UTF-8 sequence by the one UTF-8 rule; an invalid byte is a sequence
// of length 1 with code point kInvalidUtf8.
inline char32_t decodeUtf8(const unsigned char* p, std::size_t avail, unsigned& length) {
    const Utf8Sequence sequence = ReadUtf8Sequence(p, static_cast<std::ptrdiff_t>(avail));
    length = static_cast<unsigned>(sequence.length + (sequence.length == 0));
    return sequence.codePoint;
}

// The held code (Tables::heldCode) of the character at p, a kana or kanji of three
// bytes or a two-byte one, with its length; 0 for anything else, which takes the
// general road.
inline std::uint16_t heldCodeAt(const unsigned char* p, std::size_t avail, const Tables& t, unsigned& length) {
    const unsigned b = p[0];
    if (b >= 0xE1 && b <= 0xEF && b != 0xED && avail >= 3 && ((p[1] ^ 0x80) | (p[2] ^ 0x80)) < 0x40) {
        length = 3;
        return t.heldCode[(b & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F)];
    }
    if (b >= 0xC2 && b <= 0xDF && avail >= 2 && (p[1] ^ 0x80) < 0x40) {
        length = 2;
        return t.heldCode[(b & 0x1F) << 6 | (p[1] & 0x3F)];
    }
    return 0;
}

// How many bytes from p on, up to n, are ASCII and none of `stops` (at most three
// bytes, 0 among them to stop at NUL; a stop of 0x80 stops at nothing more).
inline std::size_t asciiRun(const unsigned char* p, std::size_t n, unsigned char a, unsigned char b, unsigned char c) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i va = _mm_set1_epi8(static_cast<char>(a)), vb = _mm_set1_epi8(static_cast<char>(b)),
                  vc = _mm_set1_epi8(static_cast<char>(c));
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i hit =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)), _mm_cmpeq_epi8(v, vc));
        if (const unsigned stop = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(v, hit))))
            return i + static_cast<std::size_t>(__builtin_ctz(stop));
    }
#endif
    while (i < n && p[i] < 0x80 && p[i] != a && p[i] != b && p[i] != c)
        ++i;
    return i;
}

// The character that a working-text code reads back as.
inline char32_t readBackOf(std::uint16_t code, const Tables& t) { return code <= 0xFF ? t.single[code] : t.pair[code]; }

// Whether cp may be lent a code: only characters without a code of their own, those
// held by another character's code (the JIS twins), those whose own code is a
// user-defined one (lent to another character first), and the private code points
// are; the table is asked about no other.
inline bool mayBeLent(char32_t cp, const Tables& t) {
    if (cp >= 0x10000 || isPrivate(cp))
        return true;
    const std::uint16_t code = t.encode[cp];
    return code == 0 || code >= CodeLending::kFirstCode || readBackOf(code, t) != cp;
}

// The working-text code of cp: one byte (<= 0xFF), two bytes, or the geta mark.
inline std::uint16_t codeOf(char32_t cp, const Tables& t, bool& single, const CodeLending* lending = nullptr) {
    if (cp < 0x80) {
        single = true;
        return static_cast<std::uint16_t>(cp);
    }
    if (lending && !lending->IsEmpty() && mayBeLent(cp, t)) {
        if (const std::uint16_t lent = lending->CodeOf(cp)) {
            single = false;
            return lent;
        }
    }
    if (cp >= kInvalidByteBase && cp < kInvalidByteBase + 0x100) {
        single = true;
        return static_cast<std::uint16_t>(cp - kInvalidByteBase);
    }
    const std::uint16_t code = cp < 0x10000 ? t.encode[cp] : 0;
    if (code == 0) {
        single = false;
        return kGetaCode;
    }
    single = code <= 0xFF;
    return code;
}

} // namespace

namespace {

// Stores the UTF-8 of the pair `code` from `table` (pairUtf8 or savedPairUtf8; a lent
// code as its character) at o and returns its length: 0 when the pair is no character.
// Each store moves four bytes: a pair has room for six.
inline unsigned storePairUtf8(unsigned char* o, std::uint16_t code, const Utf8Of* table, const CodeLending* lending) {
    if (lending && code >= 0xF000)
        if (const char32_t lent = lending->CharacterOf(code))
            return static_cast<unsigned>(Tables::writeUtf8(lent, reinterpret_cast<char*>(o)));
    const Utf8Of& pair = table[code];
    std::memcpy(o, &pair, 4);
    return pair.length;
}

// Stores the UTF-8 of the run of pairs at `in` whose characters take three bytes each
// (kana and kanji, the bulk of a Japanese text) and returns how many pairs it took; a
// pair starts within the first `avail` bytes and has its second byte. The run stops
// at a user-defined code, which may be lent or marked used, and at anything else. The
// output moves by a constant three bytes, so a store need not wait for the table read
// before it, as it must when the length is read from the entry.
inline std::size_t storeThreeBytePairs(const unsigned char* in, std::size_t avail, unsigned char* o,
                                       const Utf8Of* table) {
    std::size_t pairs = 0;
    for (std::size_t i = 0; i < avail; i += 2) {
        const unsigned lead = in[i];
        if (!IsSjisLeadByte(lead) || lead >= 0xF0)
            break;
        const Utf8Of& pair = table[lead << 8 | in[i + 1]];
        std::memcpy(o + 3 * pairs, &pair, 4);
        if (pair.length != 3)
            break;
        ++pairs;
    }
    return pairs;
}

// The same for a byte above ASCII read alone (a single byte has room for three, and
// its entry's fourth byte is not stored).
inline unsigned storeHighUtf8(unsigned char* o, unsigned b, const Tables& t) {
    const Utf8Of& high = t.highUtf8[b];
    std::memcpy(o, high.bytes, 3);
    return high.length;
}

} // namespace

std::size_t ConvertSjisToUtf8(const unsigned char* in, std::size_t n, std::size_t maxIn, char* out,
                              std::size_t* outLength, const CodeLending* lending, CodeLending* ownCodes) {
    const Tables& t = tables();
    if (lending && lending->IsEmpty())
        lending = nullptr;
    const std::size_t end = std::min(n, maxIn);
    auto* o = reinterpret_cast<unsigned char*>(out);
    std::size_t i = 0;
    while (i < end) {
        const unsigned b = in[i];
        if (b < 0x80) {
            // The output has room for three bytes per input byte, so for the run's.
            const auto run = static_cast<std::size_t>(CopyAsciiRun(in + i, o, static_cast<std::ptrdiff_t>(end - i)));
            i += run;
            o += run;
            continue;
        }
        if (IsSjisLeadByte(b) && i + 1 < n) {
            if (b < 0xF0) {
                const std::size_t pairs = storeThreeBytePairs(in + i, std::min(end, n - 1) - i, o, t.pairUtf8);
                if (pairs > 0) {
                    i += 2 * pairs;
                    o += 3 * pairs;
                    continue;
                }
            }
            const auto code = static_cast<std::uint16_t>(b << 8 | in[i + 1]);
            // Marking a lent code used too changes nothing: it is not free either.
            if (ownCodes && b >= 0xF0)
                ownCodes->MarkUsed(code);
            if (const unsigned length = storePairUtf8(o, code, t.pairUtf8, lending)) {
                o += length;
                i += 2;
                continue;
            }
        }
        o += storeHighUtf8(o, b, t);
        ++i;
    }
    *outLength = static_cast<std::size_t>(o - reinterpret_cast<unsigned char*>(out));
    return i;
}

void AppendSjisAsUtf8(std::string_view sjis, std::string& out, const CodeLending* lending) {
    const std::size_t old = out.size();
    out.resize(old + sjis.size() * 3);
    std::size_t written = 0;
    ConvertSjisToUtf8(reinterpret_cast<const unsigned char*>(sjis.data()), sjis.size(), sjis.size(), out.data() + old,
                      &written, lending);
    out.resize(old + written);
}

std::size_t Utf8LengthOfSjis(std::string_view sjis, const CodeLending* lending) {
    const Tables& t = tables();
    if (lending && lending->IsEmpty())
        lending = nullptr;
    const auto* in = reinterpret_cast<const unsigned char*>(sjis.data());
    const std::size_t n = sjis.size();
    std::size_t total = 0;
    std::size_t i = 0;
    while (i < n) {
        const unsigned b = in[i];
        if (b < 0x80) {
            ++total;
            ++i;
            continue;
        }
        if (IsSjisLeadByte(b) && i + 1 < n) {
            const auto code = static_cast<std::uint16_t>(b << 8 | in[i + 1]);
            if (lending && b >= 0xF0)
                if (const char32_t lent = lending->CharacterOf(code)) {
                    total += lent < 0x800 ? 2 : lent < 0x10000 ? 3 : 4; // every lent code is above U+007F
                    i += 2;
                    continue;
                }
            if (const unsigned length = t.pairUtf8[code].length) {
                total += length;
                i += 2;
                continue;
            }
        }
        total += t.highUtf8[b].length;
        ++i;
    }
    return total;
}

std::string SjisToUtf8(std::string_view sjis, const CodeLending* lending) {
    std::string out;
    AppendSjisAsUtf8(sjis, out, lending);
    return out;
}

std::size_t Utf8ToSjis(std::string_view utf8, char* out, std::size_t capacity, std::size_t* consumed,
                       const CodeLending* lending) {
    const Tables& t = tables();
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    std::size_t o = 0;
    while (i < n) {
        if (p[i] < 0x80) {
            if (o >= capacity)
                break;
            const auto run =
                static_cast<std::size_t>(CopyAsciiRun(p + i, reinterpret_cast<unsigned char*>(out + o),
                                                      static_cast<std::ptrdiff_t>(std::min(n - i, capacity - o))));
            i += run;
            o += run;
            continue;
        }
        unsigned length;
        // A held code is never lent: no other character takes it.
        std::uint16_t code = heldCodeAt(p + i, n - i, t, length);
        bool single = code != 0 && code <= 0xFF;
        if (code == 0) {
            const char32_t cp = decodeUtf8(p + i, n - i, length);
            code = cp == kInvalidUtf8 ? kGetaCode : codeOf(cp, t, single, lending);
        }
        if (single) {
            if (o + 1 > capacity)
                break;
            out[o++] = static_cast<char>(code);
        } else {
            if (o + 2 > capacity)
                break;
            out[o++] = static_cast<char>(code >> 8);
            out[o++] = static_cast<char>(code & 0xFF);
        }
        i += length;
    }
    if (consumed)
        *consumed = i;
    return o;
}

std::string Utf8ToSjis(std::string_view utf8, const CodeLending* lending) {
    std::string out(WorkingLength(utf8, lending), '\0');
    Utf8ToSjis(utf8, out.data(), out.size(), nullptr, lending);
    return out;
}

Utf8Unit ReadUtf8Unit(const unsigned char* p, std::size_t avail, const CodeLending* lending) {
    if (p[0] < 0x80)
        return {1, 1};
    unsigned length;
    const char32_t cp = decodeUtf8(p, avail, length);
    if (cp == kInvalidUtf8)
        return {1, 2};
    bool single = false;
    codeOf(cp, tables(), single, lending);
    return {length, single ? 1u : 2u};
}

std::size_t WorkingLength(std::string_view utf8, const CodeLending* lending) {
    const Tables& t = tables();
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    std::size_t total = 0;
    while (i < n) {
        if (p[i] < 0x80) {
            ++i;
            ++total;
            continue;
        }
        unsigned length;
        const char32_t cp = decodeUtf8(p + i, n - i, length);
        bool single = false;
        if (cp != kInvalidUtf8)
            codeOf(cp, t, single, lending);
        total += single ? 1 : 2;
        i += length;
    }
    return total;
}

namespace {

// The character a one-way mapping of the converter reads back as, or the geta mark.
char32_t oneWayOf(char32_t cp, Tables& t) {
    if (cp >= 0x10000)
        return kGetaMark;
    if (!t.fallback[cp]) {
        // Not a character of the table: the converter may still write
        // it by a one-way mapping (U+00A5 as 0x5C, for example).
        char32_t to = kGetaMark;
        const std::uint16_t code = t.converter ? t.encodeByConverter(cp) : 0;
        if (code != 0 && code <= 0xFF && t.single[code] != 0)
            to = t.single[code];
        else if (code > 0xFF && t.pair[code] != 0)
            to = t.pair[code];
        t.fallback[cp] = 1;
        t.fallbackTo[cp] = to;
    }
    return t.fallbackTo[cp];
}

// What MakeHoldable writes for cp: cp itself (held on its own code or a lent one),
// the character its code reads back as (the code page 932 twin of a JIS character,
// or a one-way mapping of the converter), or the geta mark. A document that keeps
// every code point (UTF-8) lends the twins a code instead, so they stay themselves.
char32_t holdableOf(char32_t cp, Tables& t, CodeLending* lending) {
    if (cp == kInvalidUtf8)
        return kGetaMark;
    if (cp < 0x80 || (cp >= kInvalidByteBase && cp < kInvalidByteBase + 0x100))
        return cp;
    const std::uint16_t own = cp < 0x10000 ? t.encode[cp] : 0;
    const char32_t readBack = own == 0 ? 0 : readBackOf(own, t);
    if (!lending)
        return own != 0 ? readBack : oneWayOf(cp, t);
    if (lending->CodeOf(cp) != 0)
        return cp;
    // A user-defined character of the text's own keeps its code unless that code is
    // already lent; the code is then never lent to another.
    if (own != 0 && readBack == cp && !lending->IsLent(own)) {
        lending->MarkUsed(own);
        return cp;
    }
    if (!lending->KeepsEveryCodePoint()) {
        if (own != 0 && readBack != cp)
            return readBack;
        if (own == 0) {
            const char32_t to = oneWayOf(cp, t);
            if (to != kGetaMark)
                return to;
        }
    }
    return lending->Lend(cp) != 0 ? cp : kGetaMark;
}

} // namespace

bool MakeHoldable(std::string_view utf8, std::string& out, CodeLending* lending) {
    Tables& t = tables();
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    std::string result;
    bool changed = false;
    std::size_t i = 0;
    while (i < n) {
        // ASCII other than NUL, and the characters held on their own codes, stay.
        std::size_t same = asciiRun(p + i, n - i, 0, 0, 0);
        unsigned length = 0;
        while (i + same < n && heldCodeAt(p + i + same, n - i - same, t, length) != 0) {
            same += length;
            same += asciiRun(p + i + same, n - i - same, 0, 0, 0);
        }
        if (same > 0) {
            if (changed)
                result.append(utf8.data() + i, same);
            i += same;
            continue;
        }
        const char32_t cp = decodeUtf8(p + i, n - i, length);
        // The working text holds no NUL (a load drops them too): kept, it would end
        // the text early wherever the text is handed on with its terminator.
        const bool drop = cp == 0;
        const char32_t keep = holdableOf(cp, t, lending);
        if ((drop || keep != cp) && !changed) {
            changed = true;
            result.assign(utf8.data(), i);
        }
        if (changed && !drop) {
            char buf[4];
            result.append(buf, Tables::writeUtf8(keep, buf));
        }
        i += length;
    }
    if (changed)
        out = std::move(result);
    return changed;
}

Unholdable CountUnholdable(std::string_view utf8) {
    Tables& t = tables();
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const std::size_t n = utf8.size();
    Unholdable found;
    std::size_t i = 0;
    while (i < n) {
        if (p[i] < 0x80) {
            i += asciiRun(p + i, n - i, 0x80, 0x80, 0x80);
            continue;
        }
        unsigned length;
        if (heldCodeAt(p + i, n - i, t, length) != 0) {
            i += length;
            continue;
        }
        const char32_t cp = decodeUtf8(p + i, n - i, length);
        if (cp != kGetaMark && holdableOf(cp, t, nullptr) == kGetaMark && found.count++ == 0)
            found.firstAt = i;
        i += length;
    }
    return found;
}

void MarkOwnCharacters(const unsigned char* in, std::size_t n, CodeLending& lending) {
    const Tables& t = tables();
    for (const unsigned char* p = in; (p = static_cast<const unsigned char*>(std::memchr(p, 0xEE, n - (p - in))));
         ++p) {
        unsigned length;
        const char32_t cp = decodeUtf8(p, n - static_cast<std::size_t>(p - in), length);
        if (cp != kInvalidUtf8 && !isPrivate(cp))
            if (const std::uint16_t own = t.encode[cp])
                lending.MarkUsed(own);
    }
}

std::size_t DecodeUtf8File(const unsigned char* in, std::size_t n, unsigned char* out, CodeLending& lending,
                           Unholdable& lost) {
    // The file's own user-defined characters first, so that no code is lent that the
    // text itself holds.
    MarkOwnCharacters(in, n, lending);
    lost = Unholdable();
    std::size_t consumed;
    return DecodeUtf8Block(in, n, n, out, lending, lost, consumed);
}

std::size_t DecodeUtf8Block(const unsigned char* in, std::size_t stopAt, std::size_t n, unsigned char* out,
                            CodeLending& lending, Unholdable& lost, std::size_t& consumed) {
    const Tables& t = tables();
    std::size_t o = 0;
    auto put = [&](std::uint16_t code) {
        if (code > 0xFF)
            out[o++] = static_cast<unsigned char>(code >> 8);
        out[o++] = static_cast<unsigned char>(code);
    };
    std::size_t i = 0;
    while (i < stopAt) {
        unsigned b = in[i];
        if (b < 0x80) {
            // A run of ASCII as it stands, up to a line break, a NUL or a byte above.
            std::size_t run;
#if defined(__SSE2__)
            if (i + 16 <= n) {
                // Most runs are short (a line's end between kanji): one block in hand
                // takes them without a call. The output has room for it, as every
                // input byte before has made at most two.
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + o), v);
                const __m128i stops = _mm_or_si128(
                    _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
                    _mm_cmpeq_epi8(v, _mm_setzero_si128()));
                const auto stop = static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(v, stops)));
                run = std::min<std::size_t>(stop != 0 ? static_cast<std::size_t>(__builtin_ctz(stop)) : 16, stopAt - i);
            } else
#endif
            {
                run = asciiRun(in + i, stopAt - i, '\r', '\n', 0);
                std::memcpy(out + o, in + i, run);
            }
            if (run > 0) {
                i += run;
                o += run;
                continue;
            }
            // The decoders' rule: every kind of line break becomes CR LF, NUL goes.
            if (b == '\r' || b == '\n') {
                i += b == '\r' && i + 1 < n && in[i + 1] == '\n' ? 2 : 1;
                out[o++] = '\r';
                out[o++] = '\n';
            } else {
                if (b != 0)
                    out[o++] = static_cast<unsigned char>(b);
                ++i;
            }
            continue;
        }
        // A run of kana and kanji by the table, one branch a character; the first
        // character the table does not hold takes the general road below.
        if ((b & 0xF0) == 0xE0) {
            const std::size_t from = i;
            while (i + 3 <= n) {
                const unsigned c1 = in[i + 1] ^ 0x80u, c2 = in[i + 2] ^ 0x80u;
                const HeldBytes& held = t.held3[(b & 0x0F) << 12 | (c1 & 0x3F) << 6 | (c2 & 0x3F)];
                if ((c1 | c2) >= 0x40)
                    break;
                std::memcpy(out + o, held.bytes, 2); // a single byte's second is written over next
                // A branch on the length rather than its sum: the next store waits then
                // for no table load.
                if (__builtin_expect(held.length == 2, 1))
                    o += 2;
                else if (held.length == 1)
                    o += 1;
                else
                    break;
                i += 3;
                if (i >= stopAt)
                    break;
                b = in[i];
                if ((b & 0xF0) != 0xE0)
                    break;
            }
            if (i != from)
                continue;
        }
        unsigned length = 0;
        // Nearly every character has a code of its own below the user-defined ones,
        // which no table can have lent.
        if (const std::uint16_t own = heldCodeAt(in + i, n - i, t, length)) {
            put(own);
            i += length;
            continue;
        }
        const char32_t cp = decodeUtf8(in + i, n - i, length);
        std::uint16_t code = 0;
        if (cp != kInvalidUtf8) {
            const std::uint16_t own = cp < 0x10000 && !isPrivate(cp) ? t.encode[cp] : 0;
            code = mayBeLent(cp, t) ? lending.CodeOf(cp) : 0;
            if (code == 0 && own != 0 && readBackOf(own, t) == cp && !lending.IsLent(own))
                code = own;
            if (code == 0)
                code = lending.Lend(cp);
        }
        if (code == 0) {
            if (lost.count++ == 0)
                lost.firstAt = o;
            code = kGetaCode;
        }
        put(code);
        i += length;
    }
    consumed = i;
    out[o] = 0;
    return o;
}

std::size_t EncodeUtf8Block(const unsigned char* text, std::size_t n, bool last, char* out, const CodeLending* lending,
                            bool crLf, std::size_t* consumed) {
    const Tables& t = tables();
    if (lending && lending->IsEmpty())
        lending = nullptr;
    auto* o = reinterpret_cast<unsigned char*>(out);
    std::size_t i = 0;
    while (i < n) {
        unsigned b = text[i];
        if (b < 0x80) {
#if defined(__SSE2__)
            // Most runs in Japanese text are short (a line's CR LF): one block in hand
            // takes them without a call, up to its first byte above ASCII or CR.
            if (i + 16 <= n && b != '\r') {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(o), v);
                const unsigned stop = static_cast<unsigned>(
                    _mm_movemask_epi8(v) | (crLf ? 0 : _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')))));
                const std::size_t k = stop != 0 ? static_cast<std::size_t>(__builtin_ctz(stop)) : 16;
                i += k;
                o += k;
                continue;
            }
#endif
            // A line's CR LF made LF without a call.
            if (b == '\r' && !crLf && i + 1 < n) {
                if (text[i + 1] != '\n')
                    *o++ = '\r';
                ++i;
                continue;
            }
            const auto run = static_cast<std::size_t>(CopyAsciiRun(text + i, o, static_cast<std::ptrdiff_t>(n - i)));
            const void* cr = crLf ? nullptr : std::memchr(text + i, '\r', run);
            if (cr == nullptr) {
                i += run;
                o += run;
                continue;
            }
            // CR LF becomes LF: the run is kept up to its CR, which goes only when no LF follows.
            const std::size_t at = static_cast<std::size_t>(static_cast<const unsigned char*>(cr) - text);
            o += at - i;
            i = at;
            if (i + 1 == n && !last)
                break; // the next block says
            if (i + 1 == n || text[i + 1] != '\n')
                *o++ = '\r';
            ++i;
            continue;
        }
        if (!lending) {
            // A run of pairs without a lent code, in a loop of its own.
            while (i + 1 < n && IsSjisLeadByte(text[i])) {
                const unsigned length =
                    storePairUtf8(o, static_cast<std::uint16_t>(text[i] << 8 | text[i + 1]), t.savedPairUtf8, nullptr);
                // Kana and kanji are three bytes: a branch on it rather than the sum of
                // the length, so that the next store waits for no table load.
                if (__builtin_expect(length == 3, 1))
                    o += 3;
                else if (length != 0)
                    o += length;
                else
                    break;
                i += 2;
            }
            if (i == n || (b = text[i]) < 0x80)
                continue;
        }
        if (IsSjisLeadByte(b)) {
            if (i + 1 == n && !last)
                break; // its trail byte may begin the next block
            if (i + 1 < n) {
                if (const unsigned length =
                        storePairUtf8(o, static_cast<std::uint16_t>(b << 8 | text[i + 1]), t.savedPairUtf8, lending)) {
                    o += length;
                    i += 2;
                    continue;
                }
            }
        }
        o += storeHighUtf8(o, b, t);
        ++i;
    }
    *o = 0;
    if (consumed)
        *consumed = i;
    return static_cast<std::size_t>(o - reinterpret_cast<unsigned char*>(out));
}

std::size_t EncodeUtf8File(const unsigned char* text, std::size_t n, char* out, const CodeLending* lending, bool crLf) {
    return EncodeUtf8Block(text, n, true, out, lending, crLf, nullptr);
}

std::string CodeAsUtf8(std::uint16_t code, const CodeLending* lending) {
    const unsigned char pair[3] = {static_cast<unsigned char>(code >> 8), static_cast<unsigned char>(code & 0xFF), 0};
    const unsigned char* text = code > 0xFF ? pair : pair + 1;
    char out[8];
    return std::string(out, EncodeUtf8File(text, code > 0xFF ? 2 : 1, out, lending, true));
}

std::uint16_t LegacyCodeOf(char32_t cp) {
    Tables& t = tables();
    if (cp < 0x80)
        return static_cast<std::uint16_t>(cp);
    if (const std::uint16_t own = OwnCodeOf(cp))
        return own;
    const char32_t to = oneWayOf(cp, t);
    if (to == kGetaMark)
        return 0;
    bool single = false;
    return codeOf(to, t, single);
}

std::uint16_t OwnCodeOf(char32_t cp) {
    const Tables& t = tables();
    if (cp >= 0x10000 || isPrivate(cp))
        return 0;
    return t.encode[cp];
}

std::string Utf8OfCodePoint(char32_t cp) { return Tables::utf8Of(cp); }

const std::vector<PrivateRepresentation>& PrivateRepresentations() { return tables().representations; }

std::string LostCharactersText(const GetaLoss& lost, const CodeLending* lending) {
    std::string text;
    for (int k = 0; k < lost.sampleCount; ++k) {
        const std::uint16_t code = lost.samples[k];
        if (k > 0)
            text += ' ';
        if (const char32_t lent = lending && code > 0xFF ? lending->CharacterOf(code) : 0) {
            text += Tables::utf8Of(lent);
            continue;
        }
        const char pair[2] = {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)};
        const std::string utf8 = SjisToUtf8(code > 0xFF ? std::string_view(pair, 2) : std::string_view(pair + 1, 1));
        const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
        for (std::size_t i = 0; i < utf8.size();) {
            unsigned length;
            const char32_t cp = decodeUtf8(p + i, utf8.size() - i, length);
            const std::string_view character(utf8.data() + i, length);
            const PrivateRepresentation* shown = nullptr;
            if (isPrivate(cp))
                for (const PrivateRepresentation& r : tables().representations)
                    if (r.utf8 == character)
                        shown = &r;
            text += shown ? std::string_view(shown->shown) : character;
            i += length;
        }
    }
    if (lost.sampleCount == GetaLoss::kMaxSamples)
        text += " …";
    return text;
}

} // namespace velto
