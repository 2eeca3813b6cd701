#pragma once
// Byte-at-a-time forms of the scan and the converters, written straight from their
// rules with no fast paths. The tests and fuzz targets compare the real converters,
// whose block paths are easy to get subtly wrong, against these.
#include <cstddef>
#include <cstdint>

namespace velto::reference {

std::uint8_t Scan(const unsigned char* data, std::ptrdiff_t length, int& kanjiCode, int& lineBreak);
std::ptrdiff_t DecodeSjis(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t capacity);
std::ptrdiff_t DecodeEuc(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t capacity);
std::ptrdiff_t DecodeJis(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t capacity);
std::ptrdiff_t EncodeCr(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t capacity);
std::ptrdiff_t EncodeEuc(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t capacity);
std::ptrdiff_t EncodeJis(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t capacity);

} // namespace velto::reference
