#pragma once
// Says at start-up which kernel table the target runs (the environment chooses it) and
// which tables this CPU cannot run, so fuzz/run.sh can report both. Included by each
// target's one source file.
#include "codec/Kernels.h"

#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    using namespace velto::detail;
    std::fprintf(stderr, "kernels in use: %s\n", Kernels().name);
    for (const KernelTable* table : KernelTables()) {
        const std::string missing = MissingCpuFeatures(*table);
        if (!missing.empty())
            std::fprintf(stderr, "kernels not run: %s (this CPU lacks %s)\n", table->name, missing.c_str());
    }
    return 0;
}
