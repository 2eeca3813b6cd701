// What the editor says of a name given to it that is no regular file: the true
// reason, with the name.
#include <sys/stat.h>

#include <cstring>

#include "platform/SafeFile.h"
#include "tests/fileio/FileChecks.h"

#include <gtest/gtest.h>

namespace velto::test {
namespace {

TEST(SafeFileTest, ANameThatIsNoRegularFileGetsItsTrueReason) {
    ScratchFolder dir;
    const auto fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string notRegular = "通常のファイルではありません";
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {dir.path().string(), std::strerror(EISDIR)},
        {fifo.string(), notRegular},
        {"/dev/null", notRegular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        FileError error;
        EXPECT_EQ(GetFileSize(wxString::FromUTF8(c.path), error), -1);
        const std::string message = error.message.utf8_string();
        EXPECT_NE(message.find(c.path), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    }
}

} // namespace
} // namespace velto::test
