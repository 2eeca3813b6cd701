#include "codec/Avx2Blocks.h"
#include "codec/Avx512Blocks.h"

#include <atomic>
#include <cstdlib>

namespace velto::detail {
namespace {

bool CpuRunsAvx2() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    const char* portable = std::getenv("VELTO_CODEC_PORTABLE");
    if (portable && *portable && *portable != '0')
        return false;
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

bool CpuRunsAvx512() {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
    const char* avx2 = std::getenv("VELTO_CODEC_AVX2");
    if (avx2 && *avx2 && *avx2 != '0')
        return false;
    __builtin_cpu_init();
    // Every extension the 64-byte loops are built for (the byte permutes of VBMI, the
    // packing of VBMI2, the bit deposits of BMI2); the check includes the system's
    // saving of the AVX-512 registers.
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vbmi") && __builtin_cpu_supports("avx512vbmi2") &&
           __builtin_cpu_supports("bmi2");
#else
    return false;
#endif
}

std::atomic<bool> avx2Allowed{true};
std::atomic<bool> avx512Allowed{true};

} // namespace

bool Avx2Paths() {
    static const bool cpu = CpuRunsAvx2();
    return cpu && avx2Allowed.load(std::memory_order_relaxed);
}

void AllowAvx2Paths(bool allowed) { avx2Allowed.store(allowed, std::memory_order_relaxed); }

bool Avx512Paths() {
    static const bool cpu = CpuRunsAvx512();
    return cpu && Avx2Paths() && avx512Allowed.load(std::memory_order_relaxed);
}

void AllowAvx512Paths(bool allowed) { avx512Allowed.store(allowed, std::memory_order_relaxed); }

} // namespace velto::detail
