/*
 * Exercises lengths, areas, distances and label points of graphic objects, and the operations that
 * join, merge, convert, scale, smooth, node and append them. Vertex-list objects are made by
 * InitGraphicObject and freed by their fixture; shapes described by a record alone need no memory.
 * Where a measuring function takes a last argument, 4 measures in plain coordinates and 15 takes
 * them as degrees and answers in metres. Several operations rewrite the vertices or the record in
 * place, so the tests read both again after the call.
 */
#include "engine/geometry/objectmeasures.h"

#include "engine/blocks/CMemBlock.h"
#include "tests/support/ByValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace {

struct P {
    double x, y;
    WORD flags = 0;
};

struct Object {
    GRAPHIC_OBJECT o;
    explicit Object(WORD type, const std::vector<P>& vertices = {})
    {
        std::memset(&o, 0, sizeof o);
        o.record.wType = type;
        if (vertices.empty())
            return;
        std::vector<GRAPHIC_VERTEX> v;
        for (const P& p : vertices)
            v.push_back(GRAPHIC_VERTEX{p.flags, p.x, p.y});
        OBJECT_RECORD r{};
        r.wType = type;
        r.dwCount = static_cast<DWORD>(v.size());
        // A constructor cannot use the ASSERT macros, which return from the function, so a failure
        // here is reported and the test goes on.
        EXPECT_EQ(InitGraphicObject(&o, &r, v.data()), 1);
    }
    ~Object() { FreeGraphicObject(&o); }
    GRAPHIC_OBJECT* get() { return &o; }
    GRAPHIC_OBJECT* operator->() { return &o; }
    // Reads as many vertices as the record counts, so the object must have a block holding at
    // least that many.
    std::vector<GRAPHIC_VERTEX> Vertices()
    {
        CMemBlock view = o.data;
        CMemBlock::Lock(&view);
        const GRAPHIC_VERTEX* v = CMemBlock::GetPointerAs<GRAPHIC_VERTEX>(&view);
        std::vector<GRAPHIC_VERTEX> out(v, v + o.record.dwCount);
        CMemBlock::Unlock(&view);
        return out;
    }
};

// The object has no memory block and need not be freed. Rectangles and ellipses use both corners;
// points use only the first pair.
GRAPHIC_OBJECT Shape(BYTE type, double x1, double y1, double x2, double y2)
{
    GRAPHIC_OBJECT o{};
    o.record.wType = type;
    o.record.x1 = x1;
    o.record.y1 = y1;
    o.record.x2 = x2;
    o.record.y2 = y2;
    return o;
}

} // namespace

TEST(objectmeasures, LengthsOfShapesAndVertexLists)
{
    GRAPHIC_OBJECT rect = Shape(TYPE_RECT_LINE, 0, 0, 4, 3);
    EXPECT_EQ(GraphicObjectLength(&rect, 4), 14.0);
    GRAPHIC_OBJECT ellipse = Shape(TYPE_ELLIPSE_LINE, 0, 0, 4, 3);
    // This is the approximation pi * (1.5 * (a + b) - sqrt(a * b)) written with the full axes 4
    // and 3, hence the division by 2. Pi is 3.1416 here, but 3.1415926536 for the area, and the
    // expected values depend on which is used.
    EXPECT_DOUBLE_EQ(GraphicObjectLength(&ellipse, 4), (1.5 * 7 - std::sqrt(12.0)) * 3.1416 / 2);
    Object open(TYPE_POLYLINE, {{0, 0, 1}, {3, 4}, {3, 0, 1}, {3, 1}});
    // The parts measure 5 and 1. Counting the gap from (3, 4) to (3, 0) would add 4.
    EXPECT_EQ(GraphicObjectLength(open.get(), 4), 6.0) << "parts are not joined";
    Object ring(TYPE_POLYGON, {{0, 0, 1}, {3, 0}, {3, 4}});
    // The sides given are 3 and 4; the missing one back to (0, 0) adds 5.
    EXPECT_EQ(GraphicObjectLength(ring.get(), 4), 12.0) << "the ring is closed back to its first vertex";
    // In degrees: a degree of latitude is 111304.4675 m everywhere.
    Object north(TYPE_POLYLINE, {{10, 0, 1}, {10, 1}});
    EXPECT_DOUBLE_EQ(GraphicObjectLength(north.get(), 15), 111304.4675);
    GRAPHIC_OBJECT point = Shape(TYPE_POINT, 1, 1, 0, 0);
    EXPECT_EQ(GraphicObjectLength(&point, 4), 0.0);
}

TEST(objectmeasures, AreaSubtractsHolesWhicheverWayTheRingsRun)
{
    for (bool reversed : {false, true}) {
        std::vector<P> hole = {{2, 2, 1}, {4, 2}, {4, 4}, {2, 4}, {2, 2}};
        if (reversed) {
            hole = {{2, 2, 1}, {2, 4}, {4, 4}, {4, 2}, {2, 2}};
        }
        std::vector<P> all = {{0, 0, 1}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
        all.insert(all.end(), hole.begin(), hole.end());
        Object region(TYPE_POLYGON, all);
        // The square of 100 less the hole of 4. Simply adding signed areas would give 96 for only
        // one of the two directions of the hole.
        EXPECT_DOUBLE_EQ(GraphicObjectArea(region.get(), 4), 96.0);
        // Working out the area also writes to the object: it sets bit 4 on the hole's first
        // vertex, here at index 5, after the five of the outer ring.
        EXPECT_TRUE(region.Vertices()[5].wFlags & 4) << "the hole is marked";
        EXPECT_FALSE(region.Vertices()[0].wFlags & 4);
    }
    GRAPHIC_OBJECT rect = Shape(TYPE_RECT_REGION, 0, 0, 4, 3);
    EXPECT_EQ(GraphicObjectArea(&rect, 4), 12.0);
    GRAPHIC_OBJECT ellipse = Shape(TYPE_ELLIPSE_REGION, 0, 0, 4, 2);
    EXPECT_DOUBLE_EQ(GraphicObjectArea(&ellipse, 4), 8 * 3.1415926536 / 4);
    GRAPHIC_OBJECT line = Shape(TYPE_RECT_LINE, 0, 0, 4, 3);
    EXPECT_EQ(GraphicObjectArea(&line, 4), 0.0);
}

TEST(objectmeasures, LabelPoints)
{
    Object five(TYPE_POLYLINE, {{0, 0, 1}, {2, 0}, {4, 0}, {6, 0}, {8, 0}});
    double x = 0, y = 0;
    GetLabelPoint(five.get(), x, y);
    // The label goes halfway between vertices count / 2 - 1 and count / 2. For five vertices these
    // are 1 and 2, so the result is 3 and not the middle vertex at 4; for four vertices they are
    // the same two.
    EXPECT_EQ(x, 3.0);
    Object four(TYPE_POLYLINE, {{0, 0, 1}, {2, 0}, {4, 0}, {6, 0}});
    GetLabelPoint(four.get(), x, y);
    EXPECT_EQ(x, 3.0);
    Object square(TYPE_POLYGON, {{0, 0, 1}, {4, 0}, {4, 4}, {0, 4}, {0, 0}});
    GetLabelPoint(square.get(), x, y);
    EXPECT_DOUBLE_EQ(x, 2.0);
    EXPECT_DOUBLE_EQ(y, 2.0);
    GRAPHIC_OBJECT rect = Shape(TYPE_RECT_LINE, 0, 0, 4, 2);
    GetLabelPoint(&rect, x, y);
    EXPECT_EQ(x, 2.0);
    EXPECT_EQ(y, 1.0);
}

TEST(objectmeasures, JoiningPartsIntoOneChain)
{
    Object line(TYPE_POLYLINE, {{0, 0, 1}, {1, 0}, {3, 0, 1}, {2, 0}});
    // The second part is reversed because its end (2, 0) is the one that meets (1, 0). That leaves
    // its starting flag on the last vertex, which MakeSinglePart then clears.
    JoinLineParts(line.get());
    std::vector<GRAPHIC_VERTEX> v = line.Vertices();
    const double xs[] = {0, 1, 2, 3};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ByValue(v[i].x), xs[i]);
    EXPECT_EQ(v[3].wFlags, 1) << "the flag travels with its vertex";
    MakeSinglePart(line.get());
    v = line.Vertices();
    EXPECT_EQ(v[0].wFlags, 1);
    EXPECT_EQ(v[3].wFlags, 0);
}

TEST(objectmeasures, MergingObjectsOfAClass)
{
    GraphicObjectArray objects;
    Object a(TYPE_POLYLINE, {{0, 0, 1}, {1, 0}});
    Object b(TYPE_POLYLINE, {{3, 0, 1}, {2, 0}});
    GRAPHIC_OBJECT point = Shape(TYPE_POINT, 9, 9, 0, 0);
    objects.Add(a.o);
    objects.Add(point);
    objects.Add(b.o);
    GRAPHIC_OBJECT merged{};
    // The point between the two lines is of another class and is left out. The second line is
    // turned round so that it continues the first.
    ASSERT_EQ(MergeGraphicObjects(&objects, OBJ_CLASS_LINE, TYPE_POLYLINE, &merged), 1);
    EXPECT_EQ(ByValue(merged.record.dwCount), 4u);
    EXPECT_EQ(ByValue(merged.record.x2), 3.0);
    CMemBlock::Lock(&merged.data);
    const GRAPHIC_VERTEX* v = CMemBlock::GetPointerAs<GRAPHIC_VERTEX>(&merged.data);
    EXPECT_EQ(ByValue(v[2].x), 2.0);
    EXPECT_EQ(v[3].wFlags, 0) << "one part";
    CMemBlock::Unlock(&merged.data);
    FreeGraphicObject(&merged);
}

TEST(objectmeasures, ConversionsBetweenLinesAndRegions)
{
    Object region(TYPE_POLYGON, {{0, 0, 1}, {4, 0}, {4, 4}, {0, 0}});
    region->wStyleSource = STYLE_SOURCE_OBJECT;
    region->regionStyle.outline.crColor = 0x1234;
    ASSERT_EQ(ConvertLineArea(region.get()), 1);
    EXPECT_EQ(GetObjectType(region->record.wType), TYPE_POLYLINE);
    // The region's outline colour becomes the colour of the line.
    EXPECT_EQ(region->lineStyle.crColor, 0x1234u);

    Object line(TYPE_POLYLINE, {{0, 0, 1}, {1, 1}, {5, 5, 1}, {6, 5}, {6, 6}});
    ASSERT_EQ(ConvertLineArea(line.get()), 1);
    EXPECT_EQ(GetObjectType(line->record.wType), TYPE_POLYGON);
    // Two vertices cannot enclose an area, so the first part is dropped and 5 - 2 = 3 remain.
    EXPECT_EQ(ByValue(line->record.dwCount), 3u) << "only the part of three vertices stays";
    EXPECT_EQ(ByValue(line.Vertices()[0].x), 5.0);

    Object shortLine(TYPE_POLYLINE, {{0, 0, 1}, {1, 1}});
    // The call fails because no part is long enough, yet the type has already been changed. A
    // caller that needs the line after a failure has to keep a copy.
    EXPECT_EQ(ConvertLineArea(shortLine.get()), -1);
    EXPECT_EQ(GetObjectClass(shortLine->record.wType), OBJ_CLASS_REGION) << "the class is changed even then";
}

TEST(objectmeasures, FittingAndScaling)
{
    Object line(TYPE_POLYLINE, {{10, 10, 1}, {20, 20}});
    // The vertices come out relative to the first corner of the extent, (20 - 10) * 2 = 20, while
    // the record's corners are doubled themselves, from 10 and 20 to 20 and 40.
    ScaleGraphicObject(line.get(), 2);
    EXPECT_EQ(ByValue(line.Vertices()[1].x), 20.0);
    EXPECT_EQ(ByValue(line.Vertices()[0].x), 0.0);
    EXPECT_EQ(ByValue(line->record.x1), 20.0);
    EXPECT_EQ(ByValue(line->record.x2), 40.0);

    Object fit(TYPE_POLYLINE, {{0, 0, 1}, {10, 5}});
    // The extent of 10 by 5 is stretched to 20 by 10, so the far vertex lands at 100 + 10 * 2 and
    // 100 + 5 * 2.
    FitGraphicObjectToRect(fit.get(), 100, 100, 120, 110);
    EXPECT_EQ(ByValue(fit.Vertices()[1].x), 120.0);
    EXPECT_EQ(ByValue(fit.Vertices()[1].y), 110.0);
}

TEST(objectmeasures, SmoothingReplacesCornersWithCurves)
{
    Object line(TYPE_POLYLINE, {{0, 0, 1}, {10, 0}, {10, 10}});
    ASSERT_EQ(SmoothPolyline(line.get()), 1);
    const std::vector<GRAPHIC_VERTEX> v = line.Vertices();
    ASSERT_GT(v.size(), 4u);
    EXPECT_EQ(ByValue(v.front().x), 0.0);
    EXPECT_EQ(ByValue(v.back().y), 10.0);
    EXPECT_EQ(ByValue(v[1].x), 5.0) << "the curve starts halfway along the first side";
    // Many hairpin turns make more vertices than the first estimate: the
    // block grows rather than overflowing.
    std::vector<P> zigzag = {{0, 0, 1}};
    // Each side runs the full 1000 across while y rises by only 0.001, so the line turns back
    // almost on itself at every inner vertex.
    for (int i = 1; i < 200; ++i)
        zigzag.push_back({double(i % 2 ? 1000 : 0), double(i) * 0.001});
    Object hairpins(TYPE_POLYLINE, zigzag);
    EXPECT_EQ(SmoothPolyline(hairpins.get()), 1);
    // Of the 200 vertices, 198 are corners, and together they give more than 26 vertices each.
    EXPECT_GT(ByValue(hairpins->record.dwCount), 198u * 26u);
    Object two(TYPE_POLYLINE, {{0, 0, 1}, {1, 1}});
    // Two vertices have no corner between them, so there is nothing to smooth.
    EXPECT_EQ(SmoothPolyline(two.get()), -1);
}

TEST(objectmeasures, ArrayFormsOfTheCleanUps)
{
    GRAPHIC_VERTEX v[] = {{1, 0, 0}, {0, 1, 1}, {0, 1, 1}, {0, 2, 2}, {1, 5, 5}, {1, 6, 6}, {0, 7, 7}};
    int count = 7;
    // The new count is both returned and written back to the argument; the vertices kept move to
    // the front of the same array.
    EXPECT_EQ(RemoveDuplicateVerticesInPlace(v, count), 5);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(v[3].x, 6.0);

    VertexArray rings;
    for (const GRAPHIC_VERTEX& g : std::vector<GRAPHIC_VERTEX>{
             {1, 0, 0}, {0, 10, 0}, {0, 10, 10}, {1, 20, 20}, {0, 30, 20}, {0, 30, 30}, {0, 20, 20}})
        rings.Add(const_cast<GRAPHIC_VERTEX&>(g));
    EXPECT_EQ(ClosePolygonRingsArray(&rings), 8);
    EXPECT_EQ(rings[3].x, 0.0);
    EXPECT_EQ(rings[4].wFlags, 1);
}

TEST(objectmeasures, NodingTwoVertexLists)
{
    VertexArray a, b;
    for (GRAPHIC_VERTEX g : {GRAPHIC_VERTEX{1, 0, 0}, GRAPHIC_VERTEX{0, 2, 2}})
        a.Add(g);
    for (GRAPHIC_VERTEX g : {GRAPHIC_VERTEX{1, 0, 2}, GRAPHIC_VERTEX{0, 2, 0}, GRAPHIC_VERTEX{0, 2, 2}})
        b.Add(g);
    // The diagonals cross at (1, 1), which is inserted into both lists. The end (2, 2) is already
    // in both, so it is only marked, leaving three and four vertices.
    EXPECT_TRUE(NodeVertexArrays(&a, &b));
    ASSERT_EQ(a.GetSize(), 3);
    EXPECT_EQ(ByValue(a[1].x), 1.0);
    // Bit 4 marks a node here, whereas GraphicObjectArea uses it for holes, so its meaning depends
    // on which function ran last.
    EXPECT_EQ(a[1].wFlags, 4);
    ASSERT_EQ(b.GetSize(), 4);
    EXPECT_EQ(ByValue(b[1].y), 1.0);
    EXPECT_TRUE(a[2].wFlags & 4) << "the shared end (2, 2)";
    EXPECT_TRUE(b[3].wFlags & 4);

    CDWordArray x, y;
    x.Add(1);
    y.Add(1);
    EXPECT_FALSE(DWordArraysDiffer(&x, &y));
    y.Add(2);
    EXPECT_TRUE(DWordArraysDiffer(&x, &y));
}

TEST(objectmeasures, DistancesInDegreesShrinkEastWest)
{
    GRAPHIC_OBJECT point = Shape(TYPE_POINT, 1, 60, 0, 0);
    const double d = DistanceToGraphicObject(&point, 0, 60, 15);
    // At latitude 60 a degree of longitude is half as long as a degree of latitude, the cosine of
    // 60 degrees being 0.5.
    EXPECT_NEAR(d, 111304.4675 * 0.5, 1e-3);
    EXPECT_EQ(DistanceToGraphicObject(&point, 0, 60, 4), 1.0);
    Object line(TYPE_POLYLINE, {{0, 0, 1}, {10, 0}});
    // The distance is to the nearest vertex, (10, 0), and not to the line itself, which passes
    // only 3 away.
    EXPECT_EQ(DistanceToGraphicObject(line.get(), 9, 3, 4), std::sqrt(10.0));
}

TEST(objectmeasures, AVertexListWithoutReadableDataIsNoHit)
{
    // The record counts vertices, but no block holds them.
    Object line(TYPE_POLYLINE);
    line->record.dwCount = 3;
    // The count alone must not be trusted: without a block, or with a null data pointer in the
    // second form, the answer is -1.
    EXPECT_EQ(DistanceToGraphicObject(line.get(), 9, 3, 4), -1.0);
    EXPECT_EQ(DistanceToGraphicObject(&line->record, nullptr, 9, 3, 4), -1.0);
}

TEST(objectmeasures, AppendingObjectsOfTheSameType)
{
    Object a(TYPE_POLYLINE, {{0, 0, 1}, {1, 0}});
    Object b(TYPE_POLYLINE, {{5, 5, 1}, {6, 6}});
    ASSERT_EQ(AppendGraphicObject(a.get(), b.get()), 1);
    EXPECT_EQ(ByValue(a->record.dwCount), 4u);
    EXPECT_EQ(ByValue(a->record.x2), 6.0);
    // Source and target share one block here, so growing the target must not spoil the vertices
    // still to be copied. Four become eight, and the last is again (6, 6).
    EXPECT_EQ(AppendGraphicObject(a.get(), a.get()), 1) << "an object appended to itself";
    EXPECT_EQ(ByValue(a->record.dwCount), 8u);
    EXPECT_EQ(a.Vertices()[7].x, 6.0);
    Object region(TYPE_POLYGON, {{0, 0, 1}, {1, 0}, {1, 1}});
    EXPECT_EQ(AppendGraphicObject(a.get(), region.get()), -1);
    GRAPHIC_OBJECT empty{};
    // An all-zero object accepts a source of another type and takes over its vertices, whereas a
    // line refuses a region with -1.
    ASSERT_EQ(AppendGraphicObject(&empty, region.get()), 1);
    EXPECT_EQ(ByValue(empty.record.dwCount), 3u);
    FreeGraphicObject(&empty);
}
