/*
 * Helpers for codec tests: they build byte strings, print them as hex, and run a converter over a
 * buffer whose end is watched for overruns. The fixture puts the kernel table given as its
 * parameter in use for one test and restores the previous one afterwards.
 */
#include "CodecRun.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>

namespace velto::test {

Bytes B(std::initializer_list<int> bytes) {
    Bytes out;
    for (int b : bytes)
        out.push_back(static_cast<unsigned char>(b));
    return out;
}

Bytes B(const std::string& text) { return Bytes(text.begin(), text.end()); }

std::string Hex(const Bytes& bytes) {
    std::string out;
    // Two hex digits, a space and the terminator: 0x0A becomes "0A ".
    char cell[4];
    for (unsigned char b : bytes) {
        std::snprintf(cell, sizeof cell, "%02X ", b);
        out += cell;
    }
    if (!out.empty())
        out.pop_back();
    return out;
}

Bytes Convert(Converter convert, const Bytes& src, std::ptrdiff_t capacity) {
    constexpr std::ptrdiff_t kGuard = 64;
    constexpr unsigned char kGuardByte = 0xEE;
    const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(src.size());
    auto input = std::make_unique<unsigned char[]>(static_cast<std::size_t>(n + 1));
    std::copy(src.begin(), src.end(), input.get());
    input[n] = 0;
    // The guard bytes past the capacity show an overrun unless the stray byte is itself 0xEE.
    std::vector<unsigned char> output(static_cast<std::size_t>(capacity + kGuard), kGuardByte);
    const std::ptrdiff_t result = convert(input.get(), output.data(), n, capacity);
    EXPECT_GE(result, 0);
    EXPECT_LT(result, capacity);
    for (std::ptrdiff_t k = capacity; k < capacity + kGuard; ++k)
        if (output[static_cast<std::size_t>(k)] != kGuardByte) {
            ADD_FAILURE() << "written past the capacity at " << k;
            break;
        }
    // A result outside the buffer would make the terminator check below read out of bounds.
    if (result < 0 || result >= capacity)
        return {};
    EXPECT_EQ(output[static_cast<std::size_t>(result)], 0) << "no terminator";
    return Bytes(output.begin(), output.begin() + result);
}

Bytes Convert(Converter convert, const Bytes& src) {
    // Three bytes get a capacity of 88, and empty input still gets 64, leaving room for the
    // terminator.
    return Convert(convert, src, 8 * static_cast<std::ptrdiff_t>(src.size()) + 64);
}

void EveryKernelTable::SetUp() {
    const detail::KernelTable& table = *GetParam();
    const std::string missing = detail::MissingCpuFeatures(table);
    if (!missing.empty())
        GTEST_SKIP() << "the " << table.name << " kernels cannot run here: this CPU lacks " << missing;
    // Reached only when the table can run, and read before the switch, so TearDown has the earlier
    // table to restore.
    before_ = &detail::Kernels();
    detail::UseKernels(table);
}

void EveryKernelTable::TearDown() {
    if (before_)
        detail::UseKernels(*before_);
}

std::string KernelTableName(const ::testing::TestParamInfo<const detail::KernelTable*>& info) {
    return info.param->name;
}

} // namespace velto::test
