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
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velto {

inline constexpr char32_t kGetaMark = 0x3013; // 〓, 0x81 0xAC in the working text

// Appends the UTF-8 form of `sjis` to `out`.
void AppendSjisAsUtf8(std::string_view sjis, std::string& out);
std::string SjisToUtf8(std::string_view sjis);
// The size of SjisToUtf8(sjis), without making it.
std::size_t Utf8LengthOfSjis(std::string_view sjis);

// Converts working text from `in` to UTF-8 at `out`, which must have room for three
// bytes per input byte. Stops at the first character boundary at or after `maxIn`
// input bytes (or at the end); returns the input bytes used and sets *outLength.
std::size_t ConvertSjisToUtf8(const unsigned char* in, std::size_t n, std::size_t maxIn, char* out,
                              std::size_t* outLength);

// Writes the working text of `utf8` to `out`, at most `capacity` bytes and never
// half a character; returns the bytes written and sets *consumed to the UTF-8 bytes
// used. A character the working text cannot hold is written as the geta mark.
std::size_t Utf8ToSjis(std::string_view utf8, char* out, std::size_t capacity, std::size_t* consumed = nullptr);
std::string Utf8ToSjis(std::string_view utf8);

// One character of UTF-8 as the bridge reads it: its length there (1 to 4; an
// invalid byte is one character of its own) and its length in working text.
struct Utf8Unit {
    unsigned utf8;
    unsigned work;
};
Utf8Unit ReadUtf8Unit(const unsigned char* p, std::size_t avail);

// The working-text length of `utf8`: exactly the size Utf8ToSjis writes.
std::size_t WorkingLength(std::string_view utf8);

// Text that enters the control from the user: every character the working text
// cannot hold becomes the geta mark, and a character the converter writes to
// working text by a one-way mapping becomes the character it reads back, so the
// control shows what will be saved. Returns false (out untouched) when the text
// holds nothing to change.
bool MakeHoldable(std::string_view utf8, std::string& out);

// The characters of `utf8` that MakeHoldable writes as the geta mark (a 〓 of the
// text's own not among them): how many, and the byte offset of the first.
struct Unholdable {
    std::size_t count = 0;
    std::size_t firstAt = 0;
};
Unholdable CountUnholdable(std::string_view utf8);

// A private code point in UTF-8 and the visible text shown for it.
struct PrivateRepresentation {
    std::string utf8;
    std::string shown;
};
const std::vector<PrivateRepresentation>& PrivateRepresentations();

} // namespace velto
