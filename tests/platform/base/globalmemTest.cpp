/*
 * Checks the global memory calls as a caller sees them: zeroed bytes, counted locks, freed handles
 * and injected allocation failures. A test reaches a block's bytes through GlobalLock and gives
 * the lock back before it resizes or frees the block.
 */
#include "platform/base/globalmem.h"

#include <gtest/gtest.h>

#include <cstring>

TEST(GlobalMemory, ZeroInitAppliesToAllocationAndToBytesGainedByGrowth)
{
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 8);
    ASSERT_NE(h, 0u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(p[i], 0);
    // Non-zero old bytes let the check after growth tell kept bytes from new ones: p[7] stays
    // 0xAB, p[8] to p[63] read 0.
    std::memset(p, 0xAB, 8);
    GlobalUnlock(h);

    ASSERT_EQ(GlobalReAlloc(h, 64, GMEM_MOVEABLE | GMEM_ZEROINIT), h);
    // Growth may move the block, so the earlier pointer must not be reused.
    p = static_cast<unsigned char*>(GlobalLock(h));
    EXPECT_EQ(p[7], 0xAB);
    for (int i = 8; i < 64; ++i)
        EXPECT_EQ(p[i], 0);
    EXPECT_EQ(GlobalSize(h), 64u);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalFree(h), 0u);
}

TEST(GlobalMemory, LocksAreCountedAndStaleHandlesAreRefused)
{
    HGLOBAL h = GlobalAlloc(GHND, 4);
    void* a = GlobalLock(h);
    void* b = GlobalLock(h);
    EXPECT_EQ(a, b);
    EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 2u);
    EXPECT_TRUE(GlobalUnlock(h));
    // This unlock takes the count from 1 to 0; FALSE means no lock is left.
    EXPECT_FALSE(GlobalUnlock(h));
    EXPECT_FALSE(GlobalUnlock(h));
    GlobalFree(h);
    EXPECT_EQ(GlobalLock(h), nullptr);
    EXPECT_EQ(GlobalSize(h), 0u);
    // GlobalFree returns the handle itself on failure and 0 on success.
    EXPECT_EQ(GlobalFree(h), h);
    EXPECT_EQ(GlobalLock(0), nullptr);
}

TEST(GlobalMemory, InjectedFailuresLeaveTheBlockUnchanged)
{
    HGLOBAL h = GlobalAlloc(GHND, 16);
    std::memset(GlobalLock(h), 7, 16);
    GlobalUnlock(h);
    std::size_t blocks = GlobalBlockCount();

    // One allocation passes, then two fail: here the GlobalReAlloc and the GlobalAlloc after it.
    SetGlobalMemoryFailures(2, 1);
    HGLOBAL first = GlobalAlloc(GHND, 4); // skipped: succeeds
    EXPECT_NE(first, 0u);
    EXPECT_EQ(GlobalReAlloc(h, 4096, GMEM_MOVEABLE), 0u);
    EXPECT_EQ(GlobalAlloc(GHND, 4), 0u);
    HGLOBAL second = GlobalAlloc(GHND, 4);
    EXPECT_NE(second, 0u) << "only two failures were asked for";
    SetGlobalMemoryFailures(0);

    EXPECT_EQ(GlobalSize(h), 16u);
    auto* p = static_cast<unsigned char*>(GlobalLock(h));
    EXPECT_EQ(p[15], 7);
    GlobalUnlock(h);
    EXPECT_EQ(GlobalBlockCount(), blocks + 2);
    for (HGLOBAL block : {h, first, second})
        GlobalFree(block);
}
