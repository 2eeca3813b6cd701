#include "Utf8Files.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "bridge/SjisBridge.h"
#include "codec/TextFormat.h"

namespace velto::conv {
namespace {

ByteBuffer BufferOf(const std::string& bytes) {
    ByteBuffer buffer = AllocateBuffer(static_cast<std::ptrdiff_t>(bytes.size()) + 1);
    std::memcpy(buffer.data.get(), bytes.data(), bytes.size());
    buffer.size = static_cast<std::ptrdiff_t>(bytes.size());
    buffer.data[buffer.size] = 0;
    return buffer;
}

// The bridge's private code points for codes that code page 932 holds twice, by the
// character they stand for.
const std::unordered_map<std::string, std::string>& DuplicateCharacters() {
    static const auto* map = [] {
        auto* m = new std::unordered_map<std::string, std::string>;
        for (const PrivateRepresentation& r : PrivateRepresentations())
            if (!r.shown.empty() && static_cast<unsigned char>(r.shown[0]) >= 0x80)
                (*m)[r.utf8] = r.shown;
        return m;
    }();
    return *map;
}

} // namespace

ByteBuffer WorkingTextFromUtf8(const unsigned char* utf8, std::ptrdiff_t n, GetaLoss& lost) {
    const std::string_view in(reinterpret_cast<const char*>(utf8), static_cast<std::size_t>(n));
    const Unholdable unholdable = CountUnholdable(in);
    lost = GetaLoss();
    lost.count = static_cast<std::ptrdiff_t>(unholdable.count);
    if (unholdable.count > 0)
        lost.firstLine = 1 + std::count(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(unholdable.firstAt), '\n');
    std::string holdable;
    const std::string sjis = Utf8ToSjis(MakeHoldable(in, holdable) ? std::string_view(holdable) : in);
    // Read as a Shift_JIS file is: line breaks made CR LF, NUL bytes dropped.
    return DecodeFileBytes(reinterpret_cast<const unsigned char*>(sjis.c_str()),
                           static_cast<std::ptrdiff_t>(sjis.size()), kFormatWindows);
}

ByteBuffer Utf8FromWorkingText(const unsigned char* text, std::ptrdiff_t n) {
    const std::string utf8 =
        SjisToUtf8(std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(n)));
    std::string out;
    out.reserve(utf8.size());
    const auto& duplicates = DuplicateCharacters();
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if (b == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
            ++i;
            continue;
        }
        // U+F000 to U+F6FF: EF 80 80 to EF 9B BF.
        if (b == 0xEF && i + 2 < utf8.size() && static_cast<unsigned char>(utf8[i + 1]) <= 0x9B) {
            const auto found = duplicates.find(utf8.substr(i, 3));
            if (found != duplicates.end()) {
                out += found->second;
                i += 3;
                continue;
            }
        }
        out += static_cast<char>(b);
        ++i;
    }
    return BufferOf(out);
}

} // namespace velto::conv
