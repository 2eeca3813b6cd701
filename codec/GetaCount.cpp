#include "codec/GetaCount.h"

#include "codec/Kernels.h"
#include "codec/LossWalk.h"
#include "codec/PairArithmetic.h"
#include "codec/TextFormat.h"
#include "codec/portable/Blocks16.h"

namespace velto {
namespace detail {

void NoteLoss(GetaLoss& loss, const unsigned char* text, std::ptrdiff_t at) {
    if (loss.count++ == 0) {
        loss.firstLine = LineOfOffset(text, at);
        loss.firstAt = at;
    }
    if (loss.sampleCount == GetaLoss::kMaxSamples)
        return;
    // A lead byte without a trail byte is lost on its own.
    loss.AddSample(static_cast<std::uint16_t>(IsSjisTrailByte(text[at + 1]) ? text[at] << 8 | text[at + 1] : text[at]));
}

namespace {

// The portable table's masks, 16 bytes at a time.
struct PortableLossMasks {
    [[gnu::always_inline]] void operator()(const unsigned char* p, std::uint64_t& pairable, std::uint64_t& lost,
                                           std::uint64_t& trailable) const {
        pairable = lost = trailable = 0;
        for (int k = 0; k < kLossChunk; k += kBlock) {
            pairable |= std::uint64_t{MaskSjisLead(p + k)} << k;
            lost |= std::uint64_t{MaskRange(p + k, kFirstLostLead, 0xFC)} << k;
            trailable |= std::uint64_t{MaskSjisTrail(p + k)} << k;
        }
    }
};

} // namespace
} // namespace detail

using namespace detail;

std::ptrdiff_t LineOfOffset(const unsigned char* text, std::ptrdiff_t at) {
    std::ptrdiff_t lines = 1, i = 0;
#if defined(VELTO_CODEC_SSE2)
    // Each LF adds one to its lane's byte counter, which 255 blocks cannot overflow;
    // the counters are then summed. A block decoder counts every block this way.
    const __m128i lf = _mm_set1_epi8(0x0A);
    while (i + kBlock <= at) {
        __m128i counts = _mm_setzero_si128();
        for (int k = 0; k < 255 && i + kBlock <= at; ++k, i += kBlock)
            counts =
                _mm_sub_epi8(counts, _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i)), lf));
        const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        lines += _mm_cvtsi128_si64(sums) + _mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums));
    }
#endif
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
    // The rest a step at a time, as the encoders take it.
    for (i += carry; i < n;) {
        if (!IsSjisLeadByte(text[i])) {
            ++i;
            continue;
        }
        NoteIfLost(loss, text, i);
        i += IsSjisTrailByte(text[i + 1]) ? 2 : 1;
    }
    return loss;
}

} // namespace velto
