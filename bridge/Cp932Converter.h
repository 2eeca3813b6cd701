#pragma once
// The system's code page 932 converter, one character at a time: the table that the
// Shift_JIS bridge reads once. The editor asks wx for it (platform/Cp932Wx.cpp); velto-conv,
// which links no wx, asks iconv (tools/Cp932Posix.cpp; tools/Cp932Windows.cpp on Windows).
#include <cstddef>
#include <cstdint>
#include <memory>

namespace velto {

class Cp932Converter {
public:
    virtual ~Cp932Converter() = default;
    // The one character that `bytes` stand for, or 0 when they are not exactly one.
    virtual char32_t Decode(const char* bytes, std::size_t n) = 0;
    // The code the converter writes for cp (one byte: <= 0xFF), or 0 when none.
    virtual std::uint16_t Encode(char32_t cp) = 0;
};

// The system's converter, or null when the system has none.
std::unique_ptr<Cp932Converter> OpenCp932Converter();

} // namespace velto
