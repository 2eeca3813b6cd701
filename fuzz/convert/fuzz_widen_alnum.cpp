/*
 * Widens fuzz text within two output bytes for each source byte; printable ASCII must take exactly
 * that much and come back through narrowing.
 */
#include "convert/AlnumWidth.h"
#include "fuzz/convert/FuzzTransform.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace velto::fuzz;
    const auto src = SourceText(data, size);
    const auto n = static_cast<std::ptrdiff_t>(size);
    std::ptrdiff_t count = 0;
    const auto wide = RunBounded(velto::WidenAlnum, src.get(), 2 * n, count);

    // Printable ASCII comes back unchanged through narrowing.
    bool printable = true;
    // An empty source counts as printable and must give a count of 0 both ways.
    for (std::ptrdiff_t i = 0; i < n; ++i)
        printable = printable && src[i] >= 0x20 && src[i] <= 0x7E;
    if (printable) {
        Require(count == 2 * n, "printable ASCII not widened to two bytes each");
        std::ptrdiff_t narrowCount = 0;
        const auto back = RunBounded(velto::NarrowAlnum, wide.get(), count, narrowCount);
        Require(narrowCount == n && std::memcmp(back.get(), src.get(), size) == 0,
                "widen then narrow changed the text");
    }
    return 0;
}
