#include "codec/GetaCount.h"

#include "codec/Kernels.h"
#include "codec/LossWalk.h"
#include "codec/PairArithmetic.h"
#include "codec/TextFormat.h"
#include "codec/portable/Blocks16.h"

namespace velto {
namespace detail {

void NoteLoss(GetaLoss& loss, const unsigned char* text, std::ptrdiff_t at) {
    if (loss.count++ == 0)
        loss.firstLine = LineOfOffset(text, at);
    if (loss.sampleCount == GetaLoss::kMaxSamples)
        return;
    const auto code = static_cast<std::uint16_t>(text[at] << 8 | text[at + 1]);
    for (int k = 0; k < loss.sampleCount; ++k)
        if (loss.samples[k] == code)
            return;
    loss.samples[loss.sampleCount++] = code;
}

namespace {

// The portable table's masks, 16 bytes at a time.
struct PortableLossMasks {
    [[gnu::always_inline]] void operator()(const unsigned char* p, std::uint64_t& pairable, std::uint64_t& lost) const {
        pairable = lost = 0;
        for (int k = 0; k < kLossChunk; k += kBlock) {
            pairable |= std::uint64_t{MaskSjisLead(p + k)} << k;
            lost |= std::uint64_t{MaskRange(p + k, kFirstLostLead, 0xFC)} << k;
        }
    }
};

} // namespace
} // namespace detail

using namespace detail;

std::ptrdiff_t LineOfOffset(const unsigned char* text, std::ptrdiff_t at) {
    std::ptrdiff_t lines = 1, i = 0;
    for (; i + kBlock <= at; i += kBlock)
        lines += __builtin_popcount(MaskRange(text + i, 0x0A, 0x0A));
    for (; i < at; ++i)
        lines += text[i] == 0x0A ? 1 : 0;
    return lines;
}

GetaLoss CountEncodeLosses(const unsigned char* text, std::ptrdiff_t n, TextFormat format) {
    GetaLoss loss;
    if (format != kFormatUnix && format != kFormatNetwork)
        return loss;
    unsigned carry = 0;
    const LossCountLoop wide = Kernels().countLosses;
    std::ptrdiff_t i = wide ? wide(text, n, loss, carry) : WalkLossChunks(text, n, loss, carry, PortableLossMasks());
    // The rest a step at a time; a lead byte last in the text pairs with its NUL.
    for (i += carry; i < n;) {
        if (!IsSjisLeadByte(text[i])) {
            ++i;
            continue;
        }
        if (text[i] >= kFirstLostLead)
            NoteLoss(loss, text, i);
        i += 2;
    }
    return loss;
}

} // namespace velto
