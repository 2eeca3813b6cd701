// The checks of FileChecks.h that read a file or a folder the same way on every system.
#include "tests/fileio/FileChecks.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace velto::test {

void ExpectUnchanged(const FileSnapshot& before, const FileSnapshot& after) {
    ExpectSameMetadata(before, after);
    EXPECT_TRUE(after.bytes == before.bytes) << "the old bytes changed";
    EXPECT_EQ(after.inode, before.inode) << "the old file was replaced";
}

std::vector<std::string> Leftovers(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().filename().string().rfind(".velto-", 0) == 0)
            names.push_back(entry.path().filename().string());
    return names;
}

std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace velto::test
