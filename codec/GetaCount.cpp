#include "codec/GetaCount.h"

#include "codec/Avx2Blocks.h"
#include "codec/Avx2Vectors.h"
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

// Bit k of `pairable`: byte k is lead-class (0x81-0x9F, 0xE0-0xFC); of `lost`: a
// lead byte from 0xF0. With the top bit of 0x20 flipped the lead class is the one
// range 0xA1-0xDC, and the lost leads are its end, 0xD0-0xDC.
struct PortableMasks {
    [[gnu::always_inline]] void operator()(const unsigned char* p, std::uint64_t& pairable, std::uint64_t& lost) const {
        pairable = lost = 0;
        for (int k = 0; k < kChunk; k += kBlock) {
            pairable |= std::uint64_t{MaskSjisLead(p + k)} << k;
            lost |= std::uint64_t{MaskRange(p + k, kFirstLostLead, 0xFC)} << k;
        }
    }
};

#if defined(VELTO_HAVE_AVX2_PATHS)
struct Avx2Masks {
    // Not forced inline: the chunk walk is inlined into an AVX2 function first, and this into it.
    __attribute__((target("avx2"))) void operator()(const unsigned char* p, std::uint64_t& pairable, std::uint64_t& lost) const {
        std::uint64_t masks[2][2];
        for (int half = 0; half < 2; ++half) {
            const __m256i y = _mm256_sub_epi8(_mm256_xor_si256(avx2::Load(p + 32 * half), avx2::Set(0x20)), avx2::Set(0xA1));
            const __m256i z = _mm256_sub_epi8(y, avx2::Set(0x2F));
            masks[half][0] = avx2::Mask(_mm256_cmpeq_epi8(_mm256_min_epu8(y, avx2::Set(0x3B)), y));
            masks[half][1] = avx2::Mask(_mm256_cmpeq_epi8(_mm256_min_epu8(z, avx2::Set(0x0C)), z));
        }
        pairable = masks[0][0] | masks[1][0] << 32;
        lost = masks[0][1] | masks[1][1] << 32;
    }
};
#endif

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

namespace {

// The 64-byte chunks; returns where they end, with the carry into the rest.
template <class Masks>
[[gnu::always_inline]] inline std::ptrdiff_t WalkChunks(const unsigned char* text, std::ptrdiff_t n, GetaLoss& loss,
                                                        unsigned& carry, Masks masks) {
    std::ptrdiff_t i = 0;
    for (; i + kChunk <= n; i += kChunk) {
        std::uint64_t pairable, lost;
        masks(text + i, pairable, lost);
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
    return i;
}

std::ptrdiff_t WalkChunksPortable(const unsigned char* text, std::ptrdiff_t n, GetaLoss& loss, unsigned& carry) {
    return WalkChunks(text, n, loss, carry, PortableMasks());
}

#if defined(VELTO_HAVE_AVX2_PATHS)
__attribute__((target("avx2"))) std::ptrdiff_t WalkChunksAvx2(const unsigned char* text, std::ptrdiff_t n, GetaLoss& loss,
                                                              unsigned& carry) {
    return WalkChunks(text, n, loss, carry, Avx2Masks());
}
#endif

} // namespace

GetaLoss CountEncodeLosses(const unsigned char* text, std::ptrdiff_t n, int format) {
    GetaLoss loss;
    if (format != kFormatUnix && format != kFormatNetwork)
        return loss;
    unsigned carry = 0;
#if defined(VELTO_HAVE_AVX2_PATHS)
    std::ptrdiff_t i = Avx2Paths() ? WalkChunksAvx2(text, n, loss, carry) : WalkChunksPortable(text, n, loss, carry);
#else
    std::ptrdiff_t i = WalkChunksPortable(text, n, loss, carry);
#endif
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
