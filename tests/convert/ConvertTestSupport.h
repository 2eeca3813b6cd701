#pragma once
// The four transforms on std::string, each with a buffer of its own stated size,
// and text written in UTF-8 for readability turned into Shift_JIS.
#include <string>
#include <string_view>

#include "convert/AlnumWidth.h"
#include "convert/HalfKana.h"
#include "convert/TagCase.h"
#include "convert/TransformCapacity.h"
#include "tests/convert/TransformRun.h"

namespace velto::test {

inline std::string Kana(std::string_view s) {
    return RunTransform(WidenHalfKana, s, WidenedCapacity(static_cast<std::ptrdiff_t>(s.size())));
}

inline std::string Narrow(std::string_view s) {
    return RunTransform(NarrowAlnum, s, NarrowedCapacity(static_cast<std::ptrdiff_t>(s.size())));
}

inline std::string Widen(std::string_view s) {
    return RunTransform(WidenAlnum, s, WidenedCapacity(static_cast<std::ptrdiff_t>(s.size())));
}

inline std::string TagCase(std::string_view s, bool upper) {
    return RunTransform(
        [upper](const unsigned char* src, unsigned char* dst) { return NormalizeTagCase(src, dst, upper); }, s,
        TagCaseCapacity(static_cast<std::ptrdiff_t>(s.size())));
}

// The two bytes of a double-byte code, high byte first.
inline std::string Code(unsigned code) { return {static_cast<char>(code >> 8), static_cast<char>(code & 0xFF)}; }

// UTF-8 text in code page 932 through the system's iconv, an oracle independent of
// the tables under test. Fails the test when a character has no Shift_JIS form.
std::string Sjis(std::string_view utf8);

} // namespace velto::test
