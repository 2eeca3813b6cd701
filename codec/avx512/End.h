// Closes the region that codec/avx512/Begin.h opened.
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#undef VELTO_AVX512_TARGET
