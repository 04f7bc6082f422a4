/*
 * Exercises the operations on single graphic objects: freeing and copying, extents, text label
 * boxes, hit tests, snapping, moving and rotating, and cleaning up vertex lists. Vertex-list
 * objects come from a fixture that fills a memory block, sets the count, then computes the extent,
 * and that frees the block when it goes out of scope. Text cases instead use a record beside a
 * plain byte buffer. Many expected values are compared exactly, so the arithmetic in the tests has
 * to round as the tested code does. The simulated allocation failures are global state and are
 * switched off again straight after the call they are meant for.
 */
#include "engine/geometry/objectgeometry.h"
#include "engine/views/textmeasure.h"

#include "engine/blocks/CMemBlock.h"

#include "platform/base/globalmem.h"
#include "tests/support/ByValue.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// The flag defaults to 0, so a row of two numbers continues a part and a row ending in 1 starts
// one: {{0, 0, 1}, {4, 2}} is one part of two vertices.
struct V {
    double x, y;
    WORD flags = 0;
};

// A working object that frees itself.
struct Object {
    GRAPHIC_OBJECT o;
    // Without vertices only the type is set, and the test fills in the record's coordinates
    // itself, as it does for points, rectangles and ellipses.
    explicit Object(WORD type, const std::vector<V>& vertices = {})
    {
        // The destructor frees the object even after the early return below, so the block's handle
        // has to be zero until memory is allocated.
        std::memset(&o, 0, sizeof o);
        o.record.wType = type;
        if (vertices.empty())
            return;
        // Alloc is given nothing but the block, so the size has to be in it beforehand.
        o.data.m_dwUsedSize = static_cast<DWORD>(vertices.size() * sizeof(GRAPHIC_VERTEX));
        CMemBlock::Alloc(&o.data);
        CMemBlock::Lock(&o.data);
        GRAPHIC_VERTEX* v = CMemBlock::GetPointerAs<GRAPHIC_VERTEX>(&o.data);
        for (std::size_t i = 0; i < vertices.size(); ++i)
            v[i] = GRAPHIC_VERTEX{vertices[i].flags, vertices[i].x, vertices[i].y};
        CMemBlock::Unlock(&o.data);
        o.record.dwCount = static_cast<DWORD>(vertices.size());
        // The extent is worked out from the stored vertices, so it comes after they are written
        // and counted. For {{0, 0, 1}, {4, 2}} it gives x2 = 4.
        ComputeObjectExtent(&o);
    }
    ~Object() { FreeGraphicObject(&o); }
    GRAPHIC_OBJECT* operator->() { return &o; }
    GRAPHIC_OBJECT* get() { return &o; }
};

// Locks a copy of the block's descriptor, which refers to the same memory, so the caller's
// descriptor is not touched. The number of vertices comes from the used size and not from a
// record's count, so the two can be checked separately.
std::vector<GRAPHIC_VERTEX> Contents(CMemBlock* block)
{
    CMemBlock view = *block;
    CMemBlock::Lock(&view);
    const GRAPHIC_VERTEX* v = CMemBlock::GetPointerAs<GRAPHIC_VERTEX>(&view);
    std::vector<GRAPHIC_VERTEX> out(v, v + view.m_dwUsedSize / sizeof(GRAPHIC_VERTEX));
    CMemBlock::Unlock(&view);
    return out;
}

// A text record and its data: a TEXT_HEADER and the text.
struct Text {
    OBJECT_RECORD record{};
    std::vector<BYTE> data;
    // The orientation is in tenths of a degree, so 900 is a quarter turn. The position stays (0,
    // 0) unless a test sets it.
    Text(const char* text, double refScale, LONG height, LONG orientation = 0)
    {
        record.wType = TYPE_TEXT;
        // The count includes the terminating zero: "abc" counts 4.
        record.dwCount = static_cast<DWORD>(std::strlen(text) + 1);
        // The buffer gets its final size before the header pointer is taken, since a later resize
        // could move it. The new bytes are zero, so the header fields not set below are zero too.
        data.resize(sizeof(TEXT_HEADER) + record.dwCount);
        TEXT_HEADER* h = reinterpret_cast<TEXT_HEADER*>(data.data());
        h->dRefScale = refScale;
        h->lf.lfHeight = height;
        h->lf.lfOrientation = orientation;
        std::strcpy(h->lf.lfFaceName, "Arial");
        std::memcpy(data.data() + sizeof(TEXT_HEADER), text, record.dwCount);
    }
};

} // namespace

TEST(objectgeometry, FreeingAndCopyingWorkingObjects)
{
    GRAPHIC_OBJECT zero{};
    // Freeing an object that never had memory must do no harm; the fixture's destructor relies on
    // this for objects without vertices.
    FreeGraphicObject(&zero);
    EXPECT_EQ(ByValue(zero.data.m_hMemory), 0u);

    GRAPHIC_OBJECT copy{};
    {
        Object line(TYPE_POLYLINE, {{0, 0, 1}, {4, 2}});
        line->wStyleSource = STYLE_SOURCE_OBJECT;
        line->lineStyle.crColor = 5;
        ASSERT_EQ(CopyGraphicObject(&copy, line.get()), 1);
        // The handles must differ, because the source frees its own block at the closing brace
        // while the copy is still read after it.
        EXPECT_NE(ByValue(copy.data.m_hMemory), ByValue(line->data.m_hMemory));
    }
    // The source is gone; the copy keeps its own vertices.
    EXPECT_EQ(ByValue(Contents(&copy.data)[1].x), 4.0);
    EXPECT_EQ(copy.lineStyle.crColor, 5u);
    EXPECT_EQ(ByValue(copy.record.x2), 4.0);
    // A copy over an object with memory reuses it rather than leaking.
    const std::size_t blocks = GlobalBlockCount();
    Object other(TYPE_POLYLINE, {{1, 1, 1}, {2, 2}, {3, 3}});
    ASSERT_EQ(CopyGraphicObject(&copy, other.get()), 1);
    // Only the second source object adds a block. Had the copy taken a new one without freeing its
    // old one, the count would be two higher.
    EXPECT_EQ(GlobalBlockCount(), blocks + 1);
    EXPECT_EQ(ByValue(copy.record.dwCount), 3u);
    FreeGraphicObject(&copy);

    // With the allocation failing, the copy returns 0 and the target has type 0, so it cannot pass
    // for an object whose vertices are there.
    SetGlobalMemoryFailures(1);
    EXPECT_EQ(CopyGraphicObject(&copy, other.get()), 0);
    SetGlobalMemoryFailures(0);
    EXPECT_EQ(copy.record.wType, 0);
}

TEST(objectgeometry, TextSizeFollowsTheReferenceScale)
{
    // The measured size in pixels divided by the reference scale.
    Text text("abc", 2.0, -20);
    ComputeGraphicExtent(&text.record, text.data.data());
    const double w2 = text.record.x2;
    const double h2 = text.record.y2;
    EXPECT_GT(w2, 0.0);
    EXPECT_GT(h2, 0.0);
    // A reference scale of 0 counts as 1 instead of dividing by zero, so the size is exactly twice
    // the one measured at scale 2.
    Text unscaled("abc", 0.0, -20);
    ComputeGraphicExtent(&unscaled.record, unscaled.data.data());
    EXPECT_DOUBLE_EQ(unscaled.record.x2, 2.0 * w2);
    EXPECT_DOUBLE_EQ(unscaled.record.y2, 2.0 * h2);
}

TEST(objectgeometry, TheLabelBoxTurnsWithTheText)
{
    Text flat("abc", 1.0, -20);
    // One vertex more than the closed ring of five needs, to show that the rest of the array is
    // cleared.
    GRAPHIC_VERTEX box[6];
    GetTextLabelBox(&flat.record, flat.data.data(), 1.0, box, 6, nullptr);
    // Corner 0 is the text's position, corner 1 lies along the text, corner 3 across it, and
    // corner 2 is opposite the position.
    const double w = box[1].x;
    const double h = box[3].y;
    EXPECT_GT(w, 0.0);
    EXPECT_GT(h, 0.0);
    EXPECT_EQ(ByValue(box[2].x), w);
    EXPECT_EQ(ByValue(box[2].y), h);
    EXPECT_EQ(box[0].wFlags, 1);
    EXPECT_EQ(box[4].wFlags, 0);
    EXPECT_EQ(ByValue(box[5].x), 0.0) << "cleared";

    Text turned("abc", 1.0, -20, 900);
    GetTextLabelBox(&turned.record, turned.data.data(), 1.0, box, 5, nullptr);
    // A quarter turn sends the side along the text from (w, 0) to (0, -w) and the side across it
    // from (0, h) to (h, 0). The comparison allows a small error because the cosine of the
    // converted angle is not exactly zero.
    EXPECT_NEAR(box[1].x, 0.0, 1e-6);
    EXPECT_NEAR(box[1].y, -w, 1e-6);
    EXPECT_NEAR(box[3].x, h, 1e-6);
    EXPECT_NEAR(box[3].y, 0.0, 1e-6);
    EXPECT_NEAR(box[2].x, h, 1e-6);
    EXPECT_NEAR(box[2].y, -w, 1e-6);
    EXPECT_EQ(ByValue(box[4].x), 0.0);

    // At twice the scale the font is twice as high, the box the same in
    // map units.
    GetTextLabelBox(&flat.record, flat.data.data(), 2.0, box, 5, nullptr);
    // Text is measured in whole pixels, so a font twice as high need not measure exactly twice as
    // much; hence the tolerance of one map unit.
    EXPECT_NEAR(box[3].y, h, 1.0);

    GRAPHIC_OBJECT outline{};
    // The outline is an object with its own memory and a finished extent, and the caller has to
    // free it.
    BuildTextLabelObject(&flat.record, flat.data.data(), 1.0, &outline);
    EXPECT_EQ(outline.record.wType, TYPE_POLYLINE);
    EXPECT_EQ(ByValue(outline.record.dwCount), 5u);
    EXPECT_EQ(ByValue(outline.record.x2), w);
    FreeGraphicObject(&outline);
}

TEST(objectgeometry, TheLabelBoxIsWorkedOutInTheOrderOfItsFormula)
{
    // Each side is c W / s and d H / s: the cosine or sine times the size in
    // pixels, then divided by the scale. Picks and selections compare the
    // box bit for bit, so the order counts.
    const LONG orientations[] = {300, 457, 1234, -450, 2000};
    // None of these is a power of two. Dividing by a power of two is exact and would hide a change
    // in the order of the operations.
    const double scales[] = {3.0, 0.7, 7.3};
    for (LONG orientation : orientations) {
        for (double s : scales) {
            Text text("Avenyn", 1.0, -20, orientation);
            // A position away from the origin makes the final additions round as well.
            text.record.x1 = 12.5;
            text.record.y1 = -3.25;
            GRAPHIC_VERTEX box[5];
            GetTextLabelBox(&text.record, text.data.data(), s, box, 5, nullptr);
            const double ax = text.record.x1, ay = text.record.y1;
            // The sizes in pixels are whole numbers.
            const double W = std::round(std::hypot(box[1].x - ax, box[1].y - ay) * s);
            const double H = std::round(std::hypot(box[3].x - ax, box[3].y - ay) * s);
            ASSERT_GT(W, 0.0);
            // Pi has to keep exactly these digits: a longer value would change the last bits of
            // the sine and cosine, and the exact comparisons below would fail. An orientation of
            // 300 becomes 30 degrees here.
            const double a = orientation / 10.0 * 3.1415926536 / 180.0;
            const double c = std::cos(a), d = std::sin(a);
            // This is evaluated as (c * W) / s. Writing c * (W / s) can differ in the last bit.
            const double x1 = ax + c * W / s, y1 = ay - d * W / s;
            EXPECT_EQ(ByValue(box[1].x), x1) << orientation << " at " << s;
            EXPECT_EQ(ByValue(box[1].y), y1) << orientation << " at " << s;
            // Corner 2 is reached from corner 1, so the sum is (ax + c * W / s) + d * H / s, added
            // in that order.
            EXPECT_EQ(ByValue(box[2].x), x1 + d * H / s) << orientation << " at " << s;
            EXPECT_EQ(ByValue(box[2].y), y1 + c * H / s) << orientation << " at " << s;
            EXPECT_EQ(box[3].x, ax + d * H / s) << orientation << " at " << s;
            EXPECT_EQ(box[3].y, ay + c * H / s) << orientation << " at " << s;
        }
    }
}

TEST(objectgeometry, AFontHeightBeyondAnyFontIsHeldAtTheLargestDrawn)
{
    // A tiny reference scale read from a file, or a huge view scale, makes
    // the height at the view overflow any font height.
    Text largest("abc", 1.0, -MAX_TEXT_HEIGHT);
    GRAPHIC_VERTEX box[5];
    GetTextLabelBox(&largest.record, largest.data.data(), 1.0, box, 5, nullptr);
    const double w = box[1].x, h = box[3].y;
    ASSERT_GT(w, 0.0);
    const struct {
        // The height at the view grows with the view scale and shrinks with the reference scale:
        // 20 * 1e30 / 0.5 is 4e31, far beyond a LONG. Dividing by 4.9e-324 even gives infinity.
        double refScale, scale;
    } rows[] = {{1e-300, 1.0}, {4.9e-324, 1.0}, {1.0, 1e300}, {0.5, 1e30}};
    for (const auto& row : rows) {
        Text text("abc", row.refScale, -20);
        GetTextLabelBox(&text.record, text.data.data(), row.scale, box, 5, nullptr);
        // Only the font height is held. The box is still divided by the view scale to get map
        // units, so at 1e30 it is w / 1e30 wide.
        EXPECT_EQ(ByValue(box[1].x), w / row.scale) << row.refScale << " at " << row.scale;
        EXPECT_EQ(ByValue(box[3].y), h / row.scale) << row.refScale << " at " << row.scale;
    }
}

TEST(objectgeometry, DistancesToObjectsAtScaleOne)
{
    Object point(TYPE_POINT);
    point->record.x1 = 3;
    point->record.y1 = 4;
    // A point returns its straight distance, here from a 3-4-5 triangle.
    EXPECT_EQ(GraphicObjectDistance(point.get(), 0, 0, 1.0), 5.0);

    Object near(TYPE_POLYLINE, {{-10, 4, 1}, {10, 4}});
    // A line within reach returns 0 and not its distance of 4, while a miss is -1. A caller must
    // therefore test for a negative result, not for zero.
    EXPECT_EQ(GraphicObjectDistance(near.get(), 0, 0, 1.0), 0.0);
    Object far(TYPE_POLYLINE, {{-10, 6, 1}, {10, 6}});
    EXPECT_EQ(GraphicObjectDistance(far.get(), 0, 0, 1.0), -1.0);

    Object square(TYPE_POLYGON, {{0, 0, 1}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    // Inside a region the result matches the sum of the x and y distances to the nearest corner: 2
    // + 3 from (0, 0) here, and 1 + 1 from (10, 10) for the rectangle below.
    EXPECT_EQ(GraphicObjectDistance(square.get(), 2, 3, 1.0), 5.0);
    EXPECT_EQ(GraphicObjectDistance(square.get(), 0, 5, 1.0), -1.0) << "on the outline is a miss";

    Object rect(TYPE_RECT_REGION);
    rect->record.x2 = 10;
    rect->record.y2 = 10;
    EXPECT_EQ(GraphicObjectDistance(rect.get(), 9, 9, 1.0), 2.0);
    EXPECT_EQ(GraphicObjectDistance(rect.get(), 11, 9, 1.0), -1.0);
}

TEST(objectgeometry, ObjectsAgainstRectangles)
{
    Object square(TYPE_POLYGON, {{0, 0, 1}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
    EXPECT_FALSE(GraphicObjectCrossesRect(square.get(), 40, 40, 60, 60)) << "enclosing is not crossing";
    // The whole outline lies inside this rectangle, which counts as crossing although no side cuts
    // the rectangle's edges.
    EXPECT_TRUE(GraphicObjectCrossesRect(square.get(), -10, -10, 110, 110));
    EXPECT_TRUE(GraphicObjectCrossesRect(square.get(), 90, 40, 110, 60));
    Object ellipse(TYPE_ELLIPSE_LINE);
    ellipse->record.x2 = 10;
    ellipse->record.y2 = 10;
    EXPECT_TRUE(GraphicObjectCrossesRect(ellipse.get(), 9, 4, 12, 6));
    // The ellipse has its centre at (5, 5) and a radius of 5. The rectangle's nearest corner, (1,
    // 1), is about 5.66 away, so only the ellipse's bounding box is met.
    EXPECT_FALSE(GraphicObjectCrossesRect(ellipse.get(), 0, 0, 1, 1)) << "a corner outside the ellipse";
}

TEST(objectgeometry, SnappingMovesThePointOntoTheObject)
{
    Object line(TYPE_POLYLINE, {{0, 0, 1}, {10, 0}, {10, 10}});
    double x = 9, y = 2;
    // The snap goes to a vertex, not to the nearest place on a side: (10, 2) is only 1 away, but
    // the point moves to (10, 0) at the square root of 1 + 4.
    EXPECT_NEAR(SnapToGraphicObject(line.get(), x, y), std::sqrt(5.0), 1e-12);
    EXPECT_EQ(x, 10.0);
    EXPECT_EQ(y, 0.0);
    Object rect(TYPE_RECT_LINE);
    rect->record.x2 = 4;
    rect->record.y2 = 3;
    x = 5;
    y = 3;
    EXPECT_EQ(SnapToGraphicObject(rect.get(), x, y), 1.0);
    EXPECT_EQ(x, 4.0);
    EXPECT_EQ(y, 3.0);
}

TEST(objectgeometry, HandlesAreHitWithinEightPixels)
{
    GraphicObjectArray objects;
    GRAPHIC_OBJECT point{};
    point.record.wType = TYPE_POINT;
    point.record.x1 = 4; // Manhattan 4: the tolerance at scale 2
    objects.Add(point);
    Object line(TYPE_POLYLINE, {{0, 4, 1}, {50, 50}});
    objects.Add(line.o);
    GRAPHIC_OBJECT rect{};
    rect.record.wType = TYPE_RECT_LINE;
    rect.record.x1 = -1;
    rect.record.y1 = -1;
    rect.record.x2 = 1;
    rect.record.y2 = 2;
    objects.Add(rect);
    double x = 0, y = 0;
    // Eight pixels at scale 2 are 4 map units, measured as the sum of the x and y distances.
    EXPECT_EQ(HitTestHandles(&objects, x, y, 2.0), 3);
    EXPECT_EQ(objects[0].bHandleHit, 1) << "a point at exactly the tolerance";
    EXPECT_EQ(objects[1].bHandleHit, 0) << "a vertex must be strictly nearer";
    EXPECT_EQ(objects[2].bHandleHit, 1);
    // From the pointer at (0, 0) the first corner is 2 away and the second 3. Measured from (0,
    // 4), the vertex handed back through x and y, the order would turn round, 6 against 3, so the
    // pointer's own position has to be kept for the later objects.
    EXPECT_EQ(objects[2].dwHandleIndex, 0u) << "nearer (x1, y1)";
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(y, 4.0) << "the vertex found for the last vertex list";

    // A far line first does not keep a point at the pointer from being hit.
    GraphicObjectArray two;
    Object farLine(TYPE_POLYLINE, {{100, 100, 1}, {200, 200}});
    two.Add(farLine.o);
    GRAPHIC_OBJECT here{};
    here.record.wType = TYPE_POINT;
    two.Add(here);
    x = 0;
    y = 0;
    HitTestHandles(&two, x, y, 1.0);
    EXPECT_EQ(two[1].bHandleHit, 1);
}

TEST(objectgeometry, MovingAndRotatingRecords)
{
    OBJECT_RECORD point{};
    point.wType = TYPE_POINT;
    point.x1 = 10;
    // The fifth argument turns the position about the given centre, in degrees and from x towards
    // y; the sixth turns the text itself.
    RotateRecord(&point, nullptr, 0, 0, 90, 0);
    EXPECT_NEAR(point.x1, 0.0, 1e-9);
    EXPECT_NEAR(point.y1, 10.0, 1e-9);

    OBJECT_RECORD rect{};
    rect.wType = TYPE_RECT_REGION;
    rect.x1 = 10;
    rect.x2 = 20;
    rect.y2 = 5;
    OBJECT_RECORD same = rect;
    RotateRecord(&same, nullptr, 15, 2.5, 90, 0);
    EXPECT_EQ(std::memcmp(&same, &rect, sizeof rect), 0) << "about its own centre nothing changes";
    // About another centre the first corner turns, from (10, 0) to (0, 10), and the rectangle
    // stays upright with its width of 10 and height of 5, ending at (10, 15).
    RotateRecord(&rect, nullptr, 0, 0, 90, 0);
    EXPECT_NEAR(rect.x1, 0.0, 1e-9);
    EXPECT_NEAR(rect.y1, 10.0, 1e-9);
    EXPECT_NEAR(rect.x2, 10.0, 1e-9);
    EXPECT_NEAR(rect.y2, 15.0, 1e-9);

    // The orientation is stored in whole tenths of a degree, so -12.34 becomes -123 and the rest
    // is lost.
    for (const auto& [angle, stored] : {std::pair{45.7, 457}, std::pair{-12.34, -123}}) {
        Text text("t", 1.0, -10);
        RotateRecord(&text.record, text.data.data(), 0, 0, 0, angle);
        EXPECT_EQ(reinterpret_cast<TEXT_HEADER*>(text.data.data())->lf.lfOrientation, stored);
    }

    Object line(TYPE_POLYLINE, {{0, 0, 1}, {2, 1}});
    MoveGraphicObject(line.get(), 3, -1);
    EXPECT_EQ(ByValue(Contents(&line->data)[1].x), 5.0);
    EXPECT_EQ(ByValue(line->record.y1), -1.0);
    // After the move the line runs from (3, -1) to (5, 0). Half a turn about its first vertex
    // takes the second to (1, -2), so the left edge of the extent has to go from 3 to 1.
    RotateGraphicObject(line.get(), 3, -1, 180, 0);
    EXPECT_NEAR(Contents(&line->data)[1].x, 1.0, 1e-9);
    EXPECT_NEAR(line->record.x1, 1.0, 1e-9) << "the box follows the vertices";

    GRAPHIC_OBJECT font{};
    font.record.wType = TYPE_POINT;
    font.pointStyle.bKind = POINT_KIND_FONT;
    RotateGraphicObject(&font, 0, 0, 12.5, 0);
    // A point drawn from a font turns with its position, and the angle is stored in tenths with
    // the sign reversed.
    EXPECT_EQ(ByValue(font.pointStyle.param.font.nEscapement), -125);
}

TEST(objectgeometry, ShapesBecomeVertexLists)
{
    Object ellipse(TYPE_ELLIPSE_REGION);
    ellipse->record.x1 = 1;
    ellipse->record.x2 = 5;
    ellipse->record.y2 = 2;
    ShapeToVertexList(ellipse.get());
    EXPECT_EQ(ByValue(ellipse->record.dwCount), 65u);
    EXPECT_EQ(GetObjectType(ellipse->record.wType), TYPE_POLYGON);
    EXPECT_EQ(ByValue(ellipse->record.x2), 5.0);
    Object point(TYPE_POINT);
    // A point has no outline to convert, so it must not get a vertex block.
    ShapeToVertexList(point.get());
    EXPECT_EQ(ByValue(point->data.m_hMemory), 0u);
}

TEST(objectgeometry, DuplicateVerticesAndOnePointPartsGo)
{
    CMemBlock block{};
    const GRAPHIC_VERTEX input[] = {{1, 0, 0}, {0, 1, 1}, {0, 1, 1}, {0, 2, 2}, {1, 5, 5}, {1, 6, 6}, {0, 7, 7}};
    block.m_dwUsedSize = sizeof input;
    CMemBlock::Alloc(&block);
    CMemBlock::Write(&block, 0, input, sizeof input);
    // The second (1, 1) goes, and so does (5, 5), the only vertex of its part: seven vertices
    // become five. The part starting at (6, 6) keeps its flag.
    EXPECT_EQ(RemoveDuplicateVertices(&block), 5);
    const std::vector<GRAPHIC_VERTEX> out = Contents(&block);
    ASSERT_EQ(out.size(), 5u);
    const double xs[] = {0, 1, 2, 6, 7};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ByValue(out[i].x), xs[i]);
    EXPECT_EQ(out[3].wFlags, 1);

    // A part that starts with two equal vertices keeps both.
    const GRAPHIC_VERTEX start[] = {{1, 3, 3}, {0, 3, 3}};
    block.m_dwUsedSize = sizeof start;
    CMemBlock::FitToSize(&block);
    CMemBlock::Write(&block, 0, start, sizeof start);
    EXPECT_EQ(RemoveDuplicateVertices(&block), 2);

    // Out of memory: the block is as it was.
    SetGlobalMemoryFailures(1);
    EXPECT_THROW(RemoveDuplicateVertices(&block), CMemoryException);
    SetGlobalMemoryFailures(0);
    // The caller still owns the block after the exception, with the same used size, and frees it
    // below.
    EXPECT_EQ(ByValue(block.m_dwUsedSize), sizeof start);
    CMemBlock::Free(&block);
}

TEST(objectgeometry, OpenRingsAreClosed)
{
    CMemBlock block{};
    const GRAPHIC_VERTEX input[] = {{1, 0, 0},   {0, 10, 0},  {0, 10, 10}, {1, 20, 20},
                                    {0, 30, 20}, {0, 30, 30}, {0, 20, 20}};
    block.m_dwUsedSize = sizeof input;
    CMemBlock::Alloc(&block);
    CMemBlock::Write(&block, 0, input, sizeof input);
    // Growing fails: nothing changes.
    SetGlobalMemoryFailures(1, 1);
    EXPECT_THROW(ClosePolygonRings(&block), CMemoryException);
    SetGlobalMemoryFailures(0);
    EXPECT_EQ(ByValue(block.m_dwUsedSize), sizeof input);
    // Index 3 still holds the start of the second ring, so no vertex was shifted before the memory
    // had grown.
    EXPECT_EQ(Contents(&block)[3].x, 20.0);

    // The first ring ends at (10, 10) and gets a copy of (0, 0); the second already ends where it
    // starts. Seven vertices become eight.
    EXPECT_EQ(ClosePolygonRings(&block), 8);
    const std::vector<GRAPHIC_VERTEX> out = Contents(&block);
    EXPECT_EQ(out[3].x, 0.0);
    EXPECT_EQ(out[3].y, 0.0);
    // The closing vertex takes the coordinates of the ring's first vertex but not its flag, which
    // would start a new part there.
    EXPECT_EQ(out[3].wFlags, 0);
    EXPECT_EQ(ByValue(out[4].x), 20.0);
    EXPECT_EQ(out[4].wFlags, 1);
    EXPECT_EQ(out[7].x, 20.0);
    EXPECT_EQ(ClosePolygonRings(&block), 8) << "closed rings stay as they are";
    CMemBlock::Free(&block);
}
