#pragma once

// What the processor running this program can do, for the loops chosen at run time.

#if defined(__x86_64__) || defined(__i386__)

namespace kestrava {

// AVX-512 with the byte and word, double and quad word, and 128/256-bit vector length instructions the loops use.
inline bool runsAvx512()
{
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq")
        && __builtin_cpu_supports("avx512vl");
}

} // namespace kestrava

#endif
