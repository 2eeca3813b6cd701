// EncodeJis against its contract and rules; the Network sizing never cuts it short.
#include "ConverterContract.h"
#include "codec/Encode.h"
#include "codec/TextFormat.h"

namespace {
std::ptrdiff_t Sized(std::ptrdiff_t n) { return velto::EncodeCapacity(n, velto::kFormatNetwork); }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return velto::fuzz::CheckConverter(data, size, &velto::EncodeJis, &velto::reference::EncodeJis, &Sized, false);
}
