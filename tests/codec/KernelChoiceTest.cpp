// The kernel table the converters start with: the widest this CPU runs, or what the
// environment allows. CMakeLists.txt runs this test a second and third time with
// VELTO_CODEC_AVX2 and VELTO_CODEC_PORTABLE set.
#include "codec/Kernels.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace velto {
namespace {

bool Set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value && *value != '0';
}

TEST(KernelChoice, WidestTableTheCpuAndTheEnvironmentAllow) {
    std::string expected = "portable";
    if (!Set("VELTO_CODEC_PORTABLE"))
        for (const detail::KernelTable* table : detail::KernelTables())
            if (detail::MissingCpuFeatures(*table).empty() &&
                !(Set("VELTO_CODEC_AVX2") && std::string(table->name) == "avx512"))
                expected = table->name;
    EXPECT_EQ(std::string(detail::Kernels().name), expected);
#if defined(__x86_64__) && !defined(VELTO_CODEC_PLAIN)
    // On x86-64 a CPU with AVX2 gets at least its loops unless the environment says no.
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && !Set("VELTO_CODEC_PORTABLE")) {
        EXPECT_NE(std::string(detail::Kernels().name), "portable");
    }
#endif
}

TEST(KernelChoice, MissingFeaturesNameEachLackingOne) {
    const detail::KernelTable wanting{
        "test", "avx2,no-such-feature", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        nullptr};
    const std::string missing = detail::MissingCpuFeatures(wanting);
    EXPECT_NE(missing.find("no-such-feature"), std::string::npos) << missing;
    EXPECT_TRUE(detail::MissingCpuFeatures(*detail::KernelTables().front()).empty())
        << "the portable table needs nothing";
}

} // namespace
} // namespace velto
