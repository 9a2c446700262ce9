/*
 * Gets surface pixel memory from the large-memory allocator, turning a null result into
 * std::bad_alloc.
 */
#include "platform/gdi/surface.h"

#include <new>

#include "platform/base/large_memory.h"

void* AllocateSurfaceWords(std::size_t bytes) {
    void* words = AllocateLargeMemory(bytes);
    if (!words)
        throw std::bad_alloc();
    return words;
}

void FreeSurfaceWords(void* words) {
    FreeLargeMemory(words);
}
