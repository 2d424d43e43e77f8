#pragma once

// The x86 vector intrinsics, for the files that build their loops for AVX-512 with `#pragma GCC target` after their
// includes. GCC 12's AVX-512 header leaves its undefined vectors uninitialised on purpose, which its own warning then
// flags.

#if defined(__x86_64__) || defined(__i386__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <immintrin.h>
#pragma GCC diagnostic pop
#endif
