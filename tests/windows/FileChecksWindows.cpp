// The Windows twin of fileio/FileChecks.cpp: the bytes, the link count and the file's
// identity are what Windows has of a file's metadata here; owners, modes and
// attributes stay empty and compare equal.
#include "tests/fileio/FileChecks.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

#include <windows.h>

namespace velto::test {

FileSnapshot FileSnapshot::Of(const std::filesystem::path& path) {
    FileSnapshot s;
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::exists(status))
        return s;
    s.exists = true;
    s.mode = static_cast<mode_t>(status.permissions()) & 0777;
    const HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    BY_HANDLE_FILE_INFORMATION information{};
    // The C library's stat counts one link always.
    if (file != INVALID_HANDLE_VALUE && GetFileInformationByHandle(file, &information)) {
        s.links = information.nNumberOfLinks;
        s.inode = static_cast<ino_t>(information.nFileIndexLow ^ information.nFileIndexHigh);
    }
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
    if (std::filesystem::is_regular_file(status))
        s.bytes = ReadBytes(path);
    return s;
}

void ExpectSameMetadata(const FileSnapshot& before, const FileSnapshot& after) {
    EXPECT_TRUE(after.exists);
    EXPECT_EQ(after.mode, before.mode) << "read-only attribute";
    EXPECT_EQ(after.links, before.links) << "link count";
}

ScratchFolder::ScratchFolder() {
    std::random_device random;
    std::string name = "velto-fileio-";
    name += std::to_string(random());
    m_path = std::filesystem::temp_directory_path() / name;
    std::filesystem::create_directories(m_path);
}

ScratchFolder::~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes, mode_t) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool Shell(const std::string& command) { return std::system(command.c_str()) == 0; }

std::string ShellQuoted(const std::filesystem::path& path) {
    std::string quoted = "\"";
    quoted += path.string();
    quoted += '"';
    return quoted;
}

// No fork on Windows: the body runs here, and its failures are this test's.
int RunInChild(bool, const std::function<void()>& body) {
    const auto* result = testing::UnitTest::GetInstance()->current_test_info()->result();
    const int before = result->total_part_count();
    body();
    for (int k = before; k < result->total_part_count(); ++k)
        if (result->GetTestPartResult(k).failed())
            return 1;
    return 0;
}

bool IsRoot() { return false; }

ActingAsNobody::ActingAsNobody() {}

ActingAsNobody::~ActingAsNobody() {}

} // namespace velto::test
