#pragma once
// Runs a text transform the way its callers must: the source in a buffer of its
// exact size with its NUL, the output in a buffer of the stated capacity, and
// guard bytes behind it that must come back untouched.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace velto::test {

constexpr unsigned char kGuard = 0xA5;
constexpr std::ptrdiff_t kGuardBytes = 16;

// transform(src, dst) returns the bytes written; capacity includes the NUL.
template <class Transform>
std::string RunTransform(Transform transform, std::string_view text, std::ptrdiff_t capacity) {
    std::vector<unsigned char> src(text.begin(), text.end());
    src.push_back(0);
    std::vector<unsigned char> dst(capacity + kGuardBytes, kGuard);
    const std::ptrdiff_t count = transform(src.data(), dst.data());
    EXPECT_GE(count, 0);
    EXPECT_LT(count, capacity) << "no room left for the NUL";
    if (count < 0 || count >= capacity) {
        return {};
    }
    EXPECT_EQ(dst[count], 0) << "output not NUL-terminated at its count";
    EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(dst.data())), static_cast<std::size_t>(count))
        << "a NUL inside the output";
    for (std::ptrdiff_t i = capacity; i < capacity + kGuardBytes; ++i)
        EXPECT_EQ(dst[i], kGuard) << "written past the capacity at " << i;
    return std::string(dst.begin(), dst.begin() + count);
}

} // namespace velto::test
