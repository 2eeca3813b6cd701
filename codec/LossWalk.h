#pragma once
// The walk that counts what EUC-JP and ISO-2022-JP cannot hold, 64 bytes at a time,
// shared by the portable count and the wider kernels: each gives it the two masks of a
// chunk and it finds the lead bytes among them.
#include <cstddef>
#include <cstdint>

#include "codec/GetaCount.h"

namespace velto::detail {

inline constexpr int kLossChunk = 64;
inline constexpr unsigned char kFirstLostLead = 0xF0;

// Records the character at text[at], a lead byte from 0xF0, in loss.
void NoteLoss(GetaLoss& loss, const unsigned char* text, std::ptrdiff_t at);

// The lead bytes among 64 bytes whose lead-class bytes are `pairable`; carry says that
// the first byte is the trail of a lead before them. A run of lead-class bytes always
// begins a step (the byte before it is a single byte or a trail), so within a run
// every other byte from its first is a lead.
[[gnu::always_inline]] inline std::uint64_t LeadsOf(std::uint64_t pairable, unsigned carry) {
    constexpr std::uint64_t kEvenBits = 0x5555555555555555u;
    constexpr std::uint64_t kOddBits = 0xAAAAAAAAAAAAAAAAu;
    const std::uint64_t m = pairable & ~std::uint64_t{carry};
    const std::uint64_t starts = m & ~(m << 1);
    // Adding the start bit of each run that begins at an even place clears that run.
    const std::uint64_t oddRuns = (m + (starts & kEvenBits)) & m;
    const std::uint64_t evenRuns = m ^ oddRuns;
    return (evenRuns & kEvenBits) | (oddRuns & kOddBits);
}

// The whole chunks of n bytes; returns where they end, with the carry into the rest.
// masks(p, pairable, lost) sets bit k of `pairable` where p[k] is lead-class
// (0x81-0x9F, 0xE0-0xFC) and of `lost` where it is a lead byte from 0xF0.
template <class Masks>
[[gnu::always_inline]] inline std::ptrdiff_t WalkLossChunks(const unsigned char* text, std::ptrdiff_t n, GetaLoss& loss,
                                                            unsigned& carry, Masks masks) {
    std::ptrdiff_t i = 0;
    for (; i + kLossChunk <= n; i += kLossChunk) {
        std::uint64_t pairable, lost;
        masks(text + i, pairable, lost);
        const std::uint64_t leads = LeadsOf(pairable, carry);
        carry = static_cast<unsigned>(leads >> 63);
        for (std::uint64_t hits = leads & lost; hits != 0; hits &= hits - 1) {
            if (loss.sampleCount == GetaLoss::kMaxSamples && loss.count > 0) {
                loss.count += __builtin_popcountll(hits);
                break;
            }
            NoteLoss(loss, text, i + __builtin_ctzll(hits));
        }
    }
    return i;
}

} // namespace velto::detail
