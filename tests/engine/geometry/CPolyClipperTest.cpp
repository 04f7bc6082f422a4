/*
 * Checks the clipping of integer polygons, polylines and segments to a rectangle, including what a
 * clipper carries from one call to the next. Polygon and polyline results come back as pointers
 * into storage the clipper owns and reuses, so they must be copied before its next call. The Clip
 * helper does this for the multi-ring tests: it flattens the rings into one point array with a
 * count for each, clips, and cuts the output up again by the returned counts.
 */
#include "engine/geometry/CPolyClipper.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Points = std::vector<std::pair<int, int>>;

// POINT is a plain struct without a comparison, so the tests state their rings as pairs, which can
// be compared and printed, and convert at the border.
std::vector<POINT> ToPoints(const Points& list)
{
    std::vector<POINT> out;
    for (const auto& [x, y] : list)
        out.push_back(POINT{x, y});
    return out;
}

Points FromPoints(const POINT* points, int n)
{
    Points out;
    for (int i = 0; i < n; ++i)
        out.emplace_back(points[i].x, points[i].y);
    return out;
}

struct Result {
    std::vector<Points> rings;
};

// The call must return 1 even when every ring is dropped; an empty result shows in the ring count
// alone. The rings are copied out here, so a Result stays valid after the clipper is used again.
Result Clip(CPolyClipper& clipper, const std::vector<Points>& rings, int left, int top, int right, int bottom)
{
    std::vector<POINT> points;
    std::vector<int> counts;
    for (const Points& ring : rings) {
        std::vector<POINT> p = ToPoints(ring);
        points.insert(points.end(), p.begin(), p.end());
        counts.push_back(static_cast<int>(ring.size()));
    }
    POINT* out = nullptr;
    int* outCounts = nullptr;
    int n = -1;
    EXPECT_EQ(clipper.ClipPolyPolygon(points.data(), counts.data(), static_cast<int>(rings.size()), left, top, right,
                                      bottom, out, outCounts, n),
              1);
    Result result;
    int at = 0;
    for (int r = 0; r < n; ++r) {
        result.rings.push_back(FromPoints(out + at, outCounts[r]));
        // Output rings lie end to end, so each one starts where the counts before it add up to.
        at += outCounts[r];
    }
    return result;
}

} // namespace

TEST(CPolyClipper, RingCutByTheLeftEdge)
{
    CPolyClipper clipper;
    const Result r = Clip(clipper, {{{0, 0}, {100, 0}, {50, 100}, {0, 0}}}, 10, -5, 645, 485);
    ASSERT_EQ(r.rings.size(), 1u);
    // The side from (50, 100) to (0, 0) meets x = 10 at y = 20. The closing point (0, 0) is cut
    // off, so the ring comes back without its first point repeated at the end.
    EXPECT_EQ(r.rings[0], (Points{{10, 0}, {100, 0}, {50, 100}, {10, 20}}));
}

TEST(CPolyClipper, InsideRingsPassAndOutsideRingsAreDropped)
{
    CPolyClipper clipper;
    const Points inside = {{10, 10}, {100, 10}, {100, 100}, {10, 100}, {10, 10}};
    const Points left = {{-50, 10}, {-20, 10}, {-20, 40}, {-50, 10}};
    EXPECT_EQ(Clip(clipper, {inside}, -5, -5, 645, 485).rings, (std::vector<Points>{inside}));
    EXPECT_TRUE(Clip(clipper, {left}, -5, -5, 645, 485).rings.empty());
    // A dropped ring leaves no empty entry among the counts; the result is as if it had not been
    // passed.
    EXPECT_EQ(Clip(clipper, {inside, left}, -5, -5, 645, 485).rings, (std::vector<Points>{inside}));
    // A ring left with two points stays.
    const Result flat = Clip(clipper, {{{10, 10}, {100, 10}, {10, 10}}}, -5, -5, 645, 485);
    ASSERT_EQ(flat.rings.size(), 1u);
    EXPECT_EQ(flat.rings[0].size(), 3u);
}

TEST(CPolyClipper, SlopeIsHeldAsAFloat)
{
    CPolyClipper clipper;
    POINT* out = nullptr;
    int n = 0;
    const POINT small[] = {{0, 0}, {3, 1}};
    clipper.ClipPolyline(small, 2, 2, -100, 100, 100, out, n);
    ASSERT_EQ(n, 2);
    // At x = 2 the line is at y = 2/3, and the fraction is dropped rather than rounded, giving 0.
    EXPECT_EQ(FromPoints(out, n), (Points{{2, 0}, {3, 1}}));

    // Far from the end the float's error shows: 1/3 as a float is
    // 0.33333334326744, so 3e8 steps along x give y = 100000002, where the
    // exact slope would give 100000000.
    const POINT far[] = {{0, 0}, {300000003, 100000001}};
    // The product is about 100000002.98, measured from the first point, and again loses its
    // fraction.
    clipper.ClipPolyline(far, 2, 300000000, -100, 400000000, 400000000, out, n);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(out[0].x, 300000000);
    EXPECT_EQ(out[0].y, 100000002);
}

TEST(CPolyClipper, RingsReachingTheEndsOfTheIntegerRange)
{
    // A region far larger than the window, as a close zoom makes it: its
    // device points lie near the ends of the integer range, so the
    // differences between them do not fit an int. The window lies wholly
    // inside, and the clipped ring is the clip rectangle itself.
    CPolyClipper clipper;
    // The top side alone spans 4000000000, above the largest int, 2147483647. The four corners
    // come out once each, in the turning direction of the ring and without a closing point.
    const Result r = Clip(clipper,
                          {{{-2000000000, -2000000000}, {2000000000, -2000000000}, {0, 2000000000},
                            {-2000000000, -2000000000}}},
                          -5, -5, 645, 485);
    ASSERT_EQ(r.rings.size(), 1u);
    EXPECT_EQ(r.rings[0], (Points{{645, -5}, {645, 485}, {-5, 485}, {-5, -5}}));
}

TEST(CPolyClipper, OutputArraysGrowAndAreReused)
{
    CPolyClipper clipper;
    std::vector<POINT> big;
    for (int i = 0; i < 100; ++i)
        big.push_back(POINT{10 + i, 10 + (i % 2) * 50});
    // The closing point makes 101 points, all inside the window, so the output count must equal
    // the input count.
    big.push_back(big.front());
    const int bigCount = static_cast<int>(big.size());
    POINT* out = nullptr;
    int* counts = nullptr;
    int rings = 0;
    clipper.ClipPolyPolygon(big.data(), &bigCount, 1, -5, -5, 645, 485, out, counts, rings);
    ASSERT_EQ(rings, 1);
    ASSERT_EQ(counts[0], bigCount);
    const POINT* storage = out;

    const POINT small[] = {{1, 1}, {5, 1}, {5, 5}, {1, 1}};
    const int smallCount = 4;
    clipper.ClipPolyPolygon(small, &smallCount, 1, -5, -5, 645, 485, out, counts, rings);
    EXPECT_EQ(out, storage) << "the grown storage is kept";
    EXPECT_EQ(counts[0], 4);
    EXPECT_EQ(FromPoints(out, 4), (Points{{1, 1}, {5, 1}, {5, 5}, {1, 1}}));
    // The second call wrote four points only, so element 50 still holds the first call's x of 60.
    // A reader must therefore stop at the counts and not at the size of the storage.
    EXPECT_EQ(out[50].x, big[50].x) << "elements past this call's points are left as they were";
}

TEST(CPolyClipper, EachSingleRingCallStartsAfresh)
{
    // A single ring clipped after another gives what a new clipper gives: the
    // stages do not join it to the last point of the previous call.
    const POINT first[] = {{0, 0}, {100, 0}, {50, 100}, {0, 0}};
    const POINT second[] = {{200, 200}, {300, 200}, {300, 300}, {200, 200}};
    CPolyClipper used, fresh;
    POINT* out = nullptr;
    int n = 0;
    // This call names its rectangle, while ClipPolygon takes none and works with the one the
    // clipper holds; the fresh clipper therefore gets the same rectangle through SetClipRect.
    used.ClipPolygonCount(first, 4, 10, -5, 645, 485, 0, n);
    used.ClipPolygon(second, 4, out, n);
    // Copied now, because out and n are used again for the fresh clipper.
    const Points again = FromPoints(out, n);
    fresh.SetClipRect(10, -5, 645, 485).ClipPolygon(second, 4, out, n);
    EXPECT_EQ(again, FromPoints(out, n));
    EXPECT_EQ(again, (Points{{200, 200}, {300, 200}, {300, 300}, {200, 200}}));
}

TEST(CPolyClipper, AMultiRingCallAfterASingleRingCallStartsAfresh)
{
    // The single ring ends outside the left edge; the ring clipped next lies
    // wholly inside and must come out unchanged.
    const POINT single[] = {{-50, 50}, {100, 0}, {100, 100}, {-50, 60}};
    CPolyClipper clipper;
    int n = 0;
    clipper.ClipPolygonCount(single, 4, 10, -5, 645, 485, 0, n);
    const Points inside = {{20, 20}, {30, 20}, {30, 30}, {20, 20}};
    // A stage still holding (-50, 60) would see a side from there to (20, 20), crossing x = 10,
    // and would add a point that is not in the ring.
    EXPECT_EQ(Clip(clipper, {inside}, 10, -5, 645, 485).rings, (std::vector<Points>{inside}));
}

TEST(CPolyClipper, SegmentsAndOutcodes)
{
    CPolyClipper clipper;
    clipper.SetClipRect(0, 0, 100, 50);
    // The bits are 1 for left, 2 for right, 4 for above and 8 for below, added together at a
    // corner. Points on the edges, such as (100, 50), count as inside.
    EXPECT_EQ(clipper.GetOutcode(-1, -1), 1 + 4);
    EXPECT_EQ(clipper.GetOutcode(101, 51), 2 + 8);
    EXPECT_EQ(clipper.GetOutcode(100, 50), 0);

    POINT a{}, b{};
    EXPECT_EQ(clipper.ClipSegment(10, 10, 20, 20, a, b), 1);
    EXPECT_EQ(FromPoints(&a, 1), (Points{{10, 10}}));
    EXPECT_EQ(FromPoints(&b, 1), (Points{{20, 20}}));
    EXPECT_EQ(clipper.ClipSegment(-50, 25, 150, 25, a, b), 1);
    EXPECT_EQ(FromPoints(&a, 1), (Points{{0, 25}}));
    EXPECT_EQ(FromPoints(&b, 1), (Points{{100, 25}}));
    EXPECT_EQ(clipper.ClipSegment(-10, -10, -5, 60, a, b), 0) << "both ends beyond the left edge";
    // The ends have codes 1 and 8, which share no bit, so the codes alone cannot reject the
    // segment. At x = 0 it is already at y = 55, past the bottom edge at 50.
    EXPECT_EQ(clipper.ClipSegment(-10, 45, 20, 75, a, b), 0) << "passes the corner outside";
    EXPECT_EQ(clipper.ClipSegmentToRect(-10, -10, 110, 110, 0, 0, 100, 100, a, b), 1);
    EXPECT_EQ(FromPoints(&a, 1), (Points{{0, 0}}));
    EXPECT_EQ(FromPoints(&b, 1), (Points{{100, 100}}));
}

TEST(CPolyClipper, TheProgramHasOneClipper)
{
    POINT* out = nullptr;
    int* counts = nullptr;
    int rings = -1;
    const POINT ring[] = {{1, 1}, {5, 1}, {5, 5}, {1, 1}};
    const int count = 4;
    // The one object is shared by its users, so its output holds only until the next call made
    // through it.
    EXPECT_EQ(thePolyClipper.ClipPolyPolygonYX(ring, &count, 1, -5, -5, 645, 485, out, counts, rings), 1);
    EXPECT_EQ(rings, 1);
}
