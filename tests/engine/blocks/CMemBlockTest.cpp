/*
 * Exercises CMemBlock, a growable byte buffer in global memory described by a small struct of
 * state, handle, used size and capacity. The calls are static and take a pointer to that
 * descriptor, so the tests can read its fields straight after each call. A block goes from Empty
 * through Allocated to Locked, and GetPointer gives an address only while it is Locked. Growth
 * rules and injected allocation failures run from tables of lambdas, each on a fresh block. The
 * number of allocations to fail is shared by all blocks, so the tests that set it put it back to 0
 * before their last checks.
 */
#include "engine/blocks/CMemBlock.h"

#include "engine/records/records.h"

#include "platform/base/CException.h"
#include "platform/base/globalmem.h"
#include "tests/support/ByValue.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <vector>

namespace {

// A block that frees itself, so a failing test leaks nothing.
struct Block {
    CMemBlock b{};
    Block() { CMemBlock::Init(&b); }
    // Freeing an Empty block does nothing, so a test may free the block itself before this runs.
    ~Block() { CMemBlock::Free(&b); }
    // Lets &a be passed straight to the static calls. The descriptor as a value is a.b, which is
    // what a test must copy or compare.
    CMemBlock* operator&() { return &b; }
    CMemBlock* operator->() { return &b; }
};

// Byte i is seed + 7 * i modulo 256, so seed 1 gives 1, 8, 15. Neighbouring bytes differ, which
// makes a shift by one byte visible, and the sequence repeats after 256 bytes.
std::vector<BYTE> Pattern(std::size_t n, BYTE seed = 1)
{
    std::vector<BYTE> bytes(n);
    for (std::size_t i = 0; i < n; ++i)
        bytes[i] = static_cast<BYTE>(seed + i * 7);
    return bytes;
}

// Copies out the used bytes, not the whole capacity. A block that cannot be locked gives an empty
// vector, the same result as a block with no used bytes, so check the used size or state as well
// where that difference matters.
std::vector<BYTE> Contents(CMemBlock* block)
{
    CMemBlock view = *block; // a view: locking it leaves the block's own state alone
    if (!CMemBlock::Lock(&view))
        return {};
    const BYTE* p = CMemBlock::GetPointer(&view);
    std::vector<BYTE> bytes(p, p + view.m_dwUsedSize);
    CMemBlock::Unlock(&view);
    return bytes;
}

// Appends through AppendBytes, which leaves an unlocked block unlocked. The ASSERT returns from
// this helper only: after a failure the calling test goes on with a block that was not filled.
void Fill(CMemBlock* block, std::size_t n, BYTE seed = 1)
{
    std::vector<BYTE> bytes = Pattern(n, seed);
    ASSERT_EQ(CMemBlock::AppendBytes(block, bytes.data(), static_cast<DWORD>(n)), 1);
}

} // namespace

TEST(CMemBlock, InitAndAllocGiveZeroFilledMemoryWithTheSlack)
{
    Block a;
    EXPECT_EQ(a->m_nState, CMemBlock::Allocated);
    EXPECT_EQ(ByValue(a->m_dwCapacity), 32768u);
    EXPECT_EQ(ByValue(a->m_dwUsedSize), 0u);
    // The memory is 16 bytes larger than the capacity field says: 32768 + 16 = 32784.
    EXPECT_EQ(GlobalSize(a->m_hMemory), 32768u + 16u);

    CMemBlock b{};
    // Alloc takes the wanted size from the used size field, so it has to be set before the call;
    // 100 here becomes a capacity of 100 and 116 bytes of memory.
    b.m_dwUsedSize = 100;
    ASSERT_EQ(CMemBlock::Alloc(&b), 1);
    EXPECT_EQ(ByValue(b.m_dwCapacity), 100u);
    EXPECT_EQ(GlobalSize(b.m_hMemory), 116u);
    EXPECT_EQ(Contents(&b), std::vector<BYTE>(100, 0));
    CMemBlock::Free(&b);
    EXPECT_EQ(b.m_nState, CMemBlock::Empty);
    EXPECT_EQ(ByValue(b.m_hMemory), 0u);
    EXPECT_EQ(ByValue(b.m_dwUsedSize), 0u);
    EXPECT_EQ(ByValue(b.m_dwCapacity), 100u) << "a freed block keeps its capacity field";
    CMemBlock::Free(&b); // a second free does nothing
}

TEST(CMemBlock, ZeroedDescriptorIsAnEmptyBlockThatCannotBeLocked)
{
    CMemBlock b{};
    EXPECT_EQ(CMemBlock::Lock(&b), 0);
    EXPECT_EQ(CMemBlock::GetPointer(&b), nullptr);
    BYTE byte = 1;
    // Without memory, Write and AppendBytes report failure by returning 0, while SetSize below
    // throws. Callers have to handle both ways.
    EXPECT_EQ(CMemBlock::Write(&b, 0, &byte, 1), 0);
    EXPECT_EQ(CMemBlock::AppendBytes(&b, &byte, 1), 0);
    EXPECT_EQ(ByValue(b.m_dwUsedSize), 0u);
    EXPECT_THROW(CMemBlock::SetSize(&b, 1), CMemoryException);
    EXPECT_EQ(b.m_nState, CMemBlock::Empty);
}

TEST(CMemBlock, LockingIsNotCounted)
{
    Block a;
    ASSERT_EQ(CMemBlock::Lock(&a), 1);
    BYTE* p = CMemBlock::GetPointer(&a);
    ASSERT_NE(p, nullptr);
    // The second Lock succeeds and gives the same address, but one Unlock undoes both. Code that
    // locks and unlocks a block it found locked would therefore take the lock away from its
    // caller.
    EXPECT_EQ(CMemBlock::Lock(&a), 1);
    EXPECT_EQ(CMemBlock::GetPointer(&a), p);
    CMemBlock::Unlock(&a);
    EXPECT_EQ(a->m_nState, CMemBlock::Allocated);
    EXPECT_EQ(CMemBlock::GetPointer(&a), nullptr);
    EXPECT_EQ(GlobalFlags(a->m_hMemory) & GMEM_LOCKCOUNT, 0u);
    CMemBlock::Unlock(&a); // nothing when unlocked
    EXPECT_EQ(a->m_nState, CMemBlock::Allocated);
}

TEST(CMemBlock, ALockedViewFollowsTheMemoryWhenTheOwnerGrowsOrFreesIt)
{
    CMemBlock owner{};
    CMemBlock::Init(&owner);
    Fill(&owner, 100);
    CMemBlock::Lock(&owner);
    // The copy is taken while the owner is Locked, so it carries the Locked state and the same
    // handle. GetPointer has to work the address out from the handle each time; an address
    // remembered in the descriptor would be stale after the growth below.
    const CMemBlock view = owner;
    CMemBlock::SetSize(&owner, 1u << 22); // large enough to move the memory
    EXPECT_EQ(CMemBlock::GetPointer(&view), CMemBlock::GetPointer(&owner));
    EXPECT_EQ(std::memcmp(CMemBlock::GetPointer(&view), Pattern(100).data(), 100), 0);
    CMemBlock::Free(&owner);
    EXPECT_EQ(CMemBlock::GetPointer(&view), nullptr);

    CMemBlock stray{};
    stray.m_nState = CMemBlock::Locked; // read back from a stream, say
    // The state says Locked but the handle belongs to no live block, so GetPointer has to check
    // the handle and not trust the state alone.
    stray.m_hMemory = 0x7fff0000;
    EXPECT_EQ(CMemBlock::GetPointer(&stray), nullptr);
}

// Capacities after the growth rules, and that the bytes survive the growth.
struct GrowthCase {
    const char* name;
    // Runs on a block fresh from Init: capacity 32768, nothing used, unlocked.
    std::function<void(CMemBlock*)> steps;
    DWORD capacity;
    DWORD used;
    // Expected lock state afterwards: 1 is Allocated and 2 is Locked.
    BYTE state;
};

// Kept at global scope beside GrowthCase, because GoogleTest finds PrintTo through the namespace
// of the type it prints.
void PrintTo(const GrowthCase& c, std::ostream* os) { *os << c.name; }

class CMemBlockGrowth : public testing::TestWithParam<GrowthCase> {};

TEST_P(CMemBlockGrowth, CapacityFollowsItsRule)
{
    Block a;
    GetParam().steps(&a);
    EXPECT_EQ(ByValue(a->m_dwCapacity), ByValue(GetParam().capacity));
    EXPECT_EQ(ByValue(a->m_dwUsedSize), ByValue(GetParam().used));
    EXPECT_EQ(a->m_nState, GetParam().state);
    // The 16 extra bytes must be there after every rule, even after Reset, where the capacity is 0
    // and the memory is 16 bytes.
    EXPECT_EQ(GlobalSize(a->m_hMemory), GetParam().capacity + 16u);
}

namespace {

// Uses Append, whose growth rule differs from that of AppendBytes in Fill: Append grows once the
// new size reaches the capacity, AppendBytes only once it passes it. With 32768 bytes in a new
// block, AppendBytes stays at 32768, while Append has moved on to 65536.
void AppendN(CMemBlock* b, DWORD n)
{
    std::vector<BYTE> bytes = Pattern(n);
    ASSERT_EQ(CMemBlock::Append(b, bytes.data(), n), 1);
}

} // namespace

// Each name becomes part of a test name, so it must be unique and hold only letters, digits and
// underscores. Append adds whole steps to the present capacity: 40000 bytes need two steps of
// 32768, giving 32768 + 65536 = 98304. SetSize and AppendBytes round the new size up to a multiple
// instead, so 65536 stays 65536 and 65537 becomes 98304. A SetSize that grows leaves the block
// Locked; one that fits leaves the state alone.
INSTANTIATE_TEST_SUITE_P(
    Rules, CMemBlockGrowth,
    testing::Values(
        GrowthCase{"AppendBelowCapacity", [](CMemBlock* b) { AppendN(b, 32767); }, 32768, 32767, 1},
        GrowthCase{"AppendReachingCapacity", [](CMemBlock* b) { AppendN(b, 32767); AppendN(b, 1); }, 65536, 32768, 1},
        GrowthCase{"AppendOfSeveralSteps", [](CMemBlock* b) { AppendN(b, 40000); }, 98304, 40000, 1},
        GrowthCase{"SetSizeToExactMultiple", [](CMemBlock* b) { CMemBlock::SetSize(b, 65536); }, 65536, 65536, 2},
        GrowthCase{"SetSizeJustPastMultiple", [](CMemBlock* b) { CMemBlock::SetSize(b, 65537); }, 98304, 65537, 2},
        GrowthCase{"SetSizeWithinCapacity", [](CMemBlock* b) { CMemBlock::SetSize(b, 100); }, 32768, 100, 1},
        GrowthCase{"AppendBytesFillingCapacity", [](CMemBlock* b) { Fill(b, 32768); }, 32768, 32768, 1},
        GrowthCase{"AppendBytesPastCapacity", [](CMemBlock* b) { Fill(b, 32769); }, 65536, 32769, 1},
        GrowthCase{"LockedAppendWhenRoomIsTheItemSize",
                   [](CMemBlock* b) {
                       // 32764 + 4 = 32768 reaches the capacity exactly, and a locked append
                       // already grows at that point.
                       CMemBlock::SetUsedSize(b, 32764);
                       CMemBlock::Lock(b);
                       CMemBlock::AppendDword(b, 7);
                   },
                   65536, 32768, 2},
        GrowthCase{"LockedAppendWithRoomToSpare",
                   [](CMemBlock* b) {
                       // One byte less: 32763 + 4 = 32767 stays below the capacity, so nothing
                       // grows.
                       CMemBlock::SetUsedSize(b, 32763);
                       CMemBlock::Lock(b);
                       CMemBlock::AppendDword(b, 7);
                   },
                   32768, 32767, 2},
        GrowthCase{"FitToSize", [](CMemBlock* b) { Fill(b, 40000); CMemBlock::FitToSize(b); }, 40000, 40000, 1},
        GrowthCase{"Reset", [](CMemBlock* b) { Fill(b, 40000); CMemBlock::Reset(b); }, 0, 0, 1}),
    [](const testing::TestParamInfo<GrowthCase>& info) { return std::string(info.param.name); });

TEST(CMemBlock, ResetLeavesSixteenZeroBytes)
{
    Block a;
    Fill(&a, 40000);
    ASSERT_EQ(CMemBlock::Reset(&a), 1);
    // Reads through the handle directly, because the used size is 0 after Reset and Contents would
    // return nothing.
    const BYTE* p = static_cast<const BYTE*>(GlobalLock(a->m_hMemory));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(std::vector<BYTE>(p, p + 16), std::vector<BYTE>(16, 0));
    GlobalUnlock(a->m_hMemory);
}

TEST(CMemBlock, BytesSurviveGrowthAndLockedAppendsKeepTheirOrder)
{
    Block a;
    std::vector<BYTE> first = Pattern(40000, 3);
    // This append does the growing, to 98304. The two locked appends after it fit in that room, so
    // they test order and lock state, not growth.
    ASSERT_EQ(CMemBlock::Append(&a, first.data(), 40000), 1);
    ASSERT_EQ(CMemBlock::Lock(&a), 1);
    ASSERT_EQ(CMemBlock::AppendPair(&a, 0x11223344, 0x55667788), 1);
    GRAPHIC_VERTEX v{1, 2.5, -3.25};
    ASSERT_EQ(CMemBlock::AppendVertex(&a, v), 1);
    EXPECT_EQ(a->m_nState, CMemBlock::Locked);
    // Fetched only after the appends, since an append that grows the block may move its memory.
    const BYTE* p = CMemBlock::GetPointer(&a);
    EXPECT_EQ(std::memcmp(p, first.data(), 40000), 0);
    DWORD pair[2];
    std::memcpy(pair, p + 40000, 8);
    EXPECT_EQ(pair[0], 0x11223344u);
    EXPECT_EQ(pair[1], 0x55667788u);
    GRAPHIC_VERTEX back;
    // The vertex starts at 40000 + 8 = 40008 and takes 18 bytes, which gives the used size of
    // 40026 checked below.
    std::memcpy(&back, p + 40008, sizeof back);
    EXPECT_EQ(back.wFlags, 1);
    EXPECT_EQ(ByValue(back.x), 2.5);
    EXPECT_EQ(ByValue(back.y), -3.25);
    EXPECT_EQ(ByValue(a->m_dwUsedSize), 40026u);
    CMemBlock::Unlock(&a);
}

TEST(CMemBlock, DeleteRangeCutsOrMovesBytesDown)
{
    struct Row {
        DWORD offset, n, used;
        std::vector<BYTE> expected;
    };
    const std::vector<BYTE> twelve = Pattern(12);
    // Offset 5 with 10 bytes would end at 15, past the 12 used, so the block is cut to 5. Offset 5
    // with 2 bytes moves bytes 7 to 11 down to 5, leaving 10. An offset past the end still returns
    // 1 and changes nothing.
    const Row rows[] = {
        {5, 10, 5, {twelve.begin(), twelve.begin() + 5}},
        {5, 7, 5, {twelve.begin(), twelve.begin() + 5}}, // range reaching the end exactly
        {5, 2, 10, {twelve[0], twelve[1], twelve[2], twelve[3], twelve[4], twelve[7], twelve[8], twelve[9],
                    twelve[10], twelve[11]}},
        {20, 3, 12, twelve}, // offset past the used size
    };
    for (const Row& row : rows) {
        Block a;
        Fill(&a, 12);
        EXPECT_EQ(CMemBlock::DeleteRange(&a, row.offset, row.n), 1);
        EXPECT_EQ(ByValue(a->m_dwUsedSize), ByValue(row.used)) << row.offset << "+" << row.n;
        EXPECT_EQ(Contents(&a), row.expected) << row.offset << "+" << row.n;
        // Deleting never gives memory back; only DeleteRangeAndShrink, tested further down, lowers
        // the capacity.
        EXPECT_EQ(ByValue(a->m_dwCapacity), 32768u);
    }
}

TEST(CMemBlock, CopyFromAndWriteStayInsideTheUsedRanges)
{
    Block source, dest;
    Fill(&source, 10, 1);
    Fill(&dest, 10, 100);
    const std::vector<BYTE> before = Contents(&dest);

    EXPECT_EQ(CMemBlock::CopyFrom(&dest, 8, &source, 0, 3), 0) << "ends past the destination's used size";
    EXPECT_EQ(CMemBlock::CopyFrom(&dest, 0, &source, 8, 3), 0) << "ends past the source's used size";
    // In 32 bits 0xffffffff + 2 wraps to 1, which would pass a plain comparison of the sum with
    // the used size.
    EXPECT_EQ(CMemBlock::CopyFrom(&dest, 0xffffffff, &source, 0, 2), 0) << "offset that wraps";
    BYTE bytes[3] = {9, 9, 9};
    EXPECT_EQ(CMemBlock::Write(&dest, 8, bytes, 3), 0);
    // One comparison covers the four refused calls: none of them may copy even the part that would
    // have fitted.
    EXPECT_EQ(Contents(&dest), before);

    // Ends exactly at the used size, 7 + 3 = 10, which is still allowed. Source bytes 2 to 4 land
    // on 7 to 9.
    EXPECT_EQ(CMemBlock::CopyFrom(&dest, 7, &source, 2, 3), 1);
    EXPECT_EQ(CMemBlock::Write(&dest, 0, bytes, 2), 1);
    std::vector<BYTE> expected = before;
    const std::vector<BYTE> src = Contents(&source);
    expected[0] = expected[1] = 9;
    std::copy(src.begin() + 2, src.begin() + 5, expected.begin() + 7);
    EXPECT_EQ(Contents(&dest), expected);
    EXPECT_EQ(ByValue(dest->m_dwUsedSize), 10u);
    EXPECT_EQ(dest->m_nState, CMemBlock::Allocated);

    // Missing blocks and an empty source copy nothing and succeed.
    CMemBlock empty{};
    EXPECT_EQ(CMemBlock::CopyFrom(nullptr, 0, &source, 0, 1), 1);
    EXPECT_EQ(CMemBlock::CopyFrom(&dest, 0, &empty, 0, 1), 1);
    EXPECT_EQ(CMemBlock::Write(nullptr, 0, bytes, 1), 1);
    EXPECT_EQ(CMemBlock::Write(&dest, 0, nullptr, 1), 1);
    EXPECT_EQ(Contents(&dest), expected);
}

TEST(CMemBlock, OperationsOnALockedBlockLeaveItLocked)
{
    Block a;
    Fill(&a, 10);
    ASSERT_EQ(CMemBlock::Lock(&a), 1);
    BYTE byte = 5;
    EXPECT_EQ(CMemBlock::Write(&a, 0, &byte, 1), 1);
    EXPECT_EQ(CMemBlock::DeleteRange(&a, 1, 2), 1);
    EXPECT_EQ(a->m_nState, CMemBlock::Locked);
    EXPECT_EQ(CMemBlock::GetPointer(&a)[0], 5);
    CMemBlock::Unlock(&a);
    // A lock count of 0 after a single Unlock shows that Write and DeleteRange left no lock of
    // their own behind.
    EXPECT_EQ(GlobalFlags(a->m_hMemory) & GMEM_LOCKCOUNT, 0u);
}

TEST(CMemBlock, AppendBlockAddsTheSourceBytes)
{
    Block dest, source;
    Fill(&dest, 4, 1);
    CMemBlock empty{};
    EXPECT_EQ(CMemBlock::AppendBlock(&dest, &empty), 1);
    EXPECT_EQ(ByValue(dest->m_dwUsedSize), 4u);

    Fill(&source, 40000, 50);
    ASSERT_EQ(CMemBlock::AppendBlock(&dest, &source), 1);
    std::vector<BYTE> expected = Pattern(4, 1);
    std::vector<BYTE> tail = Pattern(40000, 50);
    expected.insert(expected.end(), tail.begin(), tail.end());
    EXPECT_EQ(Contents(&dest), expected);
    // 40004 bytes round up to 65536, so AppendBlock grows like AppendBytes; the step rule of
    // Append would have given 98304.
    EXPECT_EQ(ByValue(dest->m_dwCapacity), 65536u);
    EXPECT_EQ(dest->m_nState, CMemBlock::Allocated);
    EXPECT_EQ(source->m_nState, CMemBlock::Allocated);

    // A source that claims memory it does not have (a descriptor read back
    // from a file) cannot be pinned: nothing is appended and the destination
    // keeps its size and lock state.
    CMemBlock stale{};
    stale.m_nState = CMemBlock::Allocated;
    stale.m_hMemory = 0x7fff0000;
    stale.m_dwUsedSize = 10;
    EXPECT_EQ(CMemBlock::AppendBlock(&dest, &stale), 0);
    EXPECT_EQ(ByValue(dest->m_dwUsedSize), 40004u);
    EXPECT_EQ(dest->m_nState, CMemBlock::Allocated);

    // A block appended to itself doubles.
    ASSERT_EQ(CMemBlock::AppendBlock(&source, &source), 1);
    std::vector<BYTE> doubled = tail;
    doubled.insert(doubled.end(), tail.begin(), tail.end());
    EXPECT_EQ(Contents(&source), doubled);
}

TEST(CMemBlock, InsertGapOpensRoomAndFitsTheMemory)
{
    Block a;
    Fill(&a, 6);
    const std::vector<BYTE> six = Pattern(6);
    ASSERT_EQ(CMemBlock::InsertGap(&a, 2, 3), 1);
    EXPECT_EQ(ByValue(a->m_dwUsedSize), 9u);
    EXPECT_EQ(ByValue(a->m_dwCapacity), 9u);
    // Bytes 2 to 4 are the gap. Their values are not checked, so a caller has to fill them; the
    // old bytes 2 to 5 now start at 5.
    std::vector<BYTE> now = Contents(&a);
    EXPECT_EQ(now[0], six[0]);
    EXPECT_EQ(now[1], six[1]);
    EXPECT_EQ(std::vector<BYTE>(now.begin() + 5, now.end()), std::vector<BYTE>(six.begin() + 2, six.end()));
    EXPECT_EQ(CMemBlock::InsertGap(&a, 10, 1), 0) << "offset past the used size";
    EXPECT_EQ(ByValue(a->m_dwUsedSize), 9u);

    ASSERT_EQ(CMemBlock::DeleteRangeAndShrink(&a, 2, 3), 1);
    EXPECT_EQ(Contents(&a), six);
    EXPECT_EQ(ByValue(a->m_dwCapacity), 6u);
}

TEST(CMemBlock, AppendToAFreedBlockIsAFailure)
{
    CMemBlock b{};
    CMemBlock::Init(&b);
    CMemBlock::Free(&b);
    BYTE byte = 1;
    // Free leaves the capacity field at 32768, so one byte seems to fit. Append has to notice that
    // there is no memory instead of going by the capacity.
    EXPECT_EQ(CMemBlock::Append(&b, &byte, 1), 0);
    EXPECT_EQ(ByValue(b.m_dwUsedSize), 0u);
    EXPECT_EQ(b.m_nState, CMemBlock::Empty);
}

// Every growing operation, made to fail at its allocation: the exception is
// raised (or 0 returned where the operation catches it) and the block keeps
// its memory, capacity, used size, bytes and lock state.
struct FailureCase {
    const char* name;
    // Bytes put in before the failure. Together with what the operation adds they must reach or
    // pass 32768, or no allocation happens and nothing fails.
    DWORD filled;
    bool locked;
    std::function<void(CMemBlock*)> operation;
    // True where CMemoryException must reach the caller, false where the operation catches it and
    // returns 0.
    bool raises;
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }

class CMemBlockFailure : public testing::TestWithParam<FailureCase> {};

TEST_P(CMemBlockFailure, LeavesTheBlockAsItWas)
{
    Block a;
    Fill(&a, GetParam().filled);
    if (GetParam().locked)
        CMemBlock::Lock(&a);
    // Taken after the lock, so the comparison at the end covers the lock state too.
    const CMemBlock before = a.b;
    const std::vector<BYTE> bytes = Contents(&a);
    const std::size_t blocks = GlobalBlockCount();

    // Armed only now, so that setting up the block is not what fails.
    SetGlobalMemoryFailures(1);
    if (GetParam().raises)
        EXPECT_THROW(GetParam().operation(&a), CMemoryException);
    else
        EXPECT_NO_THROW(GetParam().operation(&a));
    SetGlobalMemoryFailures(0);

    // Comparing whole descriptors includes the handle: a failed growth must not swap the memory
    // for another block, even one with equal bytes.
    EXPECT_EQ(std::memcmp(&before, &a.b, sizeof before), 0);
    EXPECT_EQ(GlobalSize(a->m_hMemory), 32768u + 16u);
    EXPECT_EQ(Contents(&a), bytes);
    // Catches a block that was allocated along the way and then left behind.
    EXPECT_EQ(GlobalBlockCount(), blocks);
}

namespace {

const std::vector<BYTE> kBig = Pattern(70000);

} // namespace

// The locked rows sit right at the limit: 32764 + 4 and 32750 + 18 both make 32768, which is where
// a locked append grows.
INSTANTIATE_TEST_SUITE_P(
    Injected, CMemBlockFailure,
    testing::Values(
        FailureCase{"SetSize", 1000, false, [](CMemBlock* b) { CMemBlock::SetSize(b, 65537); }, true},
        FailureCase{"SetSizeLocked", 1000, true, [](CMemBlock* b) { CMemBlock::SetSize(b, 65537); }, true},
        FailureCase{"Append", 1000, false, [](CMemBlock* b) { CMemBlock::Append(b, kBig.data(), 40000); }, true},
        FailureCase{"AppendDwordLocked", 32764, true, [](CMemBlock* b) { CMemBlock::AppendDword(b, 1); }, true},
        FailureCase{"AppendVertexLocked", 32750, true,
                    [](CMemBlock* b) { CMemBlock::AppendVertex(b, GRAPHIC_VERTEX{1, 0.0, 0.0}); }, true},
        FailureCase{"AppendBytes", 1000, false,
                    [](CMemBlock* b) { EXPECT_EQ(CMemBlock::AppendBytes(b, kBig.data(), 70000), 0); }, false},
        FailureCase{"AppendBlock", 1000, false,
                    [](CMemBlock* b) {
                        CMemBlock source{};
                        // The harness has already armed the failure, so it is switched off while
                        // the source is built and armed again for the one call under test. The
                        // source is freed before the harness counts the global blocks.
                        SetGlobalMemoryFailures(0);
                        CMemBlock::Init(&source);
                        CMemBlock::AppendBytes(&source, kBig.data(), 70000);
                        SetGlobalMemoryFailures(1);
                        EXPECT_EQ(CMemBlock::AppendBlock(b, &source), 0);
                        SetGlobalMemoryFailures(0);
                        CMemBlock::Free(&source);
                    },
                    false}),
    [](const testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST(CMemBlock, FailedInitAndFitToSizeKeepWhatTheBlockHad)
{
    CMemBlock b{};
    SetGlobalMemoryFailures(1);
    EXPECT_THROW(CMemBlock::Init(&b), CMemoryException);
    SetGlobalMemoryFailures(0);
    EXPECT_EQ(b.m_nState, CMemBlock::Empty);
    EXPECT_EQ(ByValue(b.m_hMemory), 0u);

    Block a;
    Fill(&a, 100);
    // One failure for each of the two calls below: FitToSize lets the exception out, InsertGap
    // catches it and returns 0.
    SetGlobalMemoryFailures(2);
    EXPECT_THROW(CMemBlock::FitToSize(&a), CMemoryException);
    EXPECT_EQ(CMemBlock::InsertGap(&a, 0, 4), 0);
    SetGlobalMemoryFailures(0);
    EXPECT_EQ(ByValue(a->m_dwCapacity), 32768u);
    EXPECT_EQ(ByValue(a->m_dwUsedSize), 100u);
    EXPECT_EQ(a->m_nState, CMemBlock::Allocated);
    EXPECT_EQ(Contents(&a), Pattern(100));
}

TEST(CMemBlock, SizesThatWouldPassFourGigabytesAreRefused)
{
    Block a;
    Fill(&a, 16);
    // Adding the 16 extra bytes to 0xfffffff8 would wrap to 8 in 32 bits and ask for a tiny block.
    EXPECT_THROW(CMemBlock::SetSize(&a, 0xfffffff8u), CMemoryException);
    // 16 + 0xfffffff8 wraps to 8 as well. The refusal has to come before any copying, since kBig
    // holds only 70000 bytes.
    EXPECT_EQ(CMemBlock::AppendBytes(&a, kBig.data(), 0xfffffff8u), 0);
    EXPECT_EQ(ByValue(a->m_dwUsedSize), 16u);
    EXPECT_EQ(ByValue(a->m_dwCapacity), 32768u);
}
