#include "platform/media/FreedMemory.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/prctl.h>

namespace kestrava {

namespace {

#if defined(__GLIBC__)
// The C library's own starting threshold.
constexpr int largeBlock = 128 * 1024;
#endif

} // namespace

void returnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void returnLargeBlocksWhenFreed()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, largeBlock);
    mallopt(M_TRIM_THRESHOLD, largeBlock);
#endif
}

void keepMemoryInSmallPages()
{
    prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
}

} // namespace kestrava
