// DecodeEuc against its contract and rules; its output never holds a NUL.
#include "ConverterContract.h"
#include "codec/Decode.h"
#include "codec/TextFormat.h"

namespace {
std::ptrdiff_t Sized(std::ptrdiff_t n) { return velto::OutputCapacity(n); }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return velto::fuzz::CheckConverter(data, size, &velto::DecodeEuc, &velto::reference::DecodeEuc, &Sized, true);
}
