#include "platform/media/FreedMemory.h"

#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sys/prctl.h>

namespace kestrava {

void returnFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void keepMemoryInSmallPages()
{
    prctl(PR_SET_THP_DISABLE, 1, 0, 0, 0);
}

} // namespace kestrava
