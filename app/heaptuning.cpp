#include "app/heaptuning.h"

#include <malloc.h>

void keepFreedMemoryForReuse() {
    // Fixed thresholds also stop glibc from adapting them block by block.
    constexpr int mappedAbove = 32 * 1024 * 1024;  // glibc's largest mmap threshold
    constexpr int trimmedAbove = 64 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, mappedAbove);
    mallopt(M_TRIM_THRESHOLD, trimmedAbove);
    mallopt(M_ARENA_MAX, 1);
}
