// The Windows twin of the safe replacement, on wine's view of real files: a new file,
// a replaced one, a file with two names overwritten in place so both names see the
// new bytes, and what is not a file to replace.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include <windows.h>

#include "fileio/ReplaceFile.h"
#include "tests/fileio/FileChecks.h"

namespace velto::test {
namespace {

using fileio::ReplaceError;
using fileio::SpecialTarget;

bool replace(const std::filesystem::path& path, const std::string& bytes, ReplaceError& error,
             SpecialTarget special = SpecialTarget::Refuse) {
    return fileio::ReplaceFile(reinterpret_cast<const char*>(path.u8string().c_str()), bytes.data(), bytes.size(),
                               special, error);
}

TEST(ReplaceFileWindows, NewAndExistingFilesGetTheBytesAndNoTemporaryStays) {
    ScratchFolder dir;
    struct Case {
        const char* name;
        bool existing;
    };
    for (const Case c : {Case{"new.txt", false}, Case{"old.txt", true}, Case{"\xe6\x97\xa5\xe6\x9c\xac.txt", true}}) {
        SCOPED_TRACE(c.name);
        const auto path = dir.path() / std::filesystem::u8path(c.name);
        if (c.existing)
            WriteBytes(path, std::string(5000, 'o'));
        ReplaceError error;
        ASSERT_TRUE(replace(path, "new\r\nbytes", error)) << error.Reason();
        EXPECT_EQ(ReadBytes(path), "new\r\nbytes");
        EXPECT_TRUE(Leftovers(dir.path()).empty());
    }
}

TEST(ReplaceFileWindows, AFileWithTwoNamesIsOverwrittenInPlace) {
    ScratchFolder dir;
    WriteBytes(dir / "a.txt", "old bytes, longer than the new");
    ASSERT_TRUE(CreateHardLinkW((dir / "b.txt").c_str(), (dir / "a.txt").c_str(), nullptr));
    ReplaceError error;
    ASSERT_TRUE(replace(dir / "a.txt", "new", error)) << error.Reason();
    EXPECT_EQ(ReadBytes(dir / "a.txt"), "new");
    EXPECT_EQ(ReadBytes(dir / "b.txt"), "new") << "the other name lost the file";
    EXPECT_EQ(FileSnapshot::Of(dir / "a.txt").links, 2u);
    EXPECT_TRUE(Leftovers(dir.path()).empty());
}

TEST(ReplaceFileWindows, WhatIsNotAFileIsNeverReplaced) {
    ScratchFolder dir;
    ReplaceError error;
    EXPECT_FALSE(replace(dir.path(), "x", error));
    EXPECT_EQ(error.code, EISDIR);
    EXPECT_FALSE(replace(dir / "missing" / "a.txt", "x", error));
    EXPECT_EQ(error.code, ENOENT) << error.Reason();
    // The null device: refused as a target of the editor, written into for velto-conv.
    EXPECT_FALSE(replace("NUL", "x", error));
    EXPECT_TRUE(error.notRegularFile);
    EXPECT_TRUE(replace("NUL", "x", error, SpecialTarget::WriteInto)) << error.Reason();
    EXPECT_TRUE(Leftovers(dir.path()).empty());
}

} // namespace
} // namespace velto::test
