#pragma once
// The bridge between working text (Shift_JIS bytes of code page 932) and the UTF-8
// that the editing surface holds. It is lossless for every byte string: a valid
// character becomes its Unicode character, anything else becomes a private code
// point that stands for exactly those bytes and is shown visibly. The character
// table is the system converter's code page 932; nothing of it is typed in here.
//
// Private code points:
//   U+F700 + b   the byte b that is not (part of) a valid character
//   U+F000 + k   the k-th double-byte code whose character the converter writes
//                back as another code (the duplicates of code page 932), so that
//                the original two bytes come back
//
// Every conversion takes the document's CodeLending, when it has one: a lent code
// stands for its character both ways.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/CodeLending.h"
#include "codec/GetaCount.h"

namespace velto {

inline constexpr char32_t kGetaMark = 0x3013; // 〓
inline constexpr std::uint16_t kGetaCode = 0x81AC; // 〓 in the working text

// Appends the UTF-8 form of `sjis` to `out`.
void AppendSjisAsUtf8(std::string_view sjis, std::string& out, const CodeLending* lending = nullptr);
std::string SjisToUtf8(std::string_view sjis, const CodeLending* lending = nullptr);
// The size of SjisToUtf8(sjis), without making it.
std::size_t Utf8LengthOfSjis(std::string_view sjis, const CodeLending* lending = nullptr);

// Converts working text from `in` to UTF-8 at `out`, which must have room for three
// bytes per input byte (a lent code's four bytes of UTF-8 stand for two). Stops at the first character boundary at or
// after `maxIn` input bytes (or at the end); returns the input bytes used and sets *outLength.
// `ownCodes`, when given, has the user-defined codes the text holds marked used: the
// one walk over a loaded text finds them too.
std::size_t ConvertSjisToUtf8(const unsigned char* in, std::size_t n, std::size_t maxIn, char* out,
                              std::size_t* outLength, const CodeLending* lending = nullptr,
                              CodeLending* ownCodes = nullptr);

// Writes the working text of `utf8` to `out`, at most `capacity` bytes and never
// half a character; returns the bytes written and sets *consumed to the UTF-8 bytes
// used. A character the working text cannot hold is written as the geta mark.
std::size_t Utf8ToSjis(std::string_view utf8, char* out, std::size_t capacity, std::size_t* consumed = nullptr,
                       const CodeLending* lending = nullptr);
std::string Utf8ToSjis(std::string_view utf8, const CodeLending* lending = nullptr);

// One character of UTF-8 as the bridge reads it: its length there (1 to 4; an
// invalid byte is one character of its own) and its length in working text.
struct Utf8Unit {
    unsigned utf8;
    unsigned work;
};
Utf8Unit ReadUtf8Unit(const unsigned char* p, std::size_t avail, const CodeLending* lending = nullptr);

// The working-text length of `utf8`: exactly the size Utf8ToSjis writes.
std::size_t WorkingLength(std::string_view utf8, const CodeLending* lending = nullptr);

// Text that enters the control from the user. NUL is dropped. A character the
// working text holds by another character's code (a JIS twin such as U+301C WAVE
// DASH, or a one-way mapping of the converter) becomes the character that code reads
// back as, so the control shows what will be saved; not in a document that keeps
// every code point (UTF-8), where it is lent a code like every other character the
// working text cannot hold. Without a table, or without a free code, such a
// character becomes the geta mark. Returns false (out untouched) when the text holds
// nothing to change.
bool MakeHoldable(std::string_view utf8, std::string& out, CodeLending* lending = nullptr);

// The characters of `utf8` that MakeHoldable writes as the geta mark (a 〓 of the
// text's own not among them): how many, and the byte offset of the first.
struct Unholdable {
    std::size_t count = 0;
    std::size_t firstAt = 0;
};
Unholdable CountUnholdable(std::string_view utf8);

// A UTF-8 file's n bytes (its byte-order mark taken off) as working text at `out`,
// which must have room for 2 * n + 1 bytes: line breaks made CR LF and NUL bytes
// dropped as for every format. Each character is held: on its own code, else on a
// code of `lending`, which first takes the file's own user-defined characters as
// used. Only a character with no free code left, or a byte that is no UTF-8, becomes
// the geta mark, counted in `lost` (firstAt: its working-text offset). Returns the
// bytes written before the NUL written after them.
std::size_t DecodeUtf8File(const unsigned char* in, std::size_t n, unsigned char* out, CodeLending& lending,
                           Unholdable& lost);

// The user-defined characters (U+E000 to U+E757, EE 80 80 to EE 9D 97) among n bytes
// of a UTF-8 file, marked used in `lending`; a sequence the n bytes cut short is not.
void MarkOwnCharacters(const unsigned char* in, std::size_t n, CodeLending& lending);

// The same decoding for one block of a file read in blocks, the file's own
// user-defined characters already marked: characters begin while the offset is below
// `stopAt`, and one may run on into the n real bytes (n >= stopAt + 3 unless n ==
// stopAt), so a sequence or CR LF that stopAt cuts is taken whole. Adds to `lost`;
// sets `consumed` to where the characters ended.
std::size_t DecodeUtf8Block(const unsigned char* in, std::size_t stopAt, std::size_t n, unsigned char* out,
                            CodeLending& lending, Unholdable& lost, std::size_t& consumed);

// Working text as a UTF-8 file's bytes at `out`, which must have room for 3 * n + 1:
// a lent code as its character, a duplicate of code page 932 as the character it
// stands for, a byte that is no character as its private code point; CR LF kept or
// made LF. Returns the bytes written before the NUL written after them.
std::size_t EncodeUtf8File(const unsigned char* text, std::size_t n, char* out, const CodeLending* lending, bool crLf);

// The same for a block of the text that begins a character: unless `last`, a lead byte
// or (making LF) a CR at its end is left for the next block, whose first byte decides
// it. *consumed is how many of the n bytes it took.
std::size_t EncodeUtf8Block(const unsigned char* text, std::size_t n, bool last, char* out, const CodeLending* lending,
                            bool crLf, std::size_t* consumed);

// One working-text character (lead << 8 | trail, or one byte) in UTF-8 as a UTF-8
// save writes it, for messages that name it.
std::string CodeAsUtf8(std::uint16_t code, const CodeLending* lending = nullptr);

// The code that a Shift_JIS based format writes for cp: its own, or the one of the
// converter's one-way mapping (U+301C as 0x81 0x60); 0 when it has none.
std::uint16_t LegacyCodeOf(char32_t cp);

// cp's own code in the working text when it reads back as cp, else 0.
std::uint16_t OwnCodeOf(char32_t cp);

// The UTF-8 of one code point.
std::string Utf8OfCodePoint(char32_t cp);

// A private code point in UTF-8 and the visible text shown for it.
struct PrivateRepresentation {
    std::string utf8;
    std::string shown;
};
const std::vector<PrivateRepresentation>& PrivateRepresentations();

// The characters a save cannot write, as the question before it and velto-conv's
// warning list them: each sample's character as the editor shows it (a code that code
// page 932 holds twice as the character it stands for, a byte that is no character as
// its xNN form, a code lent by `lending` as the character it was lent to), separated
// by spaces, and " …" when there may be more.
std::string LostCharactersText(const GetaLoss& lost, const CodeLending* lending = nullptr);

} // namespace velto
