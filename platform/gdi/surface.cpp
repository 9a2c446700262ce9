#include "platform/gdi/surface.h"

#include <sys/mman.h>

#include <cstdlib>
#include <new>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

}  // namespace

// A block of a huge page or more is aligned to huge pages and offered to the kernel for them;
// smaller ones come from the C allocator as they are.
void* AllocateSurfaceWords(std::size_t bytes) {
    void* words = nullptr;
    if (bytes < kHugePage) {
        words = std::malloc(bytes > 0 ? bytes : 1);
    } else {
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        words = rounded >= bytes ? std::aligned_alloc(kHugePage, rounded) : nullptr;
        if (words)
            madvise(words, rounded, MADV_HUGEPAGE);
    }
    if (!words)
        throw std::bad_alloc();
    return words;
}

void FreeSurfaceWords(void* words) {
    std::free(words);
}
