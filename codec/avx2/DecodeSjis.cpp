// The Shift_JIS decoder's 32-byte loop (codec/avx2/DecodeBlocks.h).
#include "codec/avx2/Kernels.h"

#if defined(VELTO_CODEC_X86_KERNELS)
#include "codec/avx2/Begin.h"
#include "codec/avx2/DecodeBlocks.h"

namespace velto::detail::avx2 {

// Runs the shared DecodeBlocks loop with its flag false; i and w go in by value, so the caller
// must resume from the positions in the returned BlockProgress.
BlockProgress DecodeSjisBlocks(const unsigned char* src, unsigned char* dst, std::ptrdiff_t length, std::ptrdiff_t stop,
                               std::ptrdiff_t i, std::ptrdiff_t w) {
    return DecodeBlocks<false>(src, dst, length, stop, i, w);
}

} // namespace velto::detail::avx2

#include "codec/avx2/End.h"
#endif
