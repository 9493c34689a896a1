/*
 * Sets glibc's heap trim threshold to 1048576 bytes; under another C library the call does
 * nothing.
 */
#include "app/memory_tuning.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

void keepLayoutMemory()
{
#if defined(__GLIBC__)
    mallopt(M_TRIM_THRESHOLD, 1 << 20);
#endif
}
