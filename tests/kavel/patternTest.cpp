/*
 * Checks the integer geometry behind line patterns without drawing anything. Byte strings from
 * stylebytes are copied into a STYLE_RECORD, ExpandStyle scales that into an EXPANDED_STYLE, and
 * the rotating and splitting functions then work on the expanded form. The two segment clips are
 * checked by a table of their own, since their rules at the cut also show in the split results.
 * Expected points are whole numbers, so each case pins down a rounding or boundary rule as well as
 * a shape.
 */
#include "kavel/pattern.h"

#include "tests/kavel/styleBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace kavel;
using stylebytes::Dash;
using stylebytes::Dot;
using stylebytes::Element;

namespace {

// The bytes are taken over as they stand, so the fields read back correctly only if STYLE_RECORD
// has the file's layout. The string must hold at least sizeof r bytes.
STYLE_RECORD MakeRecord(const std::string& bytes)
{
    STYLE_RECORD r;
    std::memcpy(&r, bytes.data(), sizeof r);
    return r;
}

EXPANDED_STYLE Expand(const std::string& recordBytes, float scale = 1.0f, int width = 1)
{
    EXPANDED_STYLE out{};
    ExpandStyle(width, MakeRecord(recordBytes), scale, out);
    return out;
}

// Without a count this lists bCount points. A circle's or disc's radius sits one place after them
// and is not listed, so tests read it from points[1].x.
std::vector<std::pair<int, int>> Points(const EXPANDED_ELEMENT& e, int count = -1)
{
    std::vector<std::pair<int, int>> points;
    for (int j = 0; j < (count < 0 ? e.bCount : count); ++j)
        points.emplace_back(e.points[j].x, e.points[j].y);
    return points;
}

using P = std::vector<std::pair<int, int>>;

// POINT is byte-packed: compare its coordinates by value.
std::pair<int, int> XY(const POINT& p)
{
    int x = p.x, y = p.y;
    return {x, y};
}

// 0.49999997f is the largest float below one half. Adding 0.5f to it gives 1.0f in float
// arithmetic, so rounding by adding a half and truncating would return 1 instead of 0.
TEST(RoundHalfAwayTest, HalvesGoAwayFromZero)
{
    struct Row {
        float v;
        int rounded;
    } rows[] = {{0.0f, 0},  {-0.0f, 0},        {0.5f, 1},       {-0.5f, -1}, {2.5f, 3},
                {-2.5f, -3}, {0.49999997f, 0}, {-0.49999997f, 0}, {1.7f, 2},   {-1.2f, -1}};
    for (const Row& r : rows)
        EXPECT_EQ(RoundHalfAway(r.v), r.rounded) << r.v;
}

TEST(ExpandStyleTest, ScalesPointsRadiusAndPeriod)
{
    EXPANDED_STYLE s = Expand(stylebytes::Record(
        10, {Dash(0, 3, -3), Element{5, {{4, 1}}, 2, 7}, Element{3, {{0, 0}, {2, 1}, {0, 2}}}}, true), 2.5f, 3);
    EXPECT_EQ(s.nPeriod, 25);
    EXPECT_EQ(s.nPenWidth, 3);
    EXPECT_EQ(s.bEndsOnly, 1);
    ASSERT_EQ(s.nElementCount, 3);
    EXPECT_EQ(Points(s.elements[0]), (P{{0, -8}, {8, -8}})); // 7.5 and -7.5 round away from zero
    EXPECT_EQ(s.elements[1].bKind, 5);
    EXPECT_EQ(s.elements[1].bAttribute, 7);
    // 4 * 2.5 = 10 and 1 * 2.5 = 2.5, which rounds to 3. The attribute above is not scaled.
    EXPECT_EQ(Points(s.elements[1]), (P{{10, 3}}));
    EXPECT_EQ(s.elements[1].points[1].x, 5); // the radius
    EXPECT_EQ(Points(s.elements[2]), (P{{0, 0}, {5, 3}, {0, 5}}));
}

// Zero and negative scales count as 1 and those above 512 as 512, but small positive ones are used
// as given: 10 * 0.04 = 0.4 rounds to period 0, and 10 * 0.05 = 0.5 to 1.
TEST(ExpandStyleTest, ScaleIsKeptBetweenOneAnd512)
{
    std::string record = stylebytes::Record(10, {Dash(0, 1)});
    struct Row {
        float scale;
        int period;
    } rows[] = {{0.0f, 10}, {-4.0f, 10}, {1000.0f, 5120}, {512.0f, 5120}, {0.04f, 0}, {0.05f, 1}};
    for (const Row& r : rows)
        EXPECT_EQ(Expand(record, r.scale).nPeriod, r.period) << r.scale;
}

TEST(ExpandStyleTest, PeriodKeepsItsLow16Bits)
{
    // 65535 * 2 = 131070, less 65536 leaves 65534; 32768 * 2 is exactly 65536 and leaves 0.
    EXPECT_EQ(Expand(stylebytes::Record(65535, {}), 2.0f).nPeriod, 65534);
    EXPECT_EQ(Expand(stylebytes::Record(32768, {}), 2.0f).nPeriod, 0);
}

TEST(ExpandStyleTest, CountsBeyondTheFormatAreCut)
{
    Element wide = Dot(1);
    // The override changes the count byte alone; the element still has one point.
    wide.countOverride = 200;
    Element wideCircle{6, {{1, 0}}, 2};
    wideCircle.countOverride = 9;
    EXPANDED_STYLE s = Expand(stylebytes::Record(10, {wide, wideCircle}, false, 300));
    EXPECT_EQ(s.nElementCount, STYLE_MAX_ELEMENTS);
    EXPECT_EQ(s.elements[0].bCount, STYLE_MAX_POINTS);
    EXPECT_EQ(s.elements[1].bCount, STYLE_MAX_POINTS - 1); // its radius stays inside the record

    // A negative element count reads as no elements.
    EXPECT_EQ(Expand(stylebytes::Record(10, {Dash(0, 1)}, false, -3)).nElementCount, 0);
}

TEST(RotatePatternTest, QuarterTurnKeepsTheRadius)
{
    EXPANDED_STYLE master =
        Expand(stylebytes::Record(10, {Dash(0, 10, 2), Element{5, {{4, 0}}, 3}, Dot(-2, 1)}));
    EXPANDED_STYLE rotated{};
    // With cosine 0 and sine 1 a point (x, y) becomes (-y, x), so (10, 2) goes to (-2, 10). The
    // radius is a length stored in a point's x and must be left out of the turn.
    RotatePattern(master, rotated, 0.0f, 1.0f);
    EXPECT_EQ(rotated.nPeriod, 10);
    EXPECT_EQ(Points(rotated.elements[0]), (P{{-2, 0}, {-2, 10}}));
    EXPECT_EQ(Points(rotated.elements[1]), (P{{0, 4}}));
    EXPECT_EQ(rotated.elements[1].points[1].x, 3);
    EXPECT_EQ(Points(rotated.elements[2]), (P{{-1, -2}}));
    EXPECT_EQ(Points(master.elements[0]), (P{{0, 2}, {10, 2}})); // the master stays unrotated

    // A direction of a 3-4-5 triangle, rotated in place.
    Direction d = SegmentDirection(10, 10, 13, 14);
    EXPECT_EQ(d.len, 5.0f);
    // Source and target are the same object, so both old coordinates of a point are needed before
    // either is overwritten.
    RotatePattern(master, master, d.c, d.s);
    EXPECT_EQ(Points(master.elements[0]), (P{{-2, 1}, {4, 9}})); // (-1.6, 1.2), (4.4, 9.2)
}

// One clip at x = a. `left` picks the function, and q0 and q1 count only when `kept` is true.
// ClipSegmentRight also shifts its result back by a, so (6, 0)-(9, 3) cut at 5 becomes (1, 0)-(4,
// 3).
struct HalfClipCase {
    const char* name;
    POINT p0, p1;
    int a;
    bool left;
    bool kept;
    POINT q0, q1;
};

class HalfClipTest : public testing::TestWithParam<HalfClipCase> {};

TEST_P(HalfClipTest, Clips)
{
    const HalfClipCase& c = GetParam();
    // The clips change their end points in place, so they get copies of the constant parameter.
    POINT p0 = c.p0, p1 = c.p1;
    bool kept = c.left ? ClipSegmentLeft(p0, p1, c.a) : ClipSegmentRight(p0, p1, c.a);
    ASSERT_EQ(kept, c.kept);
    if (!kept)
        return;
    EXPECT_EQ(XY(p0), XY(c.q0));
    EXPECT_EQ(XY(p1), XY(c.q1));
}

// The cut's y is truncated: halfway along a rise of 3 is 1.5, giving 1, and -1.5 gives -1. A
// vertical segment on the cut is kept by the left clip and dropped by the right one, so it lands
// in one half only. A segment that merely starts on the cut and leads away is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, HalfClipTest,
    testing::Values(
        HalfClipCase{"leftWhole", {0, 0}, {4, 3}, 5, true, true, {0, 0}, {4, 3}},
        HalfClipCase{"leftOnTheCut", {5, 0}, {5, 3}, 5, true, true, {5, 0}, {5, 3}},
        HalfClipCase{"leftCutsTheEnd", {0, 0}, {10, 3}, 5, true, true, {0, 0}, {5, 1}},
        HalfClipCase{"leftCutsTheStart", {10, 3}, {0, 0}, 5, true, true, {5, 1}, {0, 0}},
        HalfClipCase{"leftTruncatesTowardZero", {0, 0}, {10, -3}, 5, true, true, {0, 0}, {5, -1}},
        HalfClipCase{"leftEndOnTheCut", {0, 0}, {5, 4}, 5, true, true, {0, 0}, {5, 4}},
        HalfClipCase{"leftDropped", {5, 0}, {9, 3}, 5, true, false, {}, {}},
        HalfClipCase{"rightWhole", {6, 0}, {9, 3}, 5, false, true, {1, 0}, {4, 3}},
        HalfClipCase{"rightCutsTheStart", {0, 0}, {10, 3}, 5, false, true, {0, 1}, {5, 3}},
        HalfClipCase{"rightCutsTheEnd", {10, 3}, {0, 0}, 5, false, true, {5, 3}, {0, 1}},
        HalfClipCase{"rightFromTheCut", {5, 2}, {8, 2}, 5, false, true, {0, 2}, {3, 2}},
        HalfClipCase{"rightDroppedOnTheCut", {5, 0}, {5, 3}, 5, false, false, {}, {}},
        HalfClipCase{"rightDropped", {0, 0}, {4, 3}, 5, false, false, {}, {}}),
    [](const testing::TestParamInfo<HalfClipCase>& info) { return info.param.name; });

class SplitPatternTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Around x = 5 lie a dash, a polyline and a polygon that cross it, a dot exactly on it,
        // and a disc whose centre is beyond it although its radius of 2 reaches back over it.
        m_master = Expand(stylebytes::Record(
            10, {Dash(0, 8), Element{2, {{2, -2}, {4, 2}, {8, -2}}, 0, 4},
                 Element{3, {{0, -2}, {10, -2}, {10, 2}, {0, 2}}, 0, 5}, Dot(5), Element{6, {{6, 1}}, 2}}));
    }
    EXPANDED_STYLE m_master{};
    EXPANDED_STYLE m_cut{};
};

TEST_F(SplitPatternTest, HeadKeepsWhatLiesBeforeTheOffset)
{
    SplitPatternHead(m_master, 5, m_cut);
    EXPECT_EQ(m_cut.nPeriod, 5);
    ASSERT_EQ(m_cut.nElementCount, 5);
    EXPECT_EQ(Points(m_cut.elements[0]), (P{{0, 0}, {5, 0}}));
    // The polyline breaks into single segments, each carrying the attribute.
    EXPECT_EQ(m_cut.elements[1].bKind, STYLE_SEGMENT);
    EXPECT_EQ(Points(m_cut.elements[1]), (P{{2, -2}, {4, 2}}));
    EXPECT_EQ(m_cut.elements[2].bKind, STYLE_SEGMENT);
    EXPECT_EQ(Points(m_cut.elements[2]), (P{{4, 2}, {5, 1}}));
    EXPECT_EQ(m_cut.elements[2].bAttribute, 4);
    // The polygon, edge by edge, with repeats of the point appended last left out.
    EXPECT_EQ(m_cut.elements[3].bKind, STYLE_POLYGON);
    EXPECT_EQ(m_cut.elements[3].bAttribute, 5);
    // The edges give (0, -2), (5, -2), then nothing for the edge at x = 10, then (5, 2), (0, 2).
    // The closing edge repeats (0, 2), which is left out, and adds (0, -2), so the first point
    // appears twice.
    EXPECT_EQ(Points(m_cut.elements[3]), (P{{0, -2}, {5, -2}, {5, 2}, {0, 2}, {0, -2}}));
    // A dot exactly at the offset belongs to the head; the disc beyond it does not.
    EXPECT_EQ(m_cut.elements[4].bKind, STYLE_DOT);
    EXPECT_EQ(Points(m_cut.elements[4]), (P{{5, 0}}));
}

TEST_F(SplitPatternTest, TailKeepsWhatLiesAfterTheOffsetShiftedBack)
{
    SplitPatternTail(m_master, 5, m_cut);
    EXPECT_EQ(m_cut.nPeriod, 5);
    // The polyline's first piece ends before the offset and the dot belongs to the head, which
    // leaves four of the six possible pieces.
    ASSERT_EQ(m_cut.nElementCount, 4);
    EXPECT_EQ(Points(m_cut.elements[0]), (P{{0, 0}, {3, 0}}));
    EXPECT_EQ(Points(m_cut.elements[1]), (P{{0, 1}, {3, -2}})); // (4, 2)-(8, -2) from x = 5
    EXPECT_EQ(Points(m_cut.elements[2]), (P{{0, -2}, {5, -2}, {5, 2}, {0, 2}}));
    EXPECT_EQ(m_cut.elements[3].bKind, STYLE_DISC);
    EXPECT_EQ(Points(m_cut.elements[3]), (P{{1, 1}}));
    EXPECT_EQ(m_cut.elements[3].points[1].x, 2); // the radius is not shifted
}

TEST_F(SplitPatternTest, OffsetsAtTheEnds)
{
    SplitPatternHead(m_master, 0, m_cut);
    EXPECT_EQ(m_cut.nPeriod, 0);
    // Only what touches x = 0: a vertical polygon edge makes no ring of its own.
    EXPECT_EQ(m_cut.nElementCount, 0);

    SplitPatternTail(m_master, 10, m_cut);
    EXPECT_EQ(m_cut.nPeriod, 0);
    EXPECT_EQ(m_cut.nElementCount, 0);

    SplitPatternTail(m_master, 0, m_cut);
    EXPECT_EQ(m_cut.nPeriod, 10);
    EXPECT_EQ(m_cut.nElementCount, 6); // the dash, two polyline pieces, the polygon, the dot and the disc
}

// Cutting a cut can build rings longer than a record's; they stop at the
// buffer's 20 points, and no more than 70 elements come out.
TEST(SplitPatternLimitsTest, StaysInsideTheBuffers)
{
    EXPANDED_STYLE zigzag{};
    zigzag.nPeriod = 10;
    zigzag.nElementCount = EXPANDED_MAX_ELEMENTS;
    for (EXPANDED_ELEMENT& e : zigzag.elements) {
        e.bKind = STYLE_POLYGON;
        e.bCount = EXPANDED_MAX_POINTS;
        // Neighbouring points lie on opposite sides of x = 5, so each edge is cut and the ring of
        // one half needs more than 20 points.
        for (int j = 0; j < EXPANDED_MAX_POINTS; ++j)
            e.points[j] = {j % 2 ? 10 : 0, j};
    }
    EXPANDED_STYLE cut{};
    SplitPatternHead(zigzag, 5, cut);
    ASSERT_EQ(cut.nElementCount, EXPANDED_MAX_ELEMENTS);
    for (const EXPANDED_ELEMENT& e : cut.elements)
        EXPECT_EQ(e.bCount, EXPANDED_MAX_POINTS);

    for (EXPANDED_ELEMENT& e : zigzag.elements)
        e.bKind = STYLE_POLYLINE;
    // Each polyline of 20 points has 19 crossing segments, so 70 of them would give 1330 elements.
    SplitPatternTail(zigzag, 5, cut);
    EXPECT_EQ(cut.nElementCount, EXPANDED_MAX_ELEMENTS);
}

} // namespace
