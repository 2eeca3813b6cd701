/*
 * Picks the table of block loops that the conversions run, and holds it in one process-wide atomic
 * pointer. The first call of Kernels or UseKernels makes the choice, from the CPU's features and
 * two environment variables. UseKernels then replaces it for callers that ask afterwards; an
 * encoder fetches its loop once at its start, so a conversion under way keeps the loop it has.
 */
#include "codec/Kernels.h"

#if defined(VELTO_CODEC_X86_KERNELS)
#include "codec/avx2/Kernels.h"
#include "codec/avx512/Kernels.h"
#endif

#include <atomic>
#include <cstdlib>
#include <string_view>

namespace velto::detail {
namespace {

// The portable walks' own steps and 16-byte blocks, which every CPU runs.
constexpr KernelTable kPortable{"portable", "",      nullptr, nullptr, nullptr, nullptr,
                                nullptr,    nullptr, nullptr, nullptr, nullptr, nullptr};

#if defined(VELTO_CODEC_X86_KERNELS)
constexpr KernelTable kAvx2{"avx2",
                            "avx2",
                            avx2::ScanBack,
                            avx2::DecodeSjisBlocks,
                            avx2::DecodeEucBlocks,
                            avx2::DecodeJisBlocks,
                            avx2::EncodeCrBlocks,
                            avx2::EncodeEucBlocks,
                            avx2::EncodeJisBlocks,
                            avx2::CountLossChunks,
                            avx2::CopyAsciiBlocks,
                            avx2::CheckUtf8Blocks};
// The 64-byte loops need the byte permutes of VBMI, the packing of VBMI2 and the bit
// deposits of BMI2; the scan and the loss count keep AVX2's loops.
constexpr KernelTable kAvx512{"avx512",
                              "avx2,avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi,bmi2,popcnt",
                              avx2::ScanBack,
                              avx512::DecodeSjisBlocks,
                              avx512::DecodeEucBlocks,
                              avx512::DecodeJisBlocks,
                              avx512::EncodeCrBlocks,
                              avx512::EncodeEucBlocks,
                              avx512::EncodeJisBlocks,
                              avx2::CountLossChunks,
                              avx2::CopyAsciiBlocks,
                              avx2::CheckUtf8Blocks};
// Ordered from narrowest to widest: ChooseAtStart keeps the last table that fits and relies on
// avx512 coming after avx2.
constexpr const KernelTable* kTables[] = {&kPortable, &kAvx2, &kAvx512};
#else
constexpr const KernelTable* kTables[] = {&kPortable};
#endif

// __builtin_cpu_supports takes only a literal, hence one line per feature. Its answer
// for the AVX features includes the system's saving of their registers.
bool CpuHas(std::string_view feature) {
#if defined(VELTO_CODEC_X86_KERNELS)
    __builtin_cpu_init();
    if (feature == "avx2")
        return __builtin_cpu_supports("avx2");
    if (feature == "avx512f")
        return __builtin_cpu_supports("avx512f");
    if (feature == "avx512bw")
        return __builtin_cpu_supports("avx512bw");
    if (feature == "avx512vbmi")
        return __builtin_cpu_supports("avx512vbmi");
    if (feature == "avx512vbmi2")
        return __builtin_cpu_supports("avx512vbmi2");
    if (feature == "bmi")
        return __builtin_cpu_supports("bmi");
    if (feature == "bmi2")
        return __builtin_cpu_supports("bmi2");
    if (feature == "popcnt")
        return __builtin_cpu_supports("popcnt");
#else
    (void)feature;
#endif
    // A feature without a line above counts as missing, so a table that lists a new one is not
    // chosen at start until it is added here.
    return false;
}

// Unset, empty or starting with '0' means off; any other value, even "no", means on.
bool EnvironmentSays(const char* name) {
    const char* value = std::getenv(name);
    return value && *value && *value != '0';
}

const KernelTable* ChooseAtStart() {
    if (EnvironmentSays("VELTO_CODEC_PORTABLE"))
        return &kPortable;
    const bool noWiderThanAvx2 = EnvironmentSays("VELTO_CODEC_AVX2");
    const KernelTable* chosen = &kPortable;
    for (const KernelTable* table : kTables) {
        if (MissingCpuFeatures(*table).empty())
            chosen = table;
        // Tested after the table itself was considered, so avx2 can still be chosen; on a CPU
        // without it the portable table stays.
        if (noWiderThanAvx2 && std::string_view(table->name) == "avx2")
            break;
    }
    return chosen;
}

std::atomic<const KernelTable*>& Active() {
    // Built on first use, once even if threads race, so static initializers elsewhere may already
    // convert text.
    static std::atomic<const KernelTable*> active{ChooseAtStart()};
    return active;
}

} // namespace

std::span<const KernelTable* const> KernelTables() { return kTables; }

std::string MissingCpuFeatures(const KernelTable& table) {
    std::string missing;
    std::string_view rest = table.features;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view feature = rest.substr(0, comma);
        if (!CpuHas(feature)) {
            if (!missing.empty())
                missing += ", ";
            missing += feature;
        }
        // Without the npos case, npos + 1 would wrap to 0 and the last feature would be read
        // forever. "bmi,bmi2" leaves "bmi2", then nothing.
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    return missing;
}

// Relaxed order is enough: the built-in tables are compile-time constants, so no other writes need
// to become visible with the pointer.
const KernelTable& Kernels() { return *Active().load(std::memory_order_relaxed); }

// Keeps only the address, so the table must outlive its use. CPU support is not checked here; the
// caller needs MissingCpuFeatures to come back empty first.
void UseKernels(const KernelTable& table) { Active().store(&table, std::memory_order_relaxed); }

} // namespace velto::detail
