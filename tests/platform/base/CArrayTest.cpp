/*
 * Checks the array template and its named classes: how capacity grows, how elements move on insert
 * and remove, and what survives a failed allocation. The growth test feeds a table of SetSize
 * calls to a single array per case, so a step's expected capacity depends on the steps before it.
 * The other tests use number, string and record elements, because strings need proper construction
 * and copying where plain numbers would hide a mistake.
 */
#include "platform/base/CArray.h"

#include "platform/base/CByteArray.h"
#include "platform/base/CDWordArray.h"
#include "platform/base/CPtrArray.h"
#include "platform/base/CStringArray.h"
#include "tests/support/ByValue.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

// Shows the capacity that the framework keeps to itself.
class ProbedArray : public CDWordArray {
public:
    // m_nMaxSize counts elements that fit the block, which can exceed GetSize.
    int Capacity() const { return m_nMaxSize; }
};

struct GrowthStep {
    const char* what;
    int newSize;
    // A growBy of -1 leaves the array's step as it was; other values replace it.
    int growBy;
    int size;
    int capacity;
};

struct GrowthCase {
    const char* name;
    std::vector<GrowthStep> steps;
};

void PrintTo(const GrowthCase& c, std::ostream* os) { *os << c.name; }

class ArrayGrowth : public testing::TestWithParam<GrowthCase> {};

TEST_P(ArrayGrowth, CapacityFollowsTheFrameworkSteps)
{
    ProbedArray a;
    // The array is carried from row to row, so rows cannot be reordered or dropped without working
    // out the later capacities again.
    for (const GrowthStep& step : GetParam().steps) {
        a.SetSize(step.newSize, step.growBy);
        EXPECT_EQ(a.GetSize(), step.size) << step.what;
        EXPECT_EQ(a.Capacity(), step.capacity) << step.what;
    }
}

// With no given step, growth is an eighth of the size held between 4 and 1024. From 40 elements it
// is 5, so 41 gives capacity 45; from 16000 it would be 2000 but is capped, giving 17024. If the
// request exceeds capacity plus step, as 40 does over 9 + 4, the block takes exactly the requested
// size.
INSTANTIATE_TEST_SUITE_P(
    CArray, ArrayGrowth,
    testing::Values(
        GrowthCase{"DefaultStep", {
            {"first block is exact", 1, -1, 1, 1},
            {"default step is at least 4", 2, -1, 2, 5},
            {"within the block", 5, -1, 5, 5},
            {"step of size/8 below 4 is 4", 6, -1, 6, 9},
            {"a jump beyond capacity + step takes the new size", 40, -1, 40, 40},
            {"size/8 = 5", 41, -1, 41, 45},
            {"shrinking keeps the block", 3, -1, 3, 45},
            {"size 0 frees the block", 0, -1, 0, 0},
        }},
        GrowthCase{"GivenStep", {
            {"given step, exact first block", 10, 3, 10, 10},
            {"given step", 11, -1, 11, 13},
            {"step kept by -1", 14, -1, 14, 16},
            {"larger than capacity + step", 30, -1, 30, 30},
        }},
        GrowthCase{"LargeArray", {
            {"large array", 16000, -1, 16000, 16000},
            {"step capped at 1024", 16001, -1, 16001, 17024},
        }}),
    [](const testing::TestParamInfo<GrowthCase>& info) { return std::string(info.param.name); });

TEST(CArray, AddSetAtGrowAndInsertBeyondTheEndZeroFillTheGap)
{
    CDWordArray a;
    EXPECT_EQ(a.GetData(), nullptr);
    EXPECT_EQ(a.Add(7), 0);
    EXPECT_EQ(a.Add(8), 1);
    // The size goes from 2 to 5, so indexes 2 and 3 are new slots that nobody assigned.
    a.SetAtGrow(4, 9);
    ASSERT_EQ(a.GetSize(), 5);
    EXPECT_EQ(a[2], 0u);
    EXPECT_EQ(a[3], 0u);
    EXPECT_EQ(a[4], 9u);

    a.InsertAt(7, 5, 2); // beyond the end: the copies end at 7 + 2
    ASSERT_EQ(a.GetSize(), 9);
    EXPECT_EQ(a[5], 0u);
    EXPECT_EQ(a[6], 0u);
    EXPECT_EQ(a[7], 5u);
    EXPECT_EQ(a[8], 5u);
    EXPECT_EQ(a.GetUpperBound(), 8);
}

TEST(CArray, InsertAndRemoveShiftTheTail)
{
    CDWordArray a;
    for (DWORD v : {10u, 20u, 30u, 40u})
        a.Add(v);
    a.InsertAt(1, 15, 2);
    EXPECT_EQ(std::vector<DWORD>(a.GetData(), a.GetData() + a.GetSize()),
              (std::vector<DWORD>{10, 15, 15, 20, 30, 40}));
    // Removes indexes 2 to 4, the values 15, 20 and 30, and 40 moves down to index 2.
    a.RemoveAt(2, 3);
    EXPECT_EQ(std::vector<DWORD>(a.GetData(), a.GetData() + a.GetSize()), (std::vector<DWORD>{10, 15, 40}));

    CDWordArray b;
    b.Add(1);
    b.Add(2);
    a.InsertAt(1, &b);
    EXPECT_EQ(std::vector<DWORD>(a.GetData(), a.GetData() + a.GetSize()), (std::vector<DWORD>{10, 1, 2, 15, 40}));
    // Append returns the index of the first element added, which is the old size 5, not the new
    // size 7.
    EXPECT_EQ(a.Append(b), 5);
    EXPECT_EQ(a.GetSize(), 7);
    a.RemoveAt(6);
    EXPECT_EQ(a[5], 1u);

    a.Copy(b);
    EXPECT_EQ(a.GetSize(), 2);
    EXPECT_EQ(a[1], 2u);
}

TEST(CArray, AnElementOfTheArrayCanBeAddedWhileItGrows)
{
    CStringArray a;
    a.Add("first");
    // Each Add that reallocates must copy the argument before the old block goes.
    for (int i = 0; i < 40; ++i)
        a.Add(a[0]);
    // The argument refers to the last element, which this call itself moves. One first element, 40
    // adds and 30 copies make the 71 checked below.
    a.InsertAt(0, a[a.GetUpperBound()], 30);
    ASSERT_EQ(a.GetSize(), 71);
    for (const CString& s : a)
        EXPECT_STREQ(s, "first");
}

TEST(CArray, StringsSurviveGrowthShiftsAndRemoval)
{
    CStringArray a;
    for (int i = 0; i < 20; ++i) {
        CString s;
        s.Format("table %d", i);
        a.Add(s);
    }
    a.InsertAt(3, CString("inserted"));
    // Dropping two from the front moves the inserted string from index 3 to 1 and leaves 20 + 1 -
    // 2 = 19 elements.
    a.RemoveAt(0, 2);
    ASSERT_EQ(a.GetSize(), 19);
    EXPECT_STREQ(a[0], "table 2");
    EXPECT_STREQ(a[1], "inserted");
    EXPECT_STREQ(a[18], "table 19");
    a.SetSize(25);
    EXPECT_TRUE(a[24].IsEmpty());
    // Trimming the spare capacity may move the strings to another block, so their text is checked
    // again afterwards.
    a.FreeExtra();
    EXPECT_STREQ(a[2], "table 3");
    a.RemoveAll();
    EXPECT_EQ(a.GetData(), nullptr);
}

TEST(CArray, RecordsStartZeroed)
{
#pragma pack(push, 1)
    // One-byte packing puts node at offset 1 and x at offset 5. The test macros take operands by
    // reference, and a LONG or double reference there would be misaligned, hence ByValue below.
    struct RECORD {
        BYTE kind;
        LONG node;
        double x;
    };
#pragma pack(pop)
    CArray<RECORD, RECORD&> a;
    a.SetSize(3);
    for (const RECORD& r : a) {
        EXPECT_EQ(r.kind, 0);
        EXPECT_EQ(ByValue(r.node), 0);
        EXPECT_EQ(ByValue(r.x), 0.0);
    }
}

TEST(CArray, ABlockThatCannotBeHadThrowsAndLeavesTheArrayAsItWas)
{
    struct MEGABYTE {
        char bytes[1 << 20];
    };
    CArray<MEGABYTE, const MEGABYTE&> a;
    a.SetSize(2);
    a[1].bytes[7] = 'k';
    // Keeping the address shows that a failed SetSize leaves the same block in place, not an equal
    // copy. The mark in the second element shows its contents were not touched.
    const MEGABYTE* data = a.GetData();
    EXPECT_THROW(a.SetSize(0x7FFFFFFF), CMemoryException) << "2^51 bytes are more than any machine gives";
    EXPECT_EQ(a.GetSize(), 2);
    EXPECT_EQ(a.GetData(), data);
    EXPECT_EQ(a[1].bytes[7], 'k');
}

TEST(CArray, NamedArraysKnowTheirClass)
{
    CDWordArray d;
    CByteArray b;
    CPtrArray p;
    CStringArray s;
    EXPECT_TRUE(d.IsKindOf(RUNTIME_CLASS(CDWordArray)));
    EXPECT_FALSE(d.IsKindOf(RUNTIME_CLASS(CByteArray)));
    EXPECT_TRUE(b.IsKindOf(RUNTIME_CLASS(CObject)));
    // The class name is compared as text, so it must match the C++ name exactly.
    EXPECT_STREQ(p.GetRuntimeClass()->m_lpszClassName, "CPtrArray");
    EXPECT_STREQ(s.GetRuntimeClass()->m_lpszClassName, "CStringArray");
    int x = 0;
    p.Add(&x);
    EXPECT_EQ(p[0], &x);
}

} // namespace
