/*
 * Each global block is one allocation: a header that holds the size and lock count, followed by
 * the data. The handle points at the header, and GlobalLock returns the data just past it.
 * GlobalHandle steps back by the header's size to recover the handle. Every allocating call first
 * checks the requested size against a process-wide bound held in an atomic.
 */
#include "platform/base/global_memory.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/base/large_memory.h"

namespace {

// Pictures are read on more than one thread; the bound is shared by all of them.
std::atomic<SIZE_T> blockLimit{kMaxGlobalBlockBytes};

// Each global block carries its bookkeeping in front of the data; the handle is the header's
// address and GlobalHandle steps back from the data to it.
struct alignas(std::max_align_t) BlockHeader {
    // Bytes of data requested, excluding the header.
    SIZE_T size;
    unsigned locks;
};

BlockHeader* Header(HGLOBAL memory) {
    return static_cast<BlockHeader*>(memory);
}
unsigned char* Data(BlockHeader* header) {
    return reinterpret_cast<unsigned char*>(header + 1);
}

// A relaxed load is enough, since only the bound's value is read and no other data depends on it.
bool WithinLimit(SIZE_T bytes) {
    return bytes <= blockLimit.load(std::memory_order_relaxed);
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
    if (!WithinLimit(bytes))
        return nullptr;
    // Since the bound is at most kMaxGlobalBlockBytes, adding the header size cannot overflow.
    const SIZE_T total = sizeof(BlockHeader) + bytes;
    void* raw = AllocateLargeMemory(total);
    if (!raw)
        return nullptr;
    // The header is zeroed along with the data, then constructed over it with no locks.
    if (flags & GMEM_ZEROINIT)
        std::memset(raw, 0, total);
    auto* header = new (raw) BlockHeader{bytes, 0};
    return header;
}

HGLOBAL GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags) {
    if (!memory || !WithinLimit(bytes))
        return nullptr;
    BlockHeader* header = Header(memory);
    // A locked block is resized only with GMEM_MOVEABLE, because realloc may move it and
    // invalidate the address the caller holds.
    if (header->locks > 0 && !(flags & GMEM_MOVEABLE))
        return nullptr;
    const SIZE_T oldSize = header->size;
    void* raw = std::realloc(header, sizeof(BlockHeader) + bytes);
    if (!raw)
        return nullptr;
    header = static_cast<BlockHeader*>(raw);
    header->size = bytes;
    // Only the bytes past the old size are zeroed: growing from 8 to 20 clears bytes 8 through 19.
    if ((flags & GMEM_ZEROINIT) && bytes > oldSize) {
        std::memset(Data(header) + oldSize, 0, bytes - oldSize);
    }
    return header;
}

void* GlobalLock(HGLOBAL memory) {
    if (!memory)
        return nullptr;
    BlockHeader* header = Header(memory);
    ++header->locks;
    return Data(header);
}

BOOL GlobalUnlock(HGLOBAL memory) {
    if (!memory)
        return FALSE;
    BlockHeader* header = Header(memory);
    // Unlocking a block with no locks leaves the count at zero and returns FALSE.
    if (header->locks > 0)
        --header->locks;
    return header->locks > 0 ? TRUE : FALSE;
}

HGLOBAL GlobalHandle(const void* address) {
    if (!address)
        return nullptr;
    auto* data = static_cast<const unsigned char*>(address);
    // The header's max_align_t alignment keeps the data suitably aligned, so stepping back
    // sizeof(BlockHeader) lands exactly on the header.
    return const_cast<unsigned char*>(data - sizeof(BlockHeader));
}

SIZE_T GlobalSize(HGLOBAL memory) {
    return memory ? Header(memory)->size : 0;
}

HGLOBAL GlobalFree(HGLOBAL memory) {
    FreeLargeMemory(memory);
    return nullptr;
}

HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
    if (!WithinLimit(bytes))
        return nullptr;
    const SIZE_T size = bytes ? bytes : 1;  // a zero-byte request still gets a unique address
    return (flags & LMEM_ZEROINIT) ? std::calloc(1, size) : std::malloc(size);
}

HLOCAL LocalFree(HLOCAL memory) {
    std::free(memory);
    return nullptr;
}

SIZE_T GlobalBlockLimit() {
    return blockLimit.load(std::memory_order_relaxed);
}

SIZE_T SetGlobalBlockLimit(SIZE_T bytes) {
    // Requests above kMaxGlobalBlockBytes are clamped to it; exchange returns the bound that was
    // in force before.
    return blockLimit.exchange(bytes < kMaxGlobalBlockBytes ? bytes : kMaxGlobalBlockBytes);
}
