// The Shift_JIS bridge's table from the system's code page 932, for velto-conv on
// Windows (its POSIX twin asks iconv).
#include "bridge/Cp932Converter.h"

#include <windows.h>

namespace velto {
namespace {

constexpr UINT kCodePage = 932;

class WindowsCp932 : public Cp932Converter {
public:
    char32_t Decode(const char* bytes, std::size_t n) override {
        wchar_t out[4];
        const int got = ::MultiByteToWideChar(kCodePage, MB_ERR_INVALID_CHARS, bytes, static_cast<int>(n), out, 4);
        // Every character of the code page is in the Basic Multilingual Plane.
        return got == 1 ? static_cast<char32_t>(out[0]) : 0;
    }

    std::uint16_t Encode(char32_t cp) override {
        if (cp == 0 || cp > 0xFFFF)
            return 0;
        const wchar_t in = static_cast<wchar_t>(cp);
        unsigned char out[4];
        BOOL usedDefault = FALSE;
        const int got = ::WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, &in, 1, reinterpret_cast<char*>(out),
                                              sizeof out, nullptr, &usedDefault);
        if (usedDefault)
            return 0;
        if (got == 1)
            return out[0];
        if (got == 2)
            return static_cast<std::uint16_t>(out[0] << 8 | out[1]);
        return 0;
    }
};

} // namespace

std::unique_ptr<Cp932Converter> OpenCp932Converter() { return std::make_unique<WindowsCp932>(); }

} // namespace velto
