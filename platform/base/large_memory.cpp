#include "platform/base/large_memory.h"

#include <sys/mman.h>

#include <cstdlib>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

// A block of a huge page or more is aligned to huge pages and offered to the kernel for them;
// smaller ones come from the C allocator as they are.
void* AllocateLargeMemory(std::size_t bytes) {
    if (bytes < kHugePage)
        return std::malloc(bytes > 0 ? bytes : 1);
    const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* memory = rounded >= bytes ? std::aligned_alloc(kHugePage, rounded) : nullptr;
    if (memory)
        madvise(memory, rounded, MADV_HUGEPAGE);
    return memory;
}

void FreeLargeMemory(void* memory) {
    std::free(memory);
}
