/*
 * Rewrites fuzz text with its tags in the chosen case and demands an output exactly as long as the
 * source.
 */
#include "convert/TagCase.h"
#include "fuzz/convert/FuzzTransform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velto::fuzz;
    // The first byte chooses the case, the rest is the text.
    if (size == 0)
        return 0;
    const bool upper = (data[0] & 1) != 0;
    const auto src = SourceText(data + 1, size - 1);
    const auto n = static_cast<std::ptrdiff_t>(size - 1);
    std::ptrdiff_t count = 0;
    RunBounded([upper](const unsigned char* s, unsigned char* d) { return velto::NormalizeTagCase(s, d, upper); },
               src.get(), n, count);
    // RunBounded only caps the count at n; a shorter output is caught here.
    Require(count == n, "length changed");
    return 0;
}
