/*
 * Converts one character at a time between CP932 bytes and code points through wxCSConv, answering
 * 0 for what does not convert. OpenCp932Converter tries two names for the code page, and the first
 * usable converter passes into a WxCp932, which owns it.
 */
#include "bridge/Cp932Converter.h"

#include <wx/strconv.h>
#include <wx/string.h>

namespace velto {
namespace {

class WxCp932 : public Cp932Converter {
public:
    explicit WxCp932(std::unique_ptr<wxCSConv> conv) : m_conv(std::move(conv)) {}

    char32_t Decode(const char* bytes, std::size_t n) override {
        wchar_t out[4];
        // Bytes that yield no character, or more than one, are refused.
        if (m_conv->ToWChar(out, 4, bytes, n) != 1)
            return 0;
        return static_cast<char32_t>(out[0]);
    }

    std::uint16_t Encode(char32_t cp) override {
        const wchar_t in = static_cast<wchar_t>(cp);
        char out[8];
        const std::size_t got = m_conv->FromWChar(out, sizeof out, &in, 1);
        if (got == 1)
            return static_cast<unsigned char>(out[0]);
        // The first byte goes high: 0x82 0xA0 becomes 0x82A0.
        if (got == 2)
            return static_cast<std::uint16_t>(static_cast<unsigned char>(out[0]) << 8 |
                                              static_cast<unsigned char>(out[1]));
        return 0;
    }

private:
    std::unique_ptr<wxCSConv> m_conv;
};

} // namespace

std::unique_ptr<Cp932Converter> OpenCp932Converter() {
    for (const char* name : {"CP932", "WINDOWS-31J"}) {
        auto conv = std::make_unique<wxCSConv>(wxString(name));
        if (conv->IsOk())
            return std::make_unique<WxCp932>(std::move(conv));
    }
    return nullptr;
}

} // namespace velto
