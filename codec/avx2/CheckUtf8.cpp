// The 32-byte check of UTF-8: each byte judged with the three before it by three table
// lookups on their halves, so that a text of kana and kanji takes no branch a
// character. The tables are the well-known ones of the vector UTF-8 validators.
#include "codec/avx2/Kernels.h"

#if defined(VELTO_CODEC_X86_KERNELS)
#include "codec/avx2/Begin.h"
#include "codec/avx2/Vectors.h"

namespace velto::detail::avx2 {
namespace {

// What a pair of bytes (the byte before, this byte) may be wrong by.
constexpr unsigned char kTooShort = 1 << 0; // a lead byte before no continuation byte
constexpr unsigned char kTooLong = 1 << 1; // a continuation byte after ASCII
constexpr unsigned char kOverlong3 = 1 << 2;
constexpr unsigned char kTooLarge = 1 << 3;
constexpr unsigned char kSurrogate = 1 << 4;
constexpr unsigned char kOverlong2 = 1 << 5;
constexpr unsigned char kTooLarge1000 = 1 << 6;
constexpr unsigned char kOverlong4 = 1 << 6;
constexpr unsigned char kTwoContinuations = 1 << 7; // a continuation byte after one
constexpr unsigned char kCarry = kTooShort | kTooLong | kTwoContinuations;

// The same 16 entries in both lanes, looked up by the low four bits of each byte.
__m256i Table(unsigned char e0, unsigned char e1, unsigned char e2, unsigned char e3, unsigned char e4,
              unsigned char e5, unsigned char e6, unsigned char e7, unsigned char e8, unsigned char e9,
              unsigned char e10, unsigned char e11, unsigned char e12, unsigned char e13, unsigned char e14,
              unsigned char e15) {
    const __m128i lane =
        _mm_setr_epi8(static_cast<char>(e0), static_cast<char>(e1), static_cast<char>(e2), static_cast<char>(e3),
                      static_cast<char>(e4), static_cast<char>(e5), static_cast<char>(e6), static_cast<char>(e7),
                      static_cast<char>(e8), static_cast<char>(e9), static_cast<char>(e10), static_cast<char>(e11),
                      static_cast<char>(e12), static_cast<char>(e13), static_cast<char>(e14), static_cast<char>(e15));
    return _mm256_broadcastsi128_si256(lane);
}

// Byte k of the result is byte k - n of v, the bytes before v from `before`.
template <int n>
[[gnu::always_inline]] inline __m256i Previous(__m256i v, __m256i before) {
    return _mm256_alignr_epi8(v, _mm256_permute2x128_si256(before, v, 0x21), 16 - n);
}

[[gnu::always_inline]] inline __m256i High4(__m256i v) { return _mm256_and_si256(_mm256_srli_epi16(v, 4), Set(0x0F)); }

struct Checker {
    __m256i byte1High, byte1Low, byte2High;
    __m256i before = _mm256_setzero_si256();
    __m256i error = _mm256_setzero_si256();

    Checker()
        : byte1High(Table(kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong, kTooLong,
                          kTwoContinuations, kTwoContinuations, kTwoContinuations, kTwoContinuations,
                          kTooShort | kOverlong2, kTooShort, kTooShort | kOverlong3 | kSurrogate,
                          kTooShort | kTooLarge | kTooLarge1000 | kOverlong4)),
          byte1Low(Table(kCarry | kOverlong3 | kOverlong2 | kOverlong4, kCarry | kOverlong2, kCarry, kCarry,
                         kCarry | kTooLarge, kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
                         kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
                         kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
                         kCarry | kTooLarge | kTooLarge1000, kCarry | kTooLarge | kTooLarge1000,
                         kCarry | kTooLarge | kTooLarge1000 | kSurrogate, kCarry | kTooLarge | kTooLarge1000,
                         kCarry | kTooLarge | kTooLarge1000)),
          byte2High(Table(kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort, kTooShort,
                          kTooLong | kOverlong2 | kTwoContinuations | kOverlong3 | kTooLarge1000 | kOverlong4,
                          kTooLong | kOverlong2 | kTwoContinuations | kOverlong3 | kTooLarge,
                          kTooLong | kOverlong2 | kTwoContinuations | kSurrogate | kTooLarge,
                          kTooLong | kOverlong2 | kTwoContinuations | kSurrogate | kTooLarge, kTooShort, kTooShort,
                          kTooShort, kTooShort)) {}

    [[gnu::always_inline]] void Add(__m256i v) {
        const __m256i prev1 = Previous<1>(v, before);
        const __m256i special =
            _mm256_and_si256(_mm256_and_si256(_mm256_shuffle_epi8(byte1High, High4(prev1)),
                                              _mm256_shuffle_epi8(byte1Low, _mm256_and_si256(prev1, Set(0x0F)))),
                             _mm256_shuffle_epi8(byte2High, High4(v)));
        // The third and fourth bytes of a sequence must be continuation bytes, and only they.
        const __m256i third = _mm256_subs_epu8(Previous<2>(v, before), Set(0xE0 - 1));
        const __m256i fourth = _mm256_subs_epu8(Previous<3>(v, before), Set(0xF0 - 1));
        const __m256i must =
            _mm256_and_si256(_mm256_cmpgt_epi8(_mm256_or_si256(third, fourth), _mm256_setzero_si256()), Set(0x80));
        error = _mm256_or_si256(error, _mm256_xor_si256(must, special));
        before = v;
    }
};

} // namespace

std::ptrdiff_t CheckUtf8Blocks(const unsigned char* data, std::ptrdiff_t n, bool& high) {
    Checker checker;
    __m256i any = _mm256_setzero_si256();
    std::ptrdiff_t i = 0;
    for (; i + kBlock32 <= n; i += kBlock32) {
        const __m256i v = Load(data + i);
        any = _mm256_or_si256(any, v);
        // ASCII after ASCII is right whatever the tables say of it.
        if (Mask(_mm256_or_si256(v, checker.before)) != 0)
            checker.Add(v);
        // Shift_JIS and EUC-JP fail early: the answer is looked at now and then.
        if ((i & 1023) == 0 && !_mm256_testz_si256(checker.error, checker.error))
            return -1;
    }
    if (!_mm256_testz_si256(checker.error, checker.error))
        return -1;
    // The blocks may end inside a sequence: the caller checks it again from its lead
    // byte with the bytes after the blocks.
    std::ptrdiff_t lead = i;
    for (int k = 0; k < 3 && lead > 0 && (data[lead - 1] & 0xC0) == 0x80; ++k)
        --lead;
    if (lead > 0 && data[lead - 1] >= 0xC0)
        i = lead - 1;
    high = Mask(any) != 0;
    return i;
}

} // namespace velto::detail::avx2

#include "codec/avx2/End.h"
#endif
