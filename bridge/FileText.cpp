#include "bridge/FileText.h"

#include <cstring>

#include "bridge/FileTextDecoder.h"
#include "bridge/SjisBridge.h"
#include "codec/SjisLead.h"

namespace velto {
namespace {

void noteLost(GetaLoss& loss, const unsigned char* text, std::ptrdiff_t at, std::uint16_t code) {
    if (loss.count++ == 0)
        loss.firstLine = LineOfOffset(text, at);
    if (loss.sampleCount == GetaLoss::kMaxSamples)
        return;
    for (int k = 0; k < loss.sampleCount; ++k)
        if (loss.samples[k] == code)
            return;
    loss.samples[loss.sampleCount++] = code;
}

// The working text with every lent code replaced by the code a Shift_JIS based format
// writes for its character, or the geta mark (counted in `lost`).
ByteBuffer withoutLentCodes(const unsigned char* text, std::ptrdiff_t n, const CodeLending& lending, GetaLoss& lost) {
    ByteBuffer out = AllocateBuffer(n + 1); // a code becomes at most two bytes
    unsigned char* o = out.data.get();
    std::ptrdiff_t w = 0;
    for (std::ptrdiff_t i = 0; i < n;) {
        const unsigned b = text[i];
        if (!IsSjisLeadByte(b) || i + 1 == n) {
            o[w++] = static_cast<unsigned char>(b);
            ++i;
            continue;
        }
        const auto code = static_cast<std::uint16_t>(b << 8 | text[i + 1]);
        std::uint16_t written = code;
        if (b >= 0xF0)
            if (const char32_t cp = lending.CharacterOf(code)) {
                written = LegacyCodeOf(cp);
                if (written == 0) {
                    noteLost(lost, text, i, code);
                    written = kGetaCode;
                }
            }
        if (written > 0xFF)
            o[w++] = static_cast<unsigned char>(written >> 8);
        o[w++] = static_cast<unsigned char>(written);
        i += 2;
    }
    o[w] = 0;
    out.size = w;
    return out;
}

void addLosses(GetaLoss& into, const GetaLoss& more) {
    if (more.count == 0)
        return;
    into.firstLine = into.count == 0 || more.firstLine < into.firstLine ? more.firstLine : into.firstLine;
    into.count += more.count;
    for (int k = 0; k < more.sampleCount && into.sampleCount < GetaLoss::kMaxSamples; ++k)
        into.samples[into.sampleCount++] = more.samples[k];
}

} // namespace

ByteBuffer DecodeDocumentFile(const unsigned char* file, std::ptrdiff_t n, TextFormat format, CodeLending& lending,
                              GetaLoss& lost) {
    FileTextDecoder decoder(format, lending);
    decoder.NoteOwnCharacters(file, n);
    ByteBuffer text = decoder.DecodeWhole(file, n);
    lost = decoder.Lost();
    return text;
}

GetaLoss CountDocumentLosses(const unsigned char* text, std::ptrdiff_t n, TextFormat format,
                             const CodeLending& lending) {
    if (format == kFormatUtf8)
        return GetaLoss();
    if (lending.IsEmpty())
        return CountEncodeLosses(text, n, format);
    GetaLoss lost;
    const ByteBuffer legacy = withoutLentCodes(text, n, lending, lost);
    addLosses(lost, CountEncodeLosses(legacy.data.get(), legacy.size, format));
    return lost;
}

ByteBuffer EncodeDocumentText(ByteBuffer&& text, TextFormat format, Utf8Form form, const CodeLending& lending) {
    ByteBuffer taken = std::move(text);
    if (format == kFormatUtf8) {
        const std::ptrdiff_t mark = form.bom ? 3 : 0;
        ByteBuffer bytes = AllocateBuffer(3 * taken.size + mark + 1);
        std::memcpy(bytes.data.get(), kUtf8Bom, static_cast<std::size_t>(mark));
        bytes.size = mark + static_cast<std::ptrdiff_t>(
                                EncodeUtf8File(taken.data.get(), static_cast<std::size_t>(taken.size),
                                               reinterpret_cast<char*>(bytes.data.get() + mark), &lending, form.crLf));
        return bytes;
    }
    if (lending.IsEmpty())
        return EncodeWorkingText(std::move(taken), format);
    GetaLoss lost;
    ByteBuffer legacy = withoutLentCodes(taken.data.get(), taken.size, lending, lost);
    taken = ByteBuffer();
    return EncodeWorkingText(std::move(legacy), format);
}

} // namespace velto
