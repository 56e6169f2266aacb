/*
 * Trims the heap under glibc and does nothing elsewhere.
 */
#include "engine/core/heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void ReturnFreedHeap() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

} // namespace engine
