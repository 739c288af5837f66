/*
 * Asks glibc to return free heap pages; elsewhere does nothing.
 */
#include "app/platform/freed_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace dovalek {

void releaseFreedMemory()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace dovalek
