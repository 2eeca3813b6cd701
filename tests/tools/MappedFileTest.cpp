// The mapping velto-conv reads large files through: the NUL after the data, and a file
// that another program cuts short while it is mapped.
#include "MappedFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using velto::conv::MappedFile;

class MappedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = ::testing::TempDir() + "mapped-file-test-" + std::to_string(::getpid());
        fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd_, 0);
    }
    void TearDown() override {
        ::close(fd_);
        ::unlink(path_.c_str());
    }
    void Fill(std::size_t size, char byte) {
        const std::vector<char> bytes(size, byte);
        ASSERT_EQ(::pwrite(fd_, bytes.data(), bytes.size(), 0), static_cast<ssize_t>(bytes.size()));
    }

    std::string path_;
    int fd_ = -1;
};

TEST_F(MappedFileTest, DataIsFollowedByNulEvenOnAPageBoundary) {
    const std::ptrdiff_t page = ::sysconf(_SC_PAGESIZE);
    for (const std::ptrdiff_t size : {page * 4, page * 4 + 1, page * 5 - 1}) {
        Fill(static_cast<std::size_t>(size), 'x');
        MappedFile file;
        ASSERT_TRUE(file.Map(fd_, size));
        EXPECT_EQ(file.size(), size);
        EXPECT_EQ(file.data()[0], 'x');
        EXPECT_EQ(file.data()[size - 1], 'x');
        EXPECT_EQ(file.data()[size], 0);
    }
}

// Another program cuts the file short: the read goes on over zeros, the mapping says
// so, and a second mapping alive beside it is untouched.
TEST_F(MappedFileTest, AFileCutShortWhileMappedReadsAsZerosAndSaysSo) {
    const std::ptrdiff_t size = std::ptrdiff_t{4} << 20;
    Fill(static_cast<std::size_t>(size), 'x');
    const std::string otherPath = path_ + ".other";
    const int kept = ::open(otherPath.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(kept, 0);
    const std::vector<char> bytes(static_cast<std::size_t>(size), 'y');
    ASSERT_EQ(::write(kept, bytes.data(), bytes.size()), size);
    MappedFile file, whole;
    ASSERT_TRUE(file.Map(fd_, size));
    ASSERT_TRUE(whole.Map(kept, size));
    EXPECT_FALSE(file.CutShort());
    ASSERT_EQ(::ftruncate(fd_, 0), 0);
    EXPECT_EQ(file.data()[size / 2], 0);
    EXPECT_EQ(file.data()[0], 0);
    EXPECT_TRUE(file.CutShort());
    EXPECT_FALSE(whole.CutShort());
    EXPECT_EQ(whole.data()[size / 2], 'y');
    ::close(kept);
    ::unlink(otherPath.c_str());
}

} // namespace
