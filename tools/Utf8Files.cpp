#include "Utf8Files.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/SjisBridge.h"
#include "codec/TextFormat.h"

namespace velto::conv {
namespace {

constexpr char32_t kDuplicateBase = 0xF000; // the bridge's private code points for codes held twice
constexpr char32_t kDuplicateEnd = 0xF700;

// The character each of those private code points stands for, in UTF-8, by its
// offset from kDuplicateBase; empty for the code points the bridge does not use.
const std::vector<std::string>& DuplicateCharacters() {
    static const auto* table = [] {
        auto* t = new std::vector<std::string>(kDuplicateEnd - kDuplicateBase);
        for (const PrivateRepresentation& r : PrivateRepresentations()) {
            const auto* u = reinterpret_cast<const unsigned char*>(r.utf8.data());
            if (r.utf8.size() != 3 || r.shown.empty() || static_cast<unsigned char>(r.shown[0]) < 0x80)
                continue;
            const char32_t cp = (u[0] & 0x0Fu) << 12 | (u[1] & 0x3Fu) << 6 | (u[2] & 0x3Fu);
            if (cp >= kDuplicateBase && cp < kDuplicateEnd)
                (*t)[cp - kDuplicateBase] = r.shown;
        }
        return t;
    }();
    return *table;
}

// Rewrites n bytes of the bridge's UTF-8 at `text` in place as a file's UTF-8: CR LF
// made LF, a duplicate's private code point made its character (never longer).
// Returns the new length.
std::size_t MakeFileUtf8(unsigned char* text, std::size_t n) {
    const auto& duplicates = DuplicateCharacters();
    std::size_t w = 0;
    for (std::size_t i = 0; i < n;) {
        const unsigned b = text[i];
        if (b == '\r' && i + 1 < n && text[i + 1] == '\n') {
            ++i;
            continue;
        }
        // U+F000 to U+F6FF: EF 80 80 to EF 9B BF.
        if (b == 0xEF && i + 2 < n && text[i + 1] <= 0x9B) {
            const char32_t cp = (text[i + 1] & 0x3Fu) << 6 | (text[i + 2] & 0x3Fu) | 0xF000;
            const std::string& shown = duplicates[cp - kDuplicateBase];
            if (!shown.empty()) {
                std::memcpy(text + w, shown.data(), shown.size());
                w += shown.size();
                i += 3;
                continue;
            }
        }
        text[w++] = static_cast<unsigned char>(b);
        ++i;
    }
    return w;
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
    const std::string_view text = MakeHoldable(in, holdable) ? std::string_view(holdable) : in;
    // Two working bytes at most for each byte of UTF-8 (an invalid byte becomes the
    // geta mark): room that is only reserved, so the text is converted in one pass.
    ByteBuffer sjis = AllocateBuffer(2 * static_cast<std::ptrdiff_t>(text.size()) + 1);
    sjis.size = static_cast<std::ptrdiff_t>(
        Utf8ToSjis(text, reinterpret_cast<char*>(sjis.data.get()), static_cast<std::size_t>(sjis.capacity - 1)));
    sjis.data[sjis.size] = 0;
    // Read as a Shift_JIS file is: line breaks made CR LF, NUL bytes dropped.
    return DecodeFileBytes(sjis.data.get(), sjis.size, kFormatWindows);
}

ByteBuffer Utf8FromWorkingText(const unsigned char* text, std::ptrdiff_t n) {
    // Converted a block at a time into the one output buffer (three bytes for each
    // working byte at most; what is never written costs nothing), each block made a
    // file's UTF-8 where it lies. A CR LF is never cut: a block that ends in CR takes
    // the next byte too.
    constexpr std::size_t kBlock = 1 << 20;
    const auto size = static_cast<std::size_t>(n);
    ByteBuffer out = AllocateBuffer(3 * n + 4);
    std::size_t w = 0;
    for (std::size_t pos = 0; pos < size;) {
        std::size_t take = std::min(kBlock, size - pos);
        if (pos + take < size && text[pos + take - 1] == '\r')
            ++take;
        std::size_t length = 0;
        const std::size_t used =
            ConvertSjisToUtf8(text + pos, size - pos, take, reinterpret_cast<char*>(out.data.get() + w), &length);
        w += MakeFileUtf8(out.data.get() + w, length);
        pos += used;
    }
    out.size = static_cast<std::ptrdiff_t>(w);
    out.data[out.size] = 0;
    return out;
}

} // namespace velto::conv
