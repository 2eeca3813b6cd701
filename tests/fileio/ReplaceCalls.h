#pragma once
// fileio::ReplaceFile as the fileio tests call it: on a path, with a string's bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "fileio/ReplaceFile.h"

namespace velto::test {

inline bool Replace(const std::filesystem::path& path, const std::string& bytes, fileio::ReplaceError& error,
                    fileio::SpecialTarget special = fileio::SpecialTarget::Refuse) {
    return fileio::ReplaceFile(path.string(), bytes.data(), bytes.size(), special, error);
}

// Expects success, with the reason in the failure otherwise.
inline bool Replace(const std::filesystem::path& path, const std::string& bytes) {
    fileio::ReplaceError error;
    const bool ok = Replace(path, bytes, error);
    EXPECT_TRUE(ok) << path << ": " << error.Reason();
    return ok;
}

} // namespace velto::test
