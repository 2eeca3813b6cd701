#pragma once
// The walk that counts what EUC-JP and ISO-2022-JP cannot hold, 64 bytes at a time,
// shared by the portable count and the wider kernels: each gives it the two masks of a
// chunk and it finds the lead bytes among them.
#include <cstddef>
#include <cstdint>

#include "codec/GetaCount.h"
#include "codec/PairArithmetic.h"

namespace velto::detail {

inline constexpr int kLossChunk = 64;
inline constexpr unsigned char kFirstLostLead = 0xF0;

// Records the character at text[at], a lead byte that is lost, in loss.
void NoteLoss(GetaLoss& loss, const unsigned char* text, std::ptrdiff_t at);

// The step-by-step rule for the lead byte at text[at]: it is lost when it is from 0xF0
// or has no trail byte after it.
[[gnu::always_inline]] inline void NoteIfLost(GetaLoss& loss, const unsigned char* text, std::ptrdiff_t at) {
    if (text[at] >= kFirstLostLead || !IsSjisTrailByte(text[at + 1]))
        NoteLoss(loss, text, at);
}

// The whole chunks of n bytes; returns where they end, with the carry into the rest.
// masks(p, pairable, lost, trailable) sets bit k of `pairable` where p[k] is
// lead-class (0x81-0x9F, 0xE0-0xFC), of `lost` where it is a lead byte from 0xF0 and
// of `trailable` where it is trail-class. A run of lead-class bytes always begins a
// step (the byte before it is a single byte or a trail), so PairLeads finds the leads.
// A lead byte is lost when it is from 0xF0 or has no trail byte after it.
template <class Masks>
[[gnu::always_inline]] inline std::ptrdiff_t WalkLossChunks(const unsigned char* text, std::ptrdiff_t n, GetaLoss& loss,
                                                            unsigned& carry, Masks masks) {
    std::ptrdiff_t i = 0;
    for (; i + kLossChunk <= n; i += kLossChunk) {
        std::uint64_t pairable, lost, trailable;
        masks(text + i, pairable, lost, trailable);
        const std::uint64_t leads = PairLeads<std::uint64_t>(pairable, carry);
        carry = static_cast<unsigned>(leads >> 63);
        // text[i + 64] is at most the terminator.
        const std::uint64_t trailAfter =
            (trailable >> 1) | (std::uint64_t{IsSjisTrailByte(text[i + kLossChunk])} << (kLossChunk - 1));
        for (std::uint64_t hits = leads & (lost | ~trailAfter); hits != 0; hits &= hits - 1) {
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
