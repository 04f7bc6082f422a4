/*
 * Checks the geometry routines on doubles: tolerant comparison, segments, angles, rounding, vertex
 * lists, convex hull and small numeric helpers. Vertices are given as a flag followed by x and y,
 * where the flag 1 starts a new part of a list. Many routines return results through reference
 * parameters, so the tests preset these to odd values to see whether a failed call leaves them
 * alone. Results are mostly compared exactly, with inputs chosen so that the arithmetic allows it.
 */
#include "engine/geometry/geometry.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <vector>

namespace {

std::vector<GRAPHIC_VERTEX> Vertices(std::initializer_list<GRAPHIC_VERTEX> list)
{
    return std::vector<GRAPHIC_VERTEX>(list);
}

} // namespace

// The tolerance grows with the values. Near 1e20 neighbouring doubles are 16384 apart, so adding
// 1e4 moves to the next one, a relative step of about 1.6e-16, below DBL_EPSILON. Against zero no
// such scale exists, so even 1e-300 differs. Each pair is tried both ways round, since a tolerance
// taken from one operand alone could depend on the order.
TEST(Tolerance, EqualityIsRelativeSymmetricAndZeroEqualsOnlyZero)
{
    struct Row {
        double a, b;
        BOOL equal;
    } rows[] = {
        {1e20, 1e20 + 1e4, TRUE},
        {0.0, 1e-300, FALSE},
        {0.0, 0.0, TRUE},
        {0.0, -0.0, TRUE},
        {1.0, 1.0 + DBL_EPSILON, TRUE},
        {1.0, 1.0 + 2 * DBL_EPSILON, FALSE},
        {-5.0, 5.0, FALSE},
        {123456.789, 123456.789 * (1 + 1e-17), TRUE},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(DoublesEqual(row.a, row.b), row.equal) << row.a << " vs " << row.b;
        EXPECT_EQ(DoublesEqual(row.b, row.a), row.equal) << row.b << " vs " << row.a;
    }
    EXPECT_TRUE(CDoublePoint(1e20, 3).IsEqual(CDoublePoint(1e20 + 1e4, 3)));
    EXPECT_FALSE(VerticesEqual(GRAPHIC_VERTEX{0, 0.0, 1.0}, GRAPHIC_VERTEX{0, 1e-300, 1.0}));
    EXPECT_TRUE(VerticesEqual(GRAPHIC_VERTEX{1, 2.0, 3.0}, GRAPHIC_VERTEX{0, 2.0, 3.0})) << "flags are not compared";
}

TEST(Segments, PointOnSegmentAndPerpendicularFoot)
{
    EXPECT_TRUE(IsPointOnSegment(0, 0, 0, 0, 1, 0));
    EXPECT_TRUE(IsPointOnSegment(1, 0, 0, 0, 1, 0));
    EXPECT_TRUE(IsPointOnSegment(0.5, 0, 0, 0, 1, 0));
    EXPECT_FALSE(IsPointOnSegment(0.5, 1e-3, 0, 0, 1, 0));
    EXPECT_FALSE(IsPointOnSegment(1.5, 0, 0, 0, 1, 0)) << "on the line beyond an end";

    double fx = -1, fy = -1;
    ASSERT_TRUE(PerpendicularFoot(0, 0, 10, 0, 1, 5, fx, fy));
    EXPECT_EQ(fx, 1.0);
    EXPECT_EQ(fy, 0.0);
    // The foot is sought on the endless line, so x = 15 is accepted though the segment ends at 10.
    // A caller that needs a point on the segment must check that itself.
    ASSERT_TRUE(PerpendicularFoot(0, 0, 10, 0, 15, 5, fx, fy));
    EXPECT_EQ(fx, 15.0);
    EXPECT_EQ(fy, 0.0);
    fx = fy = 42;
    EXPECT_FALSE(PerpendicularFoot(3, 3, 3, 3, 1, 1, fx, fy));
    EXPECT_EQ(fx, 42.0);
    EXPECT_EQ(fy, 42.0);
    // The determinant is the squared length: 1e-8 gives 1e-16, below DBL_EPSILON of about 2.2e-16,
    // while 2e-8 gives 4e-16 and passes.
    EXPECT_FALSE(PerpendicularFoot(0, 0, 1e-8, 0, 1, 1, fx, fy)) << "determinant below DBL_EPSILON";
    EXPECT_TRUE(PerpendicularFoot(0, 0, 2e-8, 0, 1, 1, fx, fy));
}

// Within a quadrant the value is 90 times one leg over the sum of both, not a true angle: (2, 1)
// gives 90 * 1 / 3 = 30, where the real angle is about 26.6. It agrees with degrees at multiples
// of 45 and keeps the order of directions, so it serves for comparing them but not for measuring.
// A zero vector gives 0.
TEST(PseudoAngle, OctantsAndTheNonLinearValuesBetween)
{
    struct Row {
        double dx, dy, angle;
    } rows[] = {
        {1, 0, 0},   {1, 1, 45},   {0, 1, 90},  {-1, 1, 135}, {-1, 0, 180}, {-1, -1, 225},
        {0, -1, 270}, {1, -1, 315}, {2, 1, 30}, {0, 0, 0},    {-2, -1, 210}, {1, -2, 300},
    };
    for (const Row& row : rows)
        EXPECT_EQ(PseudoAngle(5, 7, 5 + row.dx, 7 + row.dy), row.angle) << row.dx << "," << row.dy;
    EXPECT_EQ(PseudoAngleOfPoints(CDoublePoint(0, 0), CDoublePoint(0, -3)), 270.0);
}

// Adding 0.5 and taking the floor would turn -0.5 into 0 and -2.5 into -2, so the negative rows
// guard the symmetry. Values beyond the int range stop at its ends instead of overflowing.
TEST(Rounding, HalfAwayFromZero)
{
    struct Row {
        double value;
        int rounded;
    } rows[] = {{0.0, 0},      {0.5, 1},         {-0.5, -1},         {0.49, 0},
                {2.5, 3},      {-2.5, -3},       {2.4999, 2},        {-7.0, -7},
                {1e12, INT_MAX}, {-1e12, INT_MIN}, {2147483647.4, INT_MAX}, {-2147483648.4, INT_MIN}};
    for (const Row& row : rows)
        EXPECT_EQ(RoundHalfAwayFromZero(row.value), row.rounded) << row.value;
}

// Code 1 is a crossing inside both segments. In two-digit codes the tens name the end of A and the
// units the end of B, 1 for start and 2 for end, so 21 means that A's end meets B's start.
TEST(Segments, IntersectionCodes)
{
    struct Row {
        const char* name;
        GRAPHIC_VERTEX a1, a2, b1, b2;
        int code;
        double x, y;
    } rows[] = {
        {"crossing", {0, 0, 0}, {0, 2, 2}, {0, 0, 2}, {0, 2, 0}, 1, 1, 1},
        {"end of A meets start of B", {0, 0, 0}, {0, 1, 0}, {0, 1, 0}, {0, 1, 1}, 21, 1, 0},
        {"starts meet", {0, 3, 3}, {0, 5, 0}, {0, 3, 3}, {0, 0, 9}, 11, 3, 3},
        {"start of A meets end of B", {0, 3, 3}, {0, 5, 0}, {0, 0, 9}, {0, 3, 3}, 12, 3, 3},
        {"ends meet", {0, 5, 0}, {0, 3, 3}, {0, 0, 9}, {0, 3, 3}, 22, 3, 3},
        {"lines cross outside the segments", {0, 0, 0}, {0, 1, 1}, {0, 0, 4}, {0, 1, 3}, 0, 2, 2},
    };
    for (const Row& row : rows) {
        double x = -99, y = -99;
        EXPECT_EQ(IntersectSegments(x, y, row.a1, row.a2, row.b1, row.b2), row.code) << row.name;
        EXPECT_EQ(x, row.x) << row.name;
        EXPECT_EQ(y, row.y) << row.name;
    }
    double x = -99, y = -99;
    EXPECT_EQ(IntersectSegments(x, y, {0, 0, 0}, {0, 2, 0}, {0, 0, 1}, {0, 2, 1}), 0) << "parallel";
    EXPECT_EQ(x, -99.0) << "outputs untouched without a solution";
}

TEST(VertexLists, PartsAndExtents)
{
    const auto v = Vertices({{1, 0, 0}, {0, 4, -1}, {0, 2, 3}, {1, -2, 1}, {0, 1, 5}});
    EXPECT_EQ(GetPartVertexCount(v.data(), 0, 5), 3);
    // Counting runs from the given index to the next part start or the end of the list, so
    // starting inside a part gives only what remains of it: 2 of the 3 vertices.
    EXPECT_EQ(GetPartVertexCount(v.data(), 1, 5), 2);
    EXPECT_EQ(GetPartVertexCount(v.data(), 3, 5), 2);
    EXPECT_EQ(GetPartVertexCount(v.data(), 4, 5), 1);
    EXPECT_EQ(CountParts(v.data(), 5), 2);

    const CDoubleRect extent = GetVertexArrayExtent(v.data(), 5);
    EXPECT_EQ(extent.left, -2.0);
    EXPECT_EQ(extent.top, -1.0);
    EXPECT_EQ(extent.right, 4.0);
    EXPECT_EQ(extent.bottom, 5.0);
    const CDoubleRect one = GetVertexArrayExtent(v.data() + 2, 1);
    EXPECT_EQ(one.Width(), 0.0);
    EXPECT_EQ(one.left, 2.0);
    EXPECT_EQ(one.top, 3.0);

    double minX, minY, maxX, maxY;
    GetVertexBounds(minX, minY, maxX, maxY, v.data(), 0);
    // An empty list yields inverted bounds, minimum above maximum, which a caller must recognise
    // before using them as a rectangle.
    EXPECT_EQ(minX, DBL_MAX);
    EXPECT_EQ(minY, DBL_MAX);
    EXPECT_EQ(maxX, -DBL_MAX);
    EXPECT_EQ(maxY, -DBL_MAX);
    GetVertexBounds(minX, minY, maxX, maxY, v.data(), 5);
    EXPECT_EQ(minX, -2.0);
    EXPECT_EQ(maxY, 5.0);
}

TEST(VertexLists, GrowableArrays)
{
    CArray<CDoublePoint, CDoublePoint&> points;
    // The array takes its argument by non-const reference, so a named point is needed; a temporary
    // would not compile.
    CDoublePoint p(3, 4);
    points.Add(p);
    CDoubleRect one = GetPointArrayExtent(points);
    EXPECT_EQ(one.left, 3.0);
    EXPECT_EQ(one.bottom, 4.0);
    EXPECT_EQ(one.Width(), 0.0);
    EXPECT_EQ(one.Height(), 0.0);
    p = CDoublePoint(-1, 9);
    points.Add(p);
    p = CDoublePoint(100, -100);
    points.Add(p);
    CDoublePoint min, max;
    // The count of 2 leaves out (100, -100), which would otherwise set the right and lower limits.
    GetPointArrayMinMax(points, 2, min, max);
    EXPECT_EQ(min.x, -1.0);
    EXPECT_EQ(min.y, 4.0);
    EXPECT_EQ(max.x, 3.0);
    EXPECT_EQ(max.y, 9.0);

    CArray<GRAPHIC_VERTEX> vertices;
    vertices.Add(GRAPHIC_VERTEX{1, 0, 0});
    vertices.Add(GRAPHIC_VERTEX{0, 1, 0});
    vertices.Add(GRAPHIC_VERTEX{1, 2, 0});
    EXPECT_EQ(CountPartStarts(vertices), 2);
}

TEST(VertexLists, NearestVertexTakesTheFirstOfEqualDistances)
{
    const auto v = Vertices({{1, 0, 0}, {0, 2, 0}, {0, 0, 2}});
    double x = 1, y = 1;
    // The point (1, 1) is equally far from all three vertices, so index 0 wins as the first. x and
    // y go in as the point sought and come back as the vertex found.
    EXPECT_EQ(FindNearestVertex(v.data(), 3, x, y), 0);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 0.0);
    x = 1.9, y = 0.5;
    EXPECT_EQ(FindNearestVertex(v.data(), 3, x, y), 1);
    EXPECT_EQ(x, 2.0);
    x = 7, y = 8;
    // An empty list also returns 0, the same as a hit on the first vertex, so the caller has to
    // check the count.
    EXPECT_EQ(FindNearestVertex(v.data(), 0, x, y), 0);
    EXPECT_EQ(x, 7.0);
    EXPECT_EQ(y, 8.0);
}

TEST(ConvexHull, GiftWrappingOverPseudoAngles)
{
    // The hull is written over the input, starting at the lowest point, and the inner point (1, 1)
    // is left out. Both arrays have one element more than the count passed; keep that spare when
    // changing the points.
    CDoublePoint diamond[6] = {{1, 0}, {2, 1}, {1, 2}, {0, 1}, {1, 1}, {}};
    ASSERT_EQ(ConvexHull(diamond, 5), 4);
    const CDoublePoint expected[4] = {{1, 0}, {2, 1}, {1, 2}, {0, 1}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(diamond[i].x, expected[i].x) << i;
        EXPECT_EQ(diamond[i].y, expected[i].y) << i;
    }
    // Two lowest points: the hull keeps all four corners of a square.
    CDoublePoint square[5] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {}};
    EXPECT_EQ(ConvexHull(square, 4), 4);
}

TEST(Toolkit, FurtherOperations)
{
    const double values[] = {3, 1, 4, 1, 5, 5};
    int minIndex = -1, maxIndex = -1;
    // Among equal values the minimum reports the first index and the maximum the last: 1 and 5
    // here.
    EXPECT_EQ(GetMinMaxIndex(values, 6, minIndex, maxIndex), 6);
    EXPECT_EQ(minIndex, 1);
    EXPECT_EQ(maxIndex, 5);
    EXPECT_EQ(GetMinMaxIndex(values, 0, minIndex, maxIndex), 1);

    double sorted[] = {3, 1, 4, 1, 5};
    // Order 1 sorts downwards and 0 upwards; another value is refused with 0.
    EXPECT_EQ(SortDoubles(sorted, 5, 1), 1);
    EXPECT_EQ(std::vector<double>(sorted, sorted + 5), (std::vector<double>{5, 4, 3, 1, 1}));
    EXPECT_EQ(SortDoubles(sorted, 5, 0), 1);
    EXPECT_EQ(std::vector<double>(sorted, sorted + 5), (std::vector<double>{1, 1, 3, 4, 5}));
    EXPECT_EQ(SortDoubles(sorted, 5, 2), 0);

    // Columns (1,0,0), (0,2,0), (0,0,3), and one with a row swap.
    EXPECT_EQ(Determinant3(1, 0, 0, 0, 2, 0, 0, 0, 3), 6.0);
    EXPECT_EQ(Determinant3(0, 1, 0, 1, 0, 0, 0, 0, 1), -1.0);
    EXPECT_EQ(TriangleAreaFromSides(3, 4, 5), 6.0);

    double x = 0, y = 0;
    // Each equation's offset is taken from its right side first: 5 - 2 = 3 and 7 - 3 = 4.
    SolveOffsetSystem2(x, y, 5, 7, 1, 1, 2, 1, -1, 3); // x + y = 3, x - y = 4
    EXPECT_EQ(x, 3.5);
    EXPECT_EQ(y, -0.5);

    DWORD a = 1, b = 2;
    EXPECT_EQ(SwapDwords(a, b), 1u);
    EXPECT_EQ(a, 2u);
    EXPECT_EQ(b, 1u);

    const DWORD r1[2] = {9, 0x80000000u}, r2[2] = {0, 5};
    EXPECT_EQ(CompareSecondDword(r1, r2), 1) << "compared unsigned";
    EXPECT_EQ(CompareSecondDword(r2, r1), -1);
    EXPECT_EQ(CompareSecondDword(r1, r1), 0);

    // The differences in x and y count together: 5e-7 in y passes beside 4e-7 in x, but not beside
    // another 5e-7.
    EXPECT_TRUE(PointsNearlyEqual(1, 1, 1 + 4e-7, 1 + 5e-7));
    EXPECT_FALSE(PointsNearlyEqual(1, 1, 1 + 5e-7, 1 + 5e-7));
    // A slope of exactly 45 degrees counts as steep.
    EXPECT_TRUE(IsSteepSegment(CDoublePoint(0, 0), CDoublePoint(1, 1)));
    EXPECT_FALSE(IsSteepSegment(CDoublePoint(0, 0), CDoublePoint(2, 1)));

    double rx = 1, ry = 0;
    // The last two arguments are the sine and then the cosine, here a quarter turn; swapped, the
    // point would not move.
    RotatePoint(rx, ry, 1.0, 0.0);
    EXPECT_EQ(rx, 0.0);
    EXPECT_EQ(ry, 1.0);

    double cx = 5, cy = 0;
    // The larger extent of the line decides which coordinate is given and which is computed, so
    // the 5 in cx is overwritten here. In the flat case below it is the input, giving 5 * 10 / 20
    // = 2.5.
    CompletePointOnLine(CDoublePoint(0, 0), CDoublePoint(10, 20), cx, cy); // steep: x from y
    EXPECT_EQ(cx, 0.0);
    cx = 5, cy = 0;
    CompletePointOnLine(CDoublePoint(0, 0), CDoublePoint(20, 10), cx, cy); // flat: y from x
    EXPECT_EQ(cy, 2.5);
}

TEST(Toolkit, PointInTriangle)
{
    const CDoublePoint a(0, 0), b(10, 0), c(0, 10);
    struct Row {
        double x, y;
        BOOL inside;
    } rows[] = {
        {2, 2, TRUE}, {0, 0, TRUE}, {9, 9, FALSE}, {11, 1, FALSE}, {0, 5, TRUE},
    };
    for (const Row& row : rows)
        EXPECT_EQ(IsPointInTriangle(row.x, row.y, a, b, c), row.inside) << row.x << "," << row.y;
    // Apex with its two sides leaving to opposite sides in x.
    const CDoublePoint p(0, 0), q(-10, 10), r(10, 10);
    // At y = 5 this triangle spans x from -5 to 5, so -4 is inside and -6 is not.
    EXPECT_TRUE(IsPointInTriangle(1, 5, p, q, r));
    EXPECT_TRUE(IsPointInTriangle(-4, 5, p, q, r));
    EXPECT_FALSE(IsPointInTriangle(-6, 5, p, q, r));
}
