#include "platform/TimeStamp.h"

#include <ctime>
#include <cwchar>

#include "bridge/SjisBridge.h"
#include "codec/SjisLead.h"
#include "platform/CLibraryTime.h"

namespace velto {
namespace {

// A style longer than this is not read further: no sane format needs more.
constexpr std::size_t kMaxStyleChars = 1024;
// Room for one conversion; wcsftime writes nothing when the result does not fit.
constexpr std::size_t kMaxPieceChars = 512;

std::tm localTimeOf(const wxDateTime& when) {
    std::tm tm{};
    const wxDateTime valid = when.IsValid() ? when : wxDateTime::Now();
    const time_t ticks = valid.GetTicks();
    if (ticks != static_cast<time_t>(-1) && LocalTimeOf(ticks, tm))
        return tm;
    // Outside the C library's range: fill the fields from wx's own calendar.
    const wxDateTime::Tm parts = valid.GetTm(wxDateTime::Local);
    tm.tm_year = parts.year - 1900;
    tm.tm_mon = parts.mon;
    tm.tm_mday = parts.mday;
    tm.tm_hour = parts.hour;
    tm.tm_min = parts.min;
    tm.tm_sec = parts.sec;
    tm.tm_wday = valid.GetWeekDay();
    tm.tm_yday = valid.GetDayOfYear() - 1;
    tm.tm_isdst = -1;
    return tm;
}

// The length of the conversion that starts with the '%' at style[i]: flags, a
// width, an E or O modifier and the code itself. 1 when the '%' ends the style.
std::size_t conversionLength(const std::wstring& style, std::size_t i) {
    std::size_t j = i + 1;
    while (j < style.size() && std::wcschr(L"_-0^#", style[j]))
        ++j;
    while (j < style.size() && style[j] >= L'0' && style[j] <= L'9')
        ++j;
    if (j < style.size() && (style[j] == L'E' || style[j] == L'O'))
        ++j;
    if (j >= style.size())
        return 1;
    return j + 1 - i;
}

} // namespace

std::string FormatTimeStamp(const wxString& timeStyle, const wxDateTime& when) {
    const std::tm tm = localTimeOf(when);
    std::wstring style = timeStyle.ToStdWstring();
    if (style.size() > kMaxStyleChars)
        style.resize(kMaxStyleChars);

    // Each conversion is formatted on its own, so a long expansion is cut between
    // whole pieces and an odd code spoils only itself.
    std::string result;
    std::wstring literal;
    auto appendBounded = [&result](const std::string& piece) {
        const std::size_t room = kMaxTimeStampBytes - result.size();
        if (piece.size() <= room) {
            result += piece;
            return true;
        }
        // Cut at the last whole character that fits.
        std::size_t cut = 0;
        while (cut < piece.size()) {
            const auto b = static_cast<unsigned char>(piece[cut]);
            const std::size_t len = IsSjisLeadByte(b) && cut + 1 < piece.size() ? 2 : 1;
            if (cut + len > room)
                break;
            cut += len;
        }
        result.append(piece, 0, cut);
        return false;
    };
    auto flushLiteral = [&]() {
        if (literal.empty())
            return true;
        const bool fits = appendBounded(Utf8ToSjis(wxString(literal).utf8_string()));
        literal.clear();
        return fits;
    };

    for (std::size_t i = 0; i < style.size();) {
        if (style[i] != L'%') {
            literal += style[i++];
            continue;
        }
        const std::size_t length = conversionLength(style, i);
        if (length == 1) {
            literal += L'%';
            ++i;
            continue;
        }
        if (!flushLiteral())
            return result;
        const std::wstring code = style.substr(i, length);
        i += length;
        wchar_t buffer[kMaxPieceChars];
        // The codes are written as in the C locale whatever the user's locale: a stored
        // style gives the same stamp on every desktop ("%a" is "Sun", "%EY" the plain year),
        // as it did where the program comes from.
        const std::size_t n = FormatTimeInCLocale(buffer, kMaxPieceChars, code.c_str(), tm);
        if (n == 0)
            continue; // empty, or longer than any stamp may be
        if (!appendBounded(Utf8ToSjis(wxString(buffer, n).utf8_string())))
            return result;
    }
    flushLiteral();
    return result;
}

} // namespace velto
