// The copy of an ASCII run stops exactly at the first byte above ASCII, wherever it
// falls in the vectors, and copies every byte before it.
#include <string>

#include "codec/AsciiRun.h"
#include "tests/codec/CodecRun.h"

namespace velto::test {
namespace {

using AsciiRun = EveryKernelTable;

TEST_P(AsciiRun, StopsAtTheFirstHighByteAndAtTheEnd) {
    for (std::ptrdiff_t n : {0, 1, 15, 16, 31, 63, 64, 65, 200}) {
        for (std::ptrdiff_t high = 0; high <= n; ++high) {
            Bytes src(static_cast<std::size_t>(n));
            for (std::ptrdiff_t k = 0; k < n; ++k)
                src[static_cast<std::size_t>(k)] = static_cast<unsigned char>(k % 0x7F);
            if (high < n)
                src[static_cast<std::size_t>(high)] = high % 2 ? 0x80 : 0xFF;
            Bytes dst(src.size() + 1, 0xEE);
            const std::ptrdiff_t run = CopyAsciiRun(src.data(), dst.data(), n);
            ASSERT_EQ(run, high) << "n " << n;
            EXPECT_TRUE(std::equal(src.begin(), src.begin() + run, dst.begin())) << "n " << n << " high " << high;
            EXPECT_EQ(dst.back(), 0xEE) << "nothing written past n";
        }
    }
}

VELTO_ON_EVERY_KERNEL_TABLE(AsciiRun);

} // namespace
} // namespace velto::test
