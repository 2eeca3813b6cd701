/*
 * Converts UTF-8 literals to CP932 through iconv, failing the running test on error.
 */
#include "tests/convert/ConvertTestSupport.h"

#include <iconv.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

namespace velto::test {

std::string Sjis(std::string_view utf8) {
    iconv_t cd = iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "iconv has no CP932";
        return {};
    }
    std::vector<char> in(utf8.begin(), utf8.end());
    // A character takes at least one byte in UTF-8 and at most two in CP932, so twice the input is
    // enough; the extra byte keeps the buffer non-empty for empty text.
    std::vector<char> out(utf8.size() * 2 + 1);
    char* inPtr = in.data();
    char* outPtr = out.data();
    std::size_t inLeft = in.size();
    std::size_t outLeft = out.size();
    const std::size_t done = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
    iconv_close(cd);
    EXPECT_NE(done, static_cast<std::size_t>(-1)) << "cannot convert \"" << utf8 << "\" to CP932";
    return std::string(out.data(), outPtr);
}

} // namespace velto::test
