#include "engine/geometry/hittest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Ring = std::vector<GRAPHIC_VERTEX>;

// A closed ring from corner coordinates; its first vertex starts the part.
Ring MakeRing(std::initializer_list<std::pair<double, double>> corners)
{
    Ring ring;
    for (const auto& [x, y] : corners)
        ring.push_back(GRAPHIC_VERTEX{ring.empty() ? VERTEX_PART_START : WORD(0), x, y});
    return ring;
}

// A list read from a file need not flag its first vertex.
Ring Unflagged(Ring ring)
{
    ring[0].wFlags = 0;
    return ring;
}

Ring Join(Ring a, const Ring& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(HitTests, OutcodesAndSegmentsAgainstARectangle)
{
    EXPECT_EQ(GetOutcode(0, 0, 10, 10, -1, 5), 1);
    EXPECT_EQ(GetOutcode(0, 0, 10, 10, 11, 11), 2 + 4);
    EXPECT_EQ(GetOutcode(0, 0, 10, 10, 5, 0), 0);
    EXPECT_EQ(GetOutcode(0, 0, 10, 10, 5, -1), 8);

    struct Row {
        const char* name;
        double x1, y1, x2, y2;
        BOOL meets;
        WORD flags;
    } rows[] = {
        {"crosses through", -5, 5, 15, 5, TRUE, 0},
        {"wholly inside", 1, 1, 2, 2, TRUE, 3},
        {"passes beside", -5, -5, -1, 20, FALSE, 0},
        {"cuts a corner", -1, 5, 5, 11, TRUE, 0},
        {"touches a corner only", 10, 12, 12, 10, FALSE, 0},
        {"ends on an edge", 5, 5, 5, 20, TRUE, 1},
        {"grazes the corner", 8, 12, 12, 8, TRUE, 0},
    };
    for (const Row& row : rows) {
        WORD flags = 0xffff;
        EXPECT_EQ(SegmentMeetsRect(0, 0, 10, 10, row.x1, row.y1, row.x2, row.y2, &flags), row.meets) << row.name;
        if (row.meets) {
            EXPECT_EQ(flags, row.flags) << row.name;
        }
    }
}

TEST(HitTests, PolylineSkipsSegmentsIntoANewPart)
{
    const CDoubleRect rect(0, 0, 10, 10);
    WORD index = 99, flags = 0;
    // The jump from vertex 1 to vertex 2 would cross the rectangle, but it is
    // a lift of the pen, not a segment.
    const Ring twoParts = {{1, -20, 5}, {0, -10, 5}, {1, 20, 5}, {0, 20, 6}};
    EXPECT_FALSE(PolylineIntersectsRect(rect, twoParts.data(), 4, &index, &flags));
    EXPECT_TRUE(VertexListIntersectsRect(rect, twoParts.data(), 4, &index, &flags));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(PolylineIntersectsRectRef(&rect, twoParts.data(), 1, &index, &flags)) << "one vertex is no segment";

    const Ring line = {{1, -5, 5}, {0, -1, 5}, {0, 3, 5}};
    EXPECT_TRUE(PolylineIntersectsRect(rect, line.data(), 3, &index, &flags));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(flags, 2);
}

TEST(HitTests, BoxesAndWidenedRectangles)
{
    EXPECT_TRUE(IsPointInRectTol(0, 0, 10, 10, -0.5, 10.5, 0.5)) << "the widened edges count";
    EXPECT_FALSE(IsPointInRectTol(0, 0, 10, 10, -0.6, 5, 0.5));
    EXPECT_TRUE(IsBoxInRect(0, 0, 5, 10, 2, 3, 4, 9));
    EXPECT_FALSE(IsBoxInRect(0, 0, 5, 8, 2, 3, 4, 9));
    const CDoubleRect outer(0, 0, 5, 10), inner(1, 6, 2, 7);
    EXPECT_TRUE(IsRectInRect(&outer, &inner));
}

struct PolygonCase {
    const char* name;
    Ring vertices;
    double x, y;
    int result;
};

void PrintTo(const PolygonCase& c, std::ostream* os) { *os << c.name; }

class PointInPolygonCases : public testing::TestWithParam<PolygonCase> {};

TEST_P(PointInPolygonCases, Classifies)
{
    const PolygonCase& c = GetParam();
    EXPECT_EQ(PointInPolygon(c.x, c.y, c.vertices.data(), static_cast<int>(c.vertices.size())), c.result);
}

namespace {

const Ring kSquare = MakeRing({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
const Ring kTriangle = MakeRing({{0, 0}, {10, 5}, {0, 10}, {0, 0}});
const Ring kHole = MakeRing({{3, 3}, {7, 3}, {7, 7}, {3, 7}, {3, 3}});
const Ring kFar = MakeRing({{100, 100}, {110, 100}, {110, 110}, {100, 100}});
// Starts at the vertex the ray from (5, 5) passes through, so it is the
// ring's closing vertex.
const Ring kClosingAtApex = MakeRing({{10, 5}, {0, 10}, {0, 0}, {10, 5}});
// A notch whose bottom edge lies on the ray from (-5, 4): the boundary comes
// down to the ray and goes back up, touching it without crossing.
const Ring kNotch = MakeRing({{0, 0}, {10, 0}, {10, 8}, {5, 8}, {5, 4}, {2, 4}, {2, 8}, {0, 8}, {0, 0}});
// A stair whose step lies on the ray from (-5, 4): the boundary comes from
// below and leaves above, crossing the ray's line along the step.
const Ring kStair = MakeRing({{0, 0}, {10, 0}, {10, 4}, {5, 4}, {5, 8}, {0, 8}, {0, 0}});
// The same stair started on the step, so the vertex before the step is found
// across the ring's closing.
const Ring kStairFromStep = MakeRing({{10, 4}, {5, 4}, {5, 8}, {0, 8}, {0, 0}, {10, 0}, {10, 4}});

} // namespace

INSTANTIATE_TEST_SUITE_P(
    Rings, PointInPolygonCases,
    testing::Values(
        PolygonCase{"InsideSquare", kSquare, 5, 5, 7},
        PolygonCase{"RightOfSquare", kSquare, 15, 5, 8},
        PolygonCase{"OnRightEdge", kSquare, 10, 5, 2},
        PolygonCase{"OnCorner", kSquare, 10, 10, 4},
        PolygonCase{"RayAlongBottomEdge", kSquare, -5, 0, 8},
        PolygonCase{"RayAlongTopEdge", kSquare, -5, 10, 8},
        PolygonCase{"RayThroughApexInside", kTriangle, 5, 5, 7},
        PolygonCase{"RayThroughApexOutside", kTriangle, -5, 5, 8},
        PolygonCase{"InHole", Join(kSquare, kHole), 5, 5, 8},
        PolygonCase{"BetweenRings", Join(kSquare, kHole), 1, 5, 7},
        PolygonCase{"OnHoleEdge", Join(kSquare, kHole), 7, 5, 2},
        PolygonCase{"RayThroughClosingVertex", Join(kClosingAtApex, kFar), 5, 5, 7},
        PolygonCase{"RayAlongTouchingEdge", kNotch, -5, 4, 8},
        PolygonCase{"RayAlongTouchingEdgeFromInside", kNotch, 1, 4, 7},
        PolygonCase{"RayAlongCrossingStep", kStair, -5, 4, 8},
        PolygonCase{"RayAlongCrossingStepFromInside", kStair, 1, 4, 7},
        PolygonCase{"StepAtRingStart", kStairFromStep, 1, 4, 7},
        PolygonCase{"StepAtRingStartFromOutside", kStairFromStep, -5, 4, 8},
        PolygonCase{"FirstVertexWithoutItsFlag", Unflagged(kStairFromStep), 1, 4, 7},
        PolygonCase{"EmptyList", Ring{}, 0, 0, 8}),
    [](const testing::TestParamInfo<PolygonCase>& info) { return std::string(info.param.name); });

TEST(HitTests, ClassifyRayEdgeCodes)
{
    EXPECT_EQ(ClassifyRayEdge(0, 0, 10, 10, 0, 0), 4);
    EXPECT_EQ(ClassifyRayEdge(0, 0, 10, 10, 5, 5), 2);
    EXPECT_EQ(ClassifyRayEdge(0, 0, 10, 10, 2, 5), 5);
    EXPECT_EQ(ClassifyRayEdge(0, 0, 10, 10, 8, 5), 0);
    EXPECT_EQ(ClassifyRayEdge(0, 0, 10, 10, -2, 10), 6) << "through the end vertex";
    EXPECT_EQ(ClassifyRayEdge(0, 0, 10, 10, -2, 0), 0) << "through the start vertex";
    EXPECT_EQ(ClassifyRayEdge(2, 3, 8, 3, 0, 3), 3) << "edge lies on the ray";
    EXPECT_EQ(ClassifyRayEdge(2, 3, 8, 3, 5, 3), 2);
    EXPECT_EQ(ClassifyRayEdge(2, 3, 8, 3, 9, 3), 0);
    EXPECT_EQ(ClassifyRayEdge(0, 0, 10, 10, 5, 11), 0);
}

TEST(HitTests, PointOnPolylineNeedsExactCollinearity)
{
    const Ring line = {{1, 0, 0}, {0, 10, 0}, {0, 10, 0.05}};
    EXPECT_TRUE(IsPointOnPolyline(20, 0, line.data(), 3)) << "the infinite line through the vertices";
    EXPECT_FALSE(IsPointOnPolyline(5, 1e-3, line.data(), 3));
    EXPECT_FALSE(IsPointOnPolyline(10, 5, line.data(), 3)) << "vertices 1 and 2 are closer than 0.1";
    EXPECT_EQ(PointInOrOnPolygon(5, 0, kSquare.data(), 5), 1);
    EXPECT_EQ(PointInOrOnPolygon(5, 5, kSquare.data(), 5), 2);
    EXPECT_EQ(PointInOrOnPolygon(15, 5, kSquare.data(), 5), 0);
    EXPECT_EQ(PointInPolygonInt(5, 5, kSquare.data(), 5), 7);
}
