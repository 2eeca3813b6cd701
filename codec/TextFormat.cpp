#include "codec/TextFormat.h"

#include "codec/TextFormatScan.h"

#include <cstdint>
#include <limits>

namespace velto {

Classification ClassifyTextFormat(KanjiCode kanjiCode, LineBreak lineBreak, std::uint8_t flags, bool useMacSave) {
    Classification result;
    result.warnNul = (flags & kScanHasNul) != 0;
    switch (kanjiCode) {
    case kKanjiNone:
        result.format = lineBreak == kBreakLf ? kFormatUnix : lineBreak == kBreakCr ? kFormatMac : kFormatWindows;
        break;
    case kKanjiJis:
        result.format = kFormatNetwork;
        result.warnLineBreak = lineBreak != kBreakCrLf;
        break;
    case kKanjiSjis:
        result.format = lineBreak == kBreakCr ? kFormatMac : kFormatWindows;
        result.warnLineBreak = lineBreak == kBreakLf;
        break;
    case kKanjiEuc:
        result.format = kFormatUnix;
        result.warnLineBreak = lineBreak != kBreakLf;
        break;
    default: break;
    }
    if (result.format == kFormatMac && !useMacSave) {
        result.format = kFormatWindows;
        result.warnLineBreak = true;
    }
    return result;
}

bool HasUtf8Bom(const unsigned char* data, std::ptrdiff_t n) {
    return n >= 3 && data[0] == kUtf8Bom[0] && data[1] == kUtf8Bom[1] && data[2] == kUtf8Bom[2];
}

Utf8Form Utf8FormOf(const unsigned char* data, std::ptrdiff_t n) {
    Utf8Form form;
    form.bom = HasUtf8Bom(data, n);
    for (std::ptrdiff_t i = n; i-- > 0;) {
        if (data[i] == '\n') {
            form.crLf = i > 0 && data[i - 1] == '\r';
            break;
        }
        if (data[i] == '\r') {
            form.crLf = true;
            break;
        }
    }
    return form;
}

Classification DetectTextFormat(const unsigned char* data, std::ptrdiff_t length, bool useMacSave) {
    TextFormatScan scan;
    scan.AddWhole(data, length);
    return scan.Result(useMacSave);
}

namespace {
constexpr std::ptrdiff_t kSpare = 4096;
constexpr std::ptrdiff_t kSmallText = 65536;
// Above this the products below would overflow; such a buffer cannot be allocated
// anyway, so the largest size is returned and the allocation fails cleanly.
constexpr std::ptrdiff_t kLargest = std::numeric_limits<std::ptrdiff_t>::max();
constexpr std::ptrdiff_t kMaxSized = (kLargest - kSpare) / 9;
} // namespace

std::ptrdiff_t OutputCapacity(std::ptrdiff_t n) {
    if (n < 0)
        n = 0;
    if (n > kMaxSized)
        return kLargest;
    return (n < kSmallText ? 8 : 2) * n + kSpare;
}

std::ptrdiff_t EncodeCapacity(std::ptrdiff_t n, TextFormat format) {
    const std::ptrdiff_t capacity = OutputCapacity(n);
    if (format != kFormatNetwork || n > kMaxSized)
        return capacity;
    // The JIS encoder writes at most 5 bytes per input byte (a lead byte without its
    // trail byte, as the geta mark with the escape to kanji, then a lone LF with the
    // escape back to ASCII), and its capacity check wants 9 bytes spare before each
    // step; 4096 covers that.
    const std::ptrdiff_t network = n * 5 + 1 + kSpare;
    return network > capacity ? network : capacity;
}

const char* FormatLabel(TextFormat format, Utf8Form utf8) {
    switch (format) {
    case kFormatWindows: return "WIN(SJIS/CRLF)";
    case kFormatUnix: return "UNIX(EUC/LF)";
    case kFormatNetwork: return "NET(JIS/CRLF)";
    case kFormatMac: return "MAC(SJIS/CR)";
    case kFormatUtf8:
        if (utf8.bom)
            return utf8.crLf ? "UTF-8 BOM(CRLF)" : "UTF-8 BOM(LF)";
        return utf8.crLf ? "UTF-8(CRLF)" : "UTF-8(LF)";
    }
    return "";
}

} // namespace velto
