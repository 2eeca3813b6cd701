// The scan's backward pass in 128-byte groups. A file in EUC-JP holds no decisive
// marker, so the pass runs over all of it: it notes the NUL bytes on the way, and the
// scan need not read the file a second time for them.
#include "codec/avx2/Kernels.h"

#if defined(VELTO_CODEC_X86_KERNELS)
#include "codec/avx2/Begin.h"
#include "codec/avx2/Vectors.h"

namespace velto::detail::avx2 {

namespace {

// ESC and the bytes only Shift_JIS uses, 0x81-0x8D and 0x90-0x9F.
[[gnu::always_inline]] inline __m256i Decisive(__m256i v) {
    const __m256i sjis = _mm256_andnot_si256(InRange(v, 0x8E, 0x8F), InRange(v, 0x81, 0x9F));
    return _mm256_or_si256(sjis, Eq(v, 0x1B));
}

} // namespace

ScanProgress ScanBack(const unsigned char* data, std::ptrdiff_t end) {
    constexpr std::ptrdiff_t kGroup = 4 * kBlock32;
    __m256i euc = _mm256_setzero_si256();
    __m256i nul = _mm256_setzero_si256();
    for (; end >= kGroup; end -= kGroup) {
        const unsigned char* p = data + end - kGroup;
        const __m256i a = Load(p), b = Load(p + 32), c = Load(p + 64), d = Load(p + 96);
        const __m256i decisive =
            _mm256_or_si256(_mm256_or_si256(Decisive(a), Decisive(b)), _mm256_or_si256(Decisive(c), Decisive(d)));
        if (!_mm256_testz_si256(decisive, decisive))
            break; // the group goes to the caller, which finds the marker's place in it
        euc = _mm256_or_si256(euc, _mm256_or_si256(_mm256_or_si256(InRange(a, 0xA1, 0xFE), InRange(b, 0xA1, 0xFE)),
                                                   _mm256_or_si256(InRange(c, 0xA1, 0xFE), InRange(d, 0xA1, 0xFE))));
        const __m256i zero = _mm256_min_epu8(_mm256_min_epu8(a, b), _mm256_min_epu8(c, d));
        nul = _mm256_or_si256(nul, Eq(zero, 0x00));
    }
    return {end, !_mm256_testz_si256(euc, euc), !_mm256_testz_si256(nul, nul)};
}

} // namespace velto::detail::avx2

#include "codec/avx2/End.h"
#endif
