/*
 * Narrows fuzz text and checks that the output never takes more bytes than the source.
 */
#include "convert/AlnumWidth.h"
#include "fuzz/convert/FuzzTransform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velto::fuzz;
    const auto src = SourceText(data, size);
    const auto n = static_cast<std::ptrdiff_t>(size);
    std::ptrdiff_t count = 0;
    RunBounded(velto::NarrowAlnum, src.get(), n, count);
    return 0;
}
