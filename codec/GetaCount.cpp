#include "codec/GetaCount.h"

#include "codec/ByteVectors.h"
#include "codec/PairArithmetic.h"
#include "codec/TextFormat.h"

namespace velto {
namespace {

using namespace detail;

constexpr unsigned char kFirstLostLead = 0xF0;
constexpr int kChunk = 64;
constexpr std::uint64_t kEvenBits = 0x5555555555555555u;
constexpr std::uint64_t kOddBits = 0xAAAAAAAAAAAAAAAAu;

template <class Mask16> [[gnu::always_inline]] inline std::uint64_t Mask64(const unsigned char* p, Mask16 mask16) {
    return std::uint64_t{mask16(p)} | std::uint64_t{mask16(p + 16)} << 16 | std::uint64_t{mask16(p + 32)} << 32 |
           std::uint64_t{mask16(p + 48)} << 48;
}

// The lead bytes among 64 bytes whose lead-class bytes are `pairable`; carry says that
// the first byte is the trail of a lead before them. A run of lead-class bytes always
// begins a step (the byte before it is a single byte or a trail), so within a run
// every other byte from its first is a lead.
std::uint64_t LeadsOf(std::uint64_t pairable, unsigned carry) {
    const std::uint64_t m = pairable & ~std::uint64_t{carry};
    const std::uint64_t starts = m & ~(m << 1);
    // Adding the start bit of each run that begins at an even place clears that run.
    const std::uint64_t oddRuns = (m + (starts & kEvenBits)) & m;
    const std::uint64_t evenRuns = m ^ oddRuns;
    return (evenRuns & kEvenBits) | (oddRuns & kOddBits);
}

void Note(GetaLoss& loss, const unsigned char* text, std::ptrdiff_t at) {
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

} // namespace

std::ptrdiff_t LineOfOffset(const unsigned char* text, std::ptrdiff_t at) {
    std::ptrdiff_t lines = 1, i = 0;
    for (; i + kBlock <= at; i += kBlock)
        lines += __builtin_popcount(MaskRange(text + i, 0x0A, 0x0A));
    for (; i < at; ++i)
        lines += text[i] == 0x0A ? 1 : 0;
    return lines;
}

GetaLoss CountEncodeLosses(const unsigned char* text, std::ptrdiff_t n, int format) {
    GetaLoss loss;
    if (format != kFormatUnix && format != kFormatNetwork)
        return loss;
    std::ptrdiff_t i = 0;
    unsigned carry = 0;
    for (; i + kChunk <= n; i += kChunk) {
        const unsigned char* p = text + i;
        const std::uint64_t lost = Mask64(p, [](const unsigned char* q) { return MaskRange(q, kFirstLostLead, 0xFC); });
        const std::uint64_t pairable = Mask64(p, [](const unsigned char* q) { return MaskSjisLead(q); });
        const std::uint64_t leads = LeadsOf(pairable, carry);
        carry = static_cast<unsigned>(leads >> 63);
        for (std::uint64_t hits = leads & lost; hits != 0; hits &= hits - 1) {
            if (loss.sampleCount == GetaLoss::kMaxSamples && loss.count > 0) {
                loss.count += __builtin_popcountll(hits);
                break;
            }
            Note(loss, text, i + __builtin_ctzll(hits));
        }
    }
    // The rest a step at a time; a lead byte last in the text pairs with its NUL.
    for (i += carry; i < n;) {
        if (!IsSjisLead(text[i])) {
            ++i;
            continue;
        }
        if (text[i] >= kFirstLostLead)
            Note(loss, text, i);
        i += 2;
    }
    return loss;
}

} // namespace velto
