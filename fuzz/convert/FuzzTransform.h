#pragma once
// Runs a transform on fuzz input under its stated bound. The source and the output
// are heap blocks of exactly the sizes a caller must provide, so AddressSanitizer
// stops any read past the source's NUL and any write past the bound's NUL byte.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace velto::fuzz {

inline void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "transform contract broken: %s\n", what);
        std::abort();
    }
}

// The input as a NUL-terminated text of the same length; a NUL byte inside it
// would end the text early, so it becomes 0x80, a byte every walk copies alone.
inline std::unique_ptr<unsigned char[]> SourceText(const std::uint8_t* data, std::size_t size) {
    auto text = std::make_unique<unsigned char[]>(size + 1);
    for (std::size_t i = 0; i < size; ++i)
        text[i] = data[i] == 0 ? 0x80 : data[i];
    text[size] = 0;
    return text;
}

// transform(src, dst) into a block of bound + 1 bytes; checks the count against
// the bound and the NUL at the count. Returns the output block.
template <class Transform>
std::unique_ptr<unsigned char[]> RunBounded(Transform transform, const unsigned char* src, std::ptrdiff_t bound,
                                            std::ptrdiff_t& count) {
    auto dst = std::make_unique<unsigned char[]>(bound + 1);
    count = transform(src, dst.get());
    Require(count >= 0 && count <= bound, "count outside the bound");
    Require(dst[count] == 0, "no NUL after the output");
    Require(std::strlen(reinterpret_cast<const char*>(dst.get())) == static_cast<std::size_t>(count),
            "a NUL inside the output");
    return dst;
}

} // namespace velto::fuzz
