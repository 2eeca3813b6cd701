#pragma once
// Runs a converter the way its callers do: the source copied into an exactly sized
// buffer followed by one NUL, the output into a buffer of the given capacity with
// guard bytes behind it, so a write past the capacity or a missing terminator fails.
#include <cstddef>
#include <string>
#include <vector>

namespace velto::test {

using Bytes = std::vector<unsigned char>;
using Converter = std::ptrdiff_t (*)(const unsigned char*, unsigned char*, std::ptrdiff_t, std::ptrdiff_t);

Bytes B(std::initializer_list<int> bytes);
Bytes B(const std::string& text);
std::string Hex(const Bytes& bytes);

// The output bytes (without the terminator); checks the contract with gtest assertions.
Bytes Convert(Converter convert, const Bytes& src, std::ptrdiff_t capacity);
// With a capacity that never limits the converters (8 bytes per input byte).
Bytes Convert(Converter convert, const Bytes& src);

} // namespace velto::test
