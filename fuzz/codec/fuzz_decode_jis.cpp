// DecodeJis against its contract and rules, escape sequences up to the terminator.
#include "ConverterContract.h"
#include "codec/Decode.h"
#include "codec/TextFormat.h"

namespace {
std::ptrdiff_t Sized(std::ptrdiff_t n) { return velto::OutputCapacity(n); }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return velto::fuzz::CheckConverter(data, size, &velto::DecodeJis, &velto::reference::DecodeJis, &Sized, true);
}
