/*
 * Tests the global and local memory block functions: allocating, locking, resizing, size limits
 * and null handles. A block is got from GlobalAlloc, mapped to an address with GlobalLock and
 * released with GlobalUnlock, and the pointer maps back to its handle through GlobalHandle.
 * GlobalReAlloc keeps the old bytes and zero-fills the new ones when asked. SetGlobalBlockLimit
 * changes a ceiling that every later allocation checks, so the test that lowers it restores it
 * before ending.
 */
#include "platform/base/global_memory.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(GlobalMemory, ZeroInitLockAndHandleRoundTrip) {
    HGLOBAL memory = GlobalAlloc(GHND, 1000);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(GlobalSize(memory), 1000u);
    auto* p = static_cast<unsigned char*>(GlobalLock(memory));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(p[i], 0) << i;
    // GlobalHandle maps the locked address back to the handle it came from.
    EXPECT_EQ(GlobalHandle(p), memory);
    EXPECT_EQ(GlobalLock(memory), p);  // a second lock, same address
    // Locks are counted. The first unlock returns TRUE because one lock remains, and the second
    // returns FALSE because the count has reached zero.
    EXPECT_TRUE(GlobalUnlock(memory));
    EXPECT_FALSE(GlobalUnlock(memory));
    EXPECT_EQ(GlobalFree(memory), nullptr);
}

TEST(GlobalMemory, ReAllocKeepsContentsAndZeroesWhatItGains) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_NE(memory, nullptr);
    std::memset(GlobalLock(memory), 0xAB, 16);
    // A locked block may move only when the caller allows it.
    EXPECT_EQ(GlobalReAlloc(memory, 1 << 20, 0), nullptr);
    GlobalUnlock(memory);
    // Unlocked and allowed to move, the block grows to 1 MiB. The 16 old bytes are kept and the
    // rest is zeroed.
    memory = GlobalReAlloc(memory, 1 << 20, GMEM_MOVEABLE | GMEM_ZEROINIT);
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(GlobalSize(memory), SIZE_T{1} << 20);
    auto* p = static_cast<unsigned char*>(GlobalLock(memory));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(p[i], 0xAB);
    // The step of 4093 checks about 257 bytes. Being 3 short of 4096, it lands at a different
    // offset in each 4096-byte span.
    for (int i = 16; i < (1 << 20); i += 4093)
        EXPECT_EQ(p[i], 0) << i;
    GlobalUnlock(memory);
    GlobalFree(memory);
}

TEST(GlobalMemory, RequestsBeyondTheBoundFailLikeAnExhaustedAllocator) {
    EXPECT_EQ(GlobalAlloc(GHND, kMaxGlobalBlockBytes + 1), nullptr);
    EXPECT_EQ(GlobalAlloc(GHND, SIZE_T(-1)), nullptr);
    EXPECT_EQ(LocalAlloc(LPTR, kMaxGlobalBlockBytes + 1), nullptr);

    HGLOBAL memory = GlobalAlloc(GHND, 8);
    ASSERT_NE(memory, nullptr);
    // A size near the top of SIZE_T is refused, and the existing block keeps its old size.
    EXPECT_EQ(GlobalReAlloc(memory, SIZE_T(-1) - 4, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GlobalSize(memory), 8u);  // unchanged after the refusal

    // SetGlobalBlockLimit returns the limit it replaces, which starts at kMaxGlobalBlockBytes. The
    // new limit is inclusive: 4096 bytes is allowed and 4097 is not.
    const SIZE_T previous = SetGlobalBlockLimit(4096);
    EXPECT_EQ(previous, kMaxGlobalBlockBytes);
    EXPECT_EQ(GlobalReAlloc(memory, 4097, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(GlobalAlloc(GHND, 4097), nullptr);
    HGLOBAL small = GlobalAlloc(GHND, 4096);
    EXPECT_NE(small, nullptr);
    GlobalFree(small);
    // The limit outlives this test, so it is set back before the block is freed.
    SetGlobalBlockLimit(previous);
    GlobalFree(memory);
}

TEST(GlobalMemory, NullHandlesAreHarmless) {
    // Every call here takes a null handle and returns its failure value instead of touching
    // memory.
    EXPECT_EQ(GlobalLock(nullptr), nullptr);
    EXPECT_FALSE(GlobalUnlock(nullptr));
    EXPECT_EQ(GlobalHandle(nullptr), nullptr);
    EXPECT_EQ(GlobalSize(nullptr), 0u);
    EXPECT_EQ(GlobalFree(nullptr), nullptr);
    EXPECT_EQ(GlobalReAlloc(nullptr, 10, GMEM_MOVEABLE), nullptr);
    EXPECT_EQ(LocalFree(nullptr), nullptr);
}

TEST(LocalMemory, ZeroInitAndFree) {
    // LPTR gives zero-filled memory and returns a pointer directly, not a handle.
    auto* p = static_cast<unsigned char*>(LocalAlloc(LPTR, 64));
    ASSERT_NE(p, nullptr);
    for (int i = 0; i < 64; ++i)
        EXPECT_EQ(p[i], 0);
    EXPECT_EQ(LocalFree(p), nullptr);
}
