// The Windows twin of convert/ConvertTestSupport.cpp: the system's own code page 932
// is the reference instead of glibc's iconv.
#include "tests/convert/ConvertTestSupport.h"

#include <gtest/gtest.h>

#include <string>

#include <windows.h>

namespace velto::test {

std::string Sjis(std::string_view utf8) {
    const int size = static_cast<int>(utf8.size());
    const int wide = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, text.data(), wide);
    BOOL lost = FALSE;
    const int n = WideCharToMultiByte(932, 0, text.data(), wide, nullptr, 0, nullptr, &lost);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(932, 0, text.data(), wide, out.data(), n, nullptr, &lost);
    EXPECT_TRUE(wide > 0 || utf8.empty()) << "\"" << utf8 << "\" is not UTF-8";
    EXPECT_FALSE(lost) << "cannot convert \"" << utf8 << "\" to CP932";
    return out;
}

} // namespace velto::test
