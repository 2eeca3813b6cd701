// The Shift_JIS bridge's table from iconv, for velto-conv, which links no wx. The
// editor reads the same system table through wx (platform/Cp932Wx.cpp).
#include "bridge/Cp932Converter.h"

#include <cstring>

#include <iconv.h>

namespace velto {
namespace {

// Owns both descriptors and closes them. Each conversion changes a descriptor's state, so two
// threads must not use one object at once.
class IconvCp932 : public Cp932Converter {
public:
    IconvCp932(iconv_t decoder, iconv_t encoder) : m_decoder(decoder), m_encoder(encoder) {}
    ~IconvCp932() override {
        iconv_close(m_decoder);
        iconv_close(m_encoder);
    }

    char32_t Decode(const char* bytes, std::size_t n) override {
        char out[8];
        const std::size_t got = Run(m_decoder, bytes, n, out, sizeof out);
        // One UTF-32 character is exactly 4 bytes; any other count, such as the 0 of a failed Run,
        // means no single character.
        if (got != 4)
            return 0;
        char32_t cp;
        std::memcpy(&cp, out, 4);
        return cp;
    }

    std::uint16_t Encode(char32_t cp) override {
        char in[4];
        std::memcpy(in, &cp, 4);
        unsigned char out[8];
        const std::size_t got = Run(m_encoder, in, 4, reinterpret_cast<char*>(out), sizeof out);
        if (got == 1)
            return out[0];
        // The first byte goes high: 0x88 0x9F becomes 0x889F.
        if (got == 2)
            return static_cast<std::uint16_t>(out[0] << 8 | out[1]);
        return 0;
    }

private:
    // The bytes written for the whole of `in`, or 0 when it does not convert whole.
    static std::size_t Run(iconv_t cd, const char* in, std::size_t n, char* out, std::size_t capacity) {
        // Returns the descriptor to its initial state, so that nothing of an earlier failed call
        // reaches this one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char* from = const_cast<char*>(in);
        char* to = out;
        std::size_t left = n, room = capacity;
        if (iconv(cd, &from, &left, &to, &room) == static_cast<std::size_t>(-1) || left != 0)
            return 0;
        // iconv lowers `room` by what it writes: 8 - 4 = 4 for one UTF-32 character.
        return capacity - room;
    }

    iconv_t m_decoder;
    iconv_t m_encoder;
};

} // namespace

std::unique_ptr<Cp932Converter> OpenCp932Converter() {
    // The named byte order matches char32_t in memory and keeps a byte order mark out of the
    // output, which would spoil Decode's count of 4.
    const char* internal = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ ? "UTF-32LE" : "UTF-32BE";
    for (const char* name : {"CP932", "WINDOWS-31J"}) {
        const iconv_t decoder = iconv_open(internal, name);
        if (decoder == reinterpret_cast<iconv_t>(-1))
            continue;
        const iconv_t encoder = iconv_open(name, internal);
        if (encoder == reinterpret_cast<iconv_t>(-1)) {
            // A name counts only when both directions open; the half that did is closed before the
            // next name.
            iconv_close(decoder);
            continue;
        }
        return std::make_unique<IconvCp932>(decoder, encoder);
    }
    // Null when iconv knows neither name.
    return nullptr;
}

} // namespace velto
