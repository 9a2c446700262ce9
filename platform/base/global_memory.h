// Global and local memory blocks on the C allocator.
// A global block is reached through its handle; GlobalLock gives its address and GlobalHandle turns
// that address back into the handle. Every block is bounded: a request above
// kMaxGlobalBlockBytes fails like an exhausted allocator, so a size taken from a hostile file can
// never make the program allocate gigabytes.
#pragma once

#include <cstddef>

#include "platform/base/win_types.h"

using SIZE_T = std::size_t;

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT LMEM_FIXED = 0x0000;
inline constexpr UINT LMEM_ZEROINIT = 0x0040;
inline constexpr UINT LPTR = LMEM_FIXED | LMEM_ZEROINIT;

// The largest block that GlobalAlloc, GlobalReAlloc and LocalAlloc hand out: 1 GiB.
inline constexpr SIZE_T kMaxGlobalBlockBytes = SIZE_T{1} << 30;

// The bound in force (kMaxGlobalBlockBytes unless SetGlobalBlockLimit lowered it).
SIZE_T GlobalBlockLimit();

// Null when bytes exceeds the bound or the allocator fails. GMEM_ZEROINIT zero-fills.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Resizes an unlocked block (a locked one only with GMEM_MOVEABLE in flags, since it may move);
// with GMEM_ZEROINIT the bytes gained are zero. Returns the handle, or null with the block
// unchanged.
HGLOBAL GlobalReAlloc(HGLOBAL memory, SIZE_T bytes, UINT flags);
// The block's address; each call counts one lock. Null for a null handle.
void* GlobalLock(HGLOBAL memory);
// Drops one lock; TRUE while the block is still locked.
BOOL GlobalUnlock(HGLOBAL memory);
// The handle of a block from the address that GlobalLock returned for it.
HGLOBAL GlobalHandle(const void* address);
SIZE_T GlobalSize(HGLOBAL memory);
// Frees the block; returns null on success (and for a null handle).
HGLOBAL GlobalFree(HGLOBAL memory);

// A fixed local block: the handle is the address. Returns null past the bound or on failure.
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
// Returns null on success.
HLOCAL LocalFree(HLOCAL memory);

// Lowers (or restores) the bound for the rest of the process; for fuzzing, where every
// allocation should stay small. Returns the previous bound. Values above kMaxGlobalBlockBytes
// are taken as kMaxGlobalBlockBytes.
SIZE_T SetGlobalBlockLimit(SIZE_T bytes);
