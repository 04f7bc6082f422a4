/*
 * Runs the outline generators, the vertex thinning and the frame mapping on small inputs whose
 * results can be worked out by hand. Most generator calls go through one helper, which supplies a
 * locked block, checks the returned count and copies the vertices out, so the tests compare plain
 * vectors. Failures are provoked with a block that holds no memory and with a forced allocation
 * failure, which has to be switched off again.
 */
#include "engine/geometry/shapes.h"

#include "engine/blocks/CMemBlock.h"

#include "platform/base/CException.h"
#include "platform/base/globalmem.h"
#include "tests/support/ByValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Runs a generator on a fresh locked block and returns what it appended.
template <class Generate>
std::vector<GRAPHIC_VERTEX> Generated(Generate generate, int expectedResult)
{
    CMemBlock block{};
    CMemBlock::Init(&block);
    CMemBlock::Lock(&block);
    EXPECT_EQ(generate(&block), expectedResult);
    const auto* v = CMemBlock::GetPointerAs<GRAPHIC_VERTEX>(&block);
    // The used size is in bytes: a rectangle's 90 bytes at 18 per vertex give 5. The copy has to
    // be made before Free gives the memory back.
    std::vector<GRAPHIC_VERTEX> out(v, v + block.m_dwUsedSize / sizeof(GRAPHIC_VERTEX));
    CMemBlock::Free(&block);
    return out;
}

// Flag 1 starts a part, so a second 1 would split the outline. The ASSERT leaves just this helper;
// the calling test runs on.
void ExpectOnePart(const std::vector<GRAPHIC_VERTEX>& v)
{
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v[0].wFlags, 1);
    for (std::size_t i = 1; i < v.size(); ++i)
        EXPECT_EQ(v[i].wFlags, 0) << i;
}

} // namespace

TEST(Shapes, RectangleOutlineKeepsTheCornerOrder)
{
    const auto v = Generated([](CMemBlock* b) { return RectToPolyline(b, 0, 0, 10, 5); }, 5);
    ASSERT_EQ(v.size(), 5u);
    const double expected[5][2] = {{0, 0}, {10, 0}, {10, 5}, {0, 5}, {0, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(ByValue(v[i].x), expected[i][0]) << i;
        EXPECT_EQ(ByValue(v[i].y), expected[i][1]) << i;
    }
    ExpectOnePart(v);
}

TEST(Shapes, EllipseOutlineHas65VerticesStartingAtTheRightEnd)
{
    const auto v = Generated([](CMemBlock* b) { return EllipseToPolyline(b, 0, 0, 4, 2); }, 65);
    ASSERT_EQ(v.size(), 65u);
    ExpectOnePart(v);
    // The box gives centre (2, 1) and radii 2 and 1, so angle 0 is (4, 1) and vertex 16, a quarter
    // turn on, is (2, 2).
    EXPECT_EQ(ByValue(v[0].x), 4.0);
    EXPECT_EQ(ByValue(v[0].y), 1.0);
    EXPECT_NEAR(v[16].x, 2.0, 1e-9);
    EXPECT_NEAR(v[16].y, 2.0, 1e-9);
    EXPECT_GT(ByValue(v[1].y), 1.0) << "runs towards increasing y";
    // Sixty-four rounded steps overshoot the full circle by about 2e-11, so exact equality needs
    // the end to repeat vertex 0.
    EXPECT_EQ(ByValue(v[64].x), ByValue(v[0].x));
    EXPECT_EQ(ByValue(v[64].y), ByValue(v[0].y));
    // The step is pi/32 to 12 decimals, not pi/32 itself.
    EXPECT_EQ(ByValue(v[5].x), 2.0 + 2.0 * std::cos(5 * 0.098174770425));

    const auto flat = Generated([](CMemBlock* b) { return EllipseToPolyline(b, 3, 0, 3, 8); }, 65);
    for (const GRAPHIC_VERTEX& p : flat)
        EXPECT_EQ(ByValue(p.x), 3.0) << "a box of zero width stays on one vertical line";
}

TEST(Shapes, RotatedEllipseAndArc)
{
    const auto turned = Generated([](CMemBlock* b) { return EllipseRotatedToPolyline(b, 10, 20, 4, 2, 90); }, 65);
    ASSERT_EQ(turned.size(), 65u);
    EXPECT_NEAR(turned[0].x, 10.0, 1e-9);
    EXPECT_NEAR(turned[0].y, 16.0, 1e-9) << "the major axis turned by 90 degrees";
    EXPECT_EQ(ByValue(turned[64].x), ByValue(turned[0].x));

    // The vertices run from the 90 degree end, (10, 20 - 2), to the 0 degree end, (10 + 4, 20).
    const auto arc = Generated([](CMemBlock* b) { return ArcToPolyline(b, 10, 20, 4, 2, 0, 0, 90); }, 65);
    ASSERT_EQ(arc.size(), 65u);
    ExpectOnePart(arc);
    EXPECT_NEAR(arc[0].x, 10.0, 1e-9);
    EXPECT_NEAR(arc[0].y, 18.0, 1e-9);
    EXPECT_NEAR(arc[64].x, 14.0, 1e-9);
    EXPECT_NEAR(arc[64].y, 20.0, 1e-9);
}

TEST(Shapes, GeneratorOnAnEmptyBlockReportsFailure)
{
    CMemBlock empty{};
    empty.m_dwCapacity = 1000; // a freed block keeps its capacity field
    EXPECT_EQ(RectToPolyline(&empty, 0, 0, 1, 1), -1);
    EXPECT_EQ(EllipseToPolyline(&empty, 0, 0, 1, 1), -1);

    CMemBlock full{};
    CMemBlock::Init(&full);
    // Twenty bytes remain below 32768: the first 18-byte vertex fits, the second makes the block
    // grow and meets the forced failure.
    CMemBlock::SetUsedSize(&full, 32768 - 20);
    CMemBlock::Lock(&full);
    SetGlobalMemoryFailures(1);
    EXPECT_THROW(RectToPolyline(&full, 0, 0, 1, 1), CMemoryException);
    SetGlobalMemoryFailures(0);
    EXPECT_EQ(ByValue(full.m_dwUsedSize), 32768u - 20 + 18) << "the vertex appended before the failure stays";
    CMemBlock::Free(&full);
}

TEST(Generalisation, RemovableVertices)
{
    // c lies 0.5 off the line from a to b, and a distance equal to the tolerance still counts as
    // removable.
    const GRAPHIC_VERTEX a{1, 0, 0}, b{0, 10, 0}, c{0, 5, 0.5};
    EXPECT_TRUE(IsVertexRemovable(a, b, c, 0.5));
    EXPECT_FALSE(IsVertexRemovable(a, b, c, 0.4));
    EXPECT_FALSE(IsVertexRemovable(a, GRAPHIC_VERTEX{0, 0.05, 0}, GRAPHIC_VERTEX{0, 0.02, 0}, 1e9))
        << "ends closer than 0.1";
}

TEST(Generalisation, PassesHalveCollinearRuns)
{
    // The first pass leaves x = 0, 2, 4 and the second 0, 4.
    std::vector<GRAPHIC_VERTEX> v = {{1, 0, 0}, {0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, 4, 0}};
    int count = 5;
    GeneralizePolyline(v.data(), count, 0.0);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(ByValue(v[0].x), 0.0);
    EXPECT_EQ(ByValue(v[1].x), 4.0);

    // An even count keeps its last vertex; a vertex that starts a part stays.
    std::vector<GRAPHIC_VERTEX> w = {{1, 0, 0}, {0, 1, 0}, {1, 2, 0}, {0, 3, 0}, {0, 4, 0}, {0, 9, 9}};
    count = 6;
    GeneralizePolyline(w.data(), count, 0.0);
    ASSERT_EQ(count, 5);
    // x = 1 stays although it lies between 0 and 2, because 2 starts the next part; x = 3 goes.
    EXPECT_EQ(ByValue(w[1].x), 1.0);
    EXPECT_EQ(ByValue(w[2].x), 2.0);
    EXPECT_EQ(w[3].x, 4.0);
    EXPECT_EQ(ByValue(w[4].x), 9.0);
}

TEST(Frames, MappingBetweenAxisParallelFrames)
{
    // x maps to 100 + 5/10 * 100 = 150 and y to 200 - 2/10 * 100 = 180.
    double sx[3] = {0, 10, 0}, sy[3] = {0, 10, 0}, tx[3] = {100, 200, 0}, ty[3] = {200, 100, 0};
    double x = 5, y = 2;
    ASSERT_EQ(MapPointBetweenFrames(x, y, sx, sy, tx, ty), 0);
    EXPECT_DOUBLE_EQ(x, 150.0);
    EXPECT_DOUBLE_EQ(y, 180.0);

    // A source frame of zero width has no scale, so the call fails and leaves the point untouched.
    double zx[3] = {3, 3, 0};
    x = 5, y = 2;
    EXPECT_EQ(MapPointBetweenFrames(x, y, zx, sy, tx, ty), -1);
    EXPECT_EQ(x, 5.0);
    EXPECT_EQ(y, 2.0);
}
