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

TEST_F(MappedFileTest, FileCutShortWhileMappedEndsTheProgramWithAMessage) {
    const std::ptrdiff_t size = std::ptrdiff_t{4} << 20;
    Fill(static_cast<std::size_t>(size), 'x');
    EXPECT_EXIT(
        {
            MappedFile file;
            if (!file.Map(fd_, size))
                std::exit(2);
            if (::ftruncate(fd_, 0) != 0)
                std::exit(3);
            volatile unsigned char byte = file.data()[size / 2];
            (void)byte;
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "the input file was cut short while it was read; nothing written");
}

} // namespace
