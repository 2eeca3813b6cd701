#pragma once
// Runs a converter the way its callers do: the source copied into an exactly sized
// buffer followed by one NUL, the output into a buffer of the given capacity with
// guard bytes behind it, so a write past the capacity or a missing terminator fails.
#include "codec/Kernels.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace velto::test {

using Bytes = std::vector<unsigned char>;
using Converter = std::ptrdiff_t (*)(const unsigned char*, unsigned char*, std::ptrdiff_t, std::ptrdiff_t);

Bytes B(std::initializer_list<int> bytes);
Bytes B(const std::string& text);
std::string Hex(const Bytes& bytes);

// The output bytes (without the terminator); checks the contract with gtest assertions.
Bytes Convert(Converter convert, const Bytes& src, std::ptrdiff_t capacity);
// With a capacity that never limits the converters (8 bytes per input byte).
Bytes Convert(Converter convert, const Bytes& src);

// A suite whose tests run once on every kernel table built in, each named by its
// table; a table this CPU cannot run is skipped with the features it lacks.
class EveryKernelTable : public ::testing::TestWithParam<const detail::KernelTable*> {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    const detail::KernelTable* before_ = nullptr; // restored after the test
};

std::string KernelTableName(const ::testing::TestParamInfo<const detail::KernelTable*>& info);

} // namespace velto::test

namespace velto::detail {
// Test names and messages show a table by its name.
inline void PrintTo(const KernelTable* table, std::ostream* os) { *os << table->name; }
} // namespace velto::detail

#define VELTO_ON_EVERY_KERNEL_TABLE(suite)                                                                             \
    INSTANTIATE_TEST_SUITE_P(                                                                                          \
        Kernels, suite,                                                                                                \
        ::testing::ValuesIn(::velto::detail::KernelTables().begin(), ::velto::detail::KernelTables().end()),           \
        ::velto::test::KernelTableName)
