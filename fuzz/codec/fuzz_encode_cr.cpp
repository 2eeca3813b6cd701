// EncodeCr against its contract and rules.
#include "ConverterContract.h"
#include "codec/Encode.h"
#include "codec/TextFormat.h"

namespace {
// The capacity used when the first input byte is 128 or more; it must hold the whole conversion,
// NUL included.
std::ptrdiff_t Sized(std::ptrdiff_t n) { return velto::EncodeCapacity(n, velto::kFormatMac); }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return velto::fuzz::CheckConverter(data, size, &velto::EncodeCr, &velto::reference::EncodeCr, &Sized, false);
}
