// Compiles the rest of the file for AVX-512 (BW, VBMI, VBMI2) with BMI2: included by every file of this folder after
// its other includes, so that no function of the standard library or of the portable
// code is compiled for AVX-512 too; codec/avx512/End.h closes the region. No include guard:
// each file opens its own.
// Everything the headers of the region use is included here, before it.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <immintrin.h>

#include "codec/Jis.h"
#include "codec/Kernels.h"
#include "codec/PairArithmetic.h"

#define VELTO_AVX512_TARGET 1
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi,bmi2,popcnt"))),       \
                             apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx512f,avx512bw,avx512vbmi,avx512vbmi2,bmi,bmi2,popcnt")
#endif
