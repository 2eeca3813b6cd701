// Closes the region that codec/avx2/Begin.h opened.
#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
#undef VELTO_AVX2_TARGET
