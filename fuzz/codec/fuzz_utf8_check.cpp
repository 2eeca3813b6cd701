// LooksLikeUtf8 against the one-sequence-at-a-time walk of ValidUtf8Prefix: valid
// UTF-8 to the end, with a byte beyond ASCII.
#include "KernelsInUse.h"
#include "codec/Utf8Check.h"

#include <algorithm>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto n = static_cast<std::ptrdiff_t>(size);
    const bool walked = velto::ValidUtf8Prefix(data, n) == n &&
                        std::any_of(data, data + size, [](std::uint8_t b) { return b >= 0x80; });
    if (velto::LooksLikeUtf8(data, n) != walked)
        std::abort();
    return 0;
}
