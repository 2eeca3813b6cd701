// The loss count's 64-byte chunks in two 32-byte halves.
#include "codec/avx2/Kernels.h"

#if defined(VELTO_CODEC_X86_KERNELS)
#include "codec/LossWalk.h"
#include "codec/avx2/Begin.h"
#include "codec/avx2/PairArithmetic.h"
#include "codec/avx2/Vectors.h"

namespace velto::detail::avx2 {
namespace {

// With the top bit of 0x20 flipped the lead class is the one range 0xA1-0xDC, and the
// lost leads are its end, 0xD0-0xDC.
struct LossMasks {
    void operator()(const unsigned char* p, std::uint64_t& pairable, std::uint64_t& lost,
                    std::uint64_t& trailable) const {
        std::uint64_t masks[2][3];
        for (int half = 0; half < 2; ++half) {
            const __m256i v = Load(p + kBlock32 * half);
            const __m256i y = _mm256_sub_epi8(_mm256_xor_si256(v, Set(0x20)), Set(0xA1));
            const __m256i z = _mm256_sub_epi8(y, Set(0x2F));
            masks[half][0] = Mask(_mm256_cmpeq_epi8(_mm256_min_epu8(y, Set(0x3B)), y));
            masks[half][1] = Mask(_mm256_cmpeq_epi8(_mm256_min_epu8(z, Set(0x0C)), z));
            masks[half][2] = SjisTrailBytes(v);
        }
        pairable = masks[0][0] | masks[1][0] << 32;
        lost = masks[0][1] | masks[1][1] << 32;
        trailable = masks[0][2] | masks[1][2] << 32;
    }
};

} // namespace

std::ptrdiff_t CountLossChunks(const unsigned char* text, std::ptrdiff_t n, GetaLoss& loss, unsigned& carry) {
    return WalkLossChunks(text, n, loss, carry, LossMasks());
}

} // namespace velto::detail::avx2

#include "codec/avx2/End.h"
#endif
