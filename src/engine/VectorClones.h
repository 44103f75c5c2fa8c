#pragma once

// Clones of a function for the wider vector units, the one the processor has picked at start-up.
// Those units run the same IEEE operations lane by lane, so where the function's file is built
// without fused multiply-adds every clone computes the same values.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define KELMAR_VECTOR_CLONES __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define KELMAR_VECTOR_CLONES
#endif
