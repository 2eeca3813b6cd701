#pragma once
// The contract every converter keeps, checked on one fuzz input: the source sits in
// an exactly sized heap block with its NUL, so AddressSanitizer reports any read
// past the terminator; the output block is exactly `capacity` bytes, so any write
// past it is reported too.
#include "KernelsInUse.h"
#include "codec/reference/Reference.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace velto::fuzz {

using Converter = std::ptrdiff_t (*)(const unsigned char*, unsigned char*, std::ptrdiff_t, std::ptrdiff_t);

inline void Require(bool condition) {
    if (!condition)
        std::abort();
}

inline std::ptrdiff_t RunChecked(Converter convert, const unsigned char* src, std::ptrdiff_t n, std::ptrdiff_t capacity,
                                 std::unique_ptr<unsigned char[]>& out) {
    out.reset(new unsigned char[static_cast<std::size_t>(capacity)]);
    const std::ptrdiff_t result = convert(src, out.get(), n, capacity);
    Require(result >= 0 && result < capacity); // within the capacity, room for the NUL
    Require(out[static_cast<std::size_t>(result)] == 0);
    return result;
}

// The first byte picks the capacity: 0-127 a small one that the capacity rule cuts,
// 128-255 `sized`, which must convert the whole input (compared with the rules run
// in a buffer of 8 bytes per input byte). The rest is the source.
// decoded: the output is working text, which holds no NUL. An encoder makes up no
// byte, so its output holds a NUL only where its input held one.
inline int CheckConverter(const std::uint8_t* data, std::size_t size, Converter convert, Converter rules,
                          std::ptrdiff_t (*sized)(std::ptrdiff_t), bool decoded) {
    if (size < 1)
        return 0;
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(size - 1);
    std::unique_ptr<unsigned char[]> src(new unsigned char[static_cast<std::size_t>(n + 1)]);
    std::memcpy(src.get(), data + 1, static_cast<std::size_t>(n));
    src[static_cast<std::size_t>(n)] = 0;

    const bool full = data[0] >= 128;
    const std::ptrdiff_t capacity = full ? sized(n) : 1 + data[0] % 64 + (n * (data[0] % 5)) / 2;
    std::unique_ptr<unsigned char[]> out, expected;
    const std::ptrdiff_t result = RunChecked(convert, src.get(), n, capacity, out);
    const std::ptrdiff_t ruled = RunChecked(rules, src.get(), n, full ? 8 * n + 16 : capacity, expected);
    Require(result == ruled);
    Require(std::memcmp(out.get(), expected.get(), static_cast<std::size_t>(result)) == 0);
    if (decoded || std::memchr(src.get(), 0, static_cast<std::size_t>(n)) == nullptr)
        Require(std::memchr(out.get(), 0, static_cast<std::size_t>(result)) == nullptr);
    return 0;
}

} // namespace velto::fuzz
