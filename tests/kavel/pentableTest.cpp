/*
 * Runs the pen and drawing calls against a device context that records what reaches it. Creating a
 * pen fills a slot in a table of ten; selecting it copies the slot's values into the current pen,
 * which the line and shape calls then use. Styles 0 to 4 go to the platform, while negative ones
 * name library records, -1 being the first, so a library has to be loaded before such a pen is
 * selected. The current point is kept apart from the device context's position, and the two can
 * differ after clipping.
 */
#include "kavel/pentable.h"

#include "tests/kavel/DrawingTest.h"

#include "platform/gdi/winapi/GdiObject.h"

using kavel::CurrentPen;
using kavel::CurrentPoint;
using kavel::PenCount;
using kavel::PenTableEntry;

namespace {

using PenTableTest = DrawingTest;

TEST_F(PenTableTest, TwelvePensWrapIntoSlotZero)
{
    std::vector<HPEN> pens;
    // The red part equals i, which tells the pens apart. Once ten slots are full, each further pen
    // overwrites slot 0, so pens[10] replaces pens[0] and is itself replaced by pens[11].
    for (int i = 0; i < 12; ++i)
        pens.push_back(QLCreatePen(i % 5, 1, RGB(i, 0, 0), 1.0f));
    EXPECT_EQ(PenCount(), 10);
    EXPECT_EQ(PenTableEntry(0).hPen, pens[11]);
    EXPECT_EQ(PenTableEntry(0).crColour, RGB(11, 0, 0));
    for (int slot = 1; slot < 10; ++slot)
        EXPECT_EQ(PenTableEntry(slot).hPen, pens[slot]) << slot;

    // The 1st and 11th pens are no longer known: selecting one makes the
    // current pen plain, deleting one only deletes the platform pen.
    QLSelectObject(Hdc(), pens[3]);
    EXPECT_EQ(CurrentPen().nStyle, 3);
    QLSelectObject(Hdc(), pens[10]);
    // pens[10] was created with style 0, so the 1 comes from its being unknown and not from the
    // pen itself.
    EXPECT_EQ(CurrentPen().nStyle, 1);
    EXPECT_EQ(CurrentPen().crColour, RGB(3, 0, 0)); // the rest of the current pen stays
    // GDI does not allow a pen to be deleted while it is selected into a device context, so a
    // stock pen takes its place first.
    QLSelectObject(Hdc(), ::GetStockObject(BLACK_PEN));
    EXPECT_TRUE(QLDeleteObject(pens[0]));
    EXPECT_TRUE(QLDeleteObject(pens[10]));
    EXPECT_EQ(PenCount(), 10);
    EXPECT_EQ(LookupGdiObject(pens[0]), nullptr);
}

TEST_F(PenTableTest, DeleteMovesLaterPensDown)
{
    HPEN a = QLCreatePen(0, 1, RGB(1, 0, 0), 1.0f);
    HPEN b = QLCreatePen(2, 3, RGB(2, 0, 0), 2.5f);
    HPEN c = QLCreatePen(0, 1, RGB(3, 0, 0), 1.0f);
    // Slots close up after a deletion, so a slot number is no lasting name for a pen; the handle
    // is.
    EXPECT_TRUE(QLDeleteObject(a));
    EXPECT_EQ(PenCount(), 2);
    EXPECT_EQ(PenTableEntry(0).hPen, b);
    EXPECT_EQ(PenTableEntry(1).hPen, c);

    QLSelectObject(Hdc(), b);
    EXPECT_EQ(CurrentPen().hPen, b);
    EXPECT_EQ(CurrentPen().nStyle, 2);
    EXPECT_EQ(CurrentPen().nWidth, 3);
    EXPECT_EQ(CurrentPen().fScale, 2.5f);
    // Deleting leaves the current pen as it was.
    QLSelectObject(Hdc(), ::GetStockObject(BLACK_PEN));
    QLSelectObject(Hdc(), b);
    EXPECT_TRUE(QLDeleteObject(c));
    EXPECT_EQ(CurrentPen().hPen, b);

    // A new pen goes to the slot numbered by the count, here 1, because only b is left.
    HPEN d = QLCreatePen(0, 1, 0, 1.0f);
    EXPECT_EQ(PenTableEntry(1).hPen, d);
}

TEST_F(PenTableTest, PlatformPenTakesTheStyleOrSolid)
{
    // With one record loaded, -1 names a style and -2 does not, yet both get a solid platform pen.
    // The table still keeps the style that was asked for.
    UseLibrary({stylebytes::Record(10, {stylebytes::Dot(0)})});
    struct Row {
        int style;
        UINT platformStyle;
    } rows[] = {{0, PS_SOLID}, {1, PS_DASH}, {2, 2}, {3, 3}, {4, 4}, {5, PS_SOLID},
                {-1, PS_SOLID}, {-2, PS_SOLID}, {1000, PS_SOLID}};
    for (const Row& r : rows) {
        HPEN pen = QLCreatePen(r.style, 1, RGB(10, 20, 30), 1.0f);
        LOGPEN log{};
        ASSERT_EQ(::GetObject(pen, sizeof log, &log), static_cast<int>(sizeof log)) << r.style;
        EXPECT_EQ(log.lopnStyle, r.platformStyle) << r.style;
        EXPECT_EQ(log.lopnColor, RGB(10, 20, 30));
        // The table is not full, so the newest pen is its last entry.
        EXPECT_EQ(PenTableEntry(PenCount() - 1).nStyle, r.style);
        QLDeleteObject(pen);
    }
}

TEST_F(PenTableTest, SelectObjectReturnsWhatThePlatformReturns)
{
    HGDIOBJ before = ::GetCurrentObject(Hdc(), OBJ_PEN);
    HPEN pen = QLCreatePen(0, 1, 0, 1.0f);
    EXPECT_EQ(QLSelectObject(Hdc(), pen), before);
    EXPECT_EQ(QLSelectObject(Hdc(), before), pen);
    // `before` was not made by QLCreatePen, so selecting it gives the plain style 1.
    EXPECT_EQ(CurrentPen().nStyle, 1);
}

TEST_F(PenTableTest, StockBrushAfterALibraryPenDrawsPlain)
{
    UseLibrary({stylebytes::Record(4, {stylebytes::Dot(0)})});
    SelectPen(-1);
    // Selecting any handle the table does not hold resets the style, even a brush, although the
    // library pen stays selected in the device context.
    QLSelectObject(Hdc(), ::GetStockObject(WHITE_BRUSH));
    m_dc.ClearCalls();
    QLMoveTo(Hdc(), 10, 10);
    EXPECT_TRUE(QLLineTo(Hdc(), 30, 10));
    // The first move comes from QLMoveTo. The plain line then takes three calls: a move to its
    // start, the line, and a move to its end.
    EXPECT_EQ(Drawn(), (Lines{"MoveToEx(10, 10)", "MoveToEx(10, 10)", "LineTo(30, 10)", "MoveToEx(30, 10)"}));
}

TEST_F(PenTableTest, StyleBeyondTheLibraryIsPlain)
{
    UseLibrary({stylebytes::Record(4, {stylebytes::Dot(0)}), stylebytes::Record(4, {stylebytes::Dot(0)})});
    HPEN pen = SelectPen(-3);
    LOGPEN log{};
    ::GetObject(pen, sizeof log, &log);
    EXPECT_EQ(log.lopnStyle, static_cast<UINT>(PS_SOLID));

    QLMoveTo(Hdc(), 10, 10);
    QLLineTo(Hdc(), 30, 10);
    EXPECT_EQ(Drawn(), (Lines{"MoveToEx(10, 10)", "MoveToEx(10, 10)", "LineTo(30, 10)", "MoveToEx(30, 10)"}));

    m_dc.ClearCalls();
    // With this negative style the rectangle is not drawn: the call only moves the current point
    // to the second corner, and still returns 1.
    EXPECT_EQ(QLRectangle(Hdc(), 10, 10, 40, 30), 1);
    EXPECT_EQ(Drawn(), (Lines{"MoveToEx(40, 30)"}));
}

// A pen whose style named nothing when it was selected has no pattern, even
// once a library holds its style.
TEST_F(PenTableTest, LibraryLoadedAfterSelectionLeavesThePenPlain)
{
    SelectPen(-1);
    UseLibrary({stylebytes::Record(4, {stylebytes::Dot(0)})});
    QLMoveTo(Hdc(), 10, 10);
    // Clearing after QLMoveTo leaves the line's own three calls.
    m_dc.ClearCalls();
    QLLineTo(Hdc(), 30, 10);
    EXPECT_EQ(Drawn(), (Lines{"MoveToEx(10, 10)", "LineTo(30, 10)", "MoveToEx(30, 10)"}));
}

TEST_F(PenTableTest, ShapesMoveTheCurrentPointAndDrawForPlatformStyles)
{
    SelectPen(0);
    EXPECT_TRUE(QLRectangle(Hdc(), 10, 10, 30, 40));
    EXPECT_TRUE(QLCircle(Hdc(), 50, 50, 5));
    EXPECT_TRUE(QLEllipse(Hdc(), 60, 60, 80, 70));
    // Each shape moves to the lower right corner of its box before drawing. The circle at (50, 50)
    // with radius 5 has the box 45 to 55, hence the move to (55, 55).
    EXPECT_EQ(Drawn(), (Lines{"MoveToEx(30, 40)", "Rectangle(10, 10, 30, 40)", "MoveToEx(55, 55)",
                              "Ellipse(45, 45, 55, 55)", "MoveToEx(80, 70)", "Ellipse(60, 60, 80, 70)"}));
    EXPECT_EQ(CurrentPoint().x, 80);
    EXPECT_EQ(CurrentPoint().y, 70);
}

class LineToTest : public DrawingTest {};

TEST_F(LineToTest, InvisibleSegmentStillMovesTheCurrentPoint)
{
    SelectPen(0);
    QLMoveTo(Hdc(), -50, 10);
    // Both ends have a negative x, so nothing is visible and the result is 0. Both positions must
    // still follow, or the next line would start at the wrong point.
    EXPECT_EQ(QLLineTo(Hdc(), -10, 50), 0);
    EXPECT_EQ(CurrentPoint().x, -10);
    EXPECT_EQ(CurrentPoint().y, 50);
    EXPECT_EQ(DcPosition().x, -10);
    EXPECT_EQ(DcPosition().y, 50);
    EXPECT_TRUE(m_dc.CallsOf("LineTo").empty());
}

TEST_F(LineToTest, ClippedSegmentKeepsItsDirection)
{
    SelectPen(0, 1.0f, 1, RGB(255, 0, 0));
    QLMoveTo(Hdc(), -10, 5);
    m_dc.ClearCalls();
    EXPECT_TRUE(QLLineTo(Hdc(), 10, 5));
    // Clipping moves the start from x = -10 to the box's edge at 0 without swapping the ends.
    EXPECT_EQ(Drawn(), (Lines{"MoveToEx(0, 5)", "LineTo(10, 5)", "MoveToEx(10, 5)"}));
    // On pixels: from the box's edge up to, not including, the end.
    EXPECT_EQ(::GetPixel(Hdc(), 0, 5), RGB(255, 0, 0));
    EXPECT_EQ(::GetPixel(Hdc(), 9, 5), RGB(255, 0, 0));
    EXPECT_EQ(::GetPixel(Hdc(), 10, 5), RGB(255, 255, 255));
}

TEST_F(LineToTest, ClipBoxFollowsTheDeviceContext)
{
    // The pen is selected before the clip region shrinks, so the box has to be read from the
    // device context later than the selection.
    SelectPen(0);
    ::IntersectClipRect(Hdc(), 20, 20, 60, 60);
    QLMoveTo(Hdc(), 0, 40);
    QLLineTo(Hdc(), 90, 40);
    RECT box = kavel::CurrentClipBox();
    EXPECT_EQ(box.left, 20);
    EXPECT_EQ(box.right, 60);
    EXPECT_EQ(m_dc.CallsOf("LineTo").at(0).args, (std::vector<int>{60, 40}));
}

class PolylineTest : public DrawingTest {};

TEST_F(PolylineTest, OnePointChangesNothing)
{
    SelectPen(0);
    QLMoveTo(Hdc(), 3, 4);
    m_dc.ClearCalls();
    POINT one[] = {{50, 50}};
    EXPECT_EQ(QLPolyline(Hdc(), one, 1), 1);
    // A null array is turned down before its count is used, with the same result of 1.
    EXPECT_EQ(QLPolyline(Hdc(), nullptr, 5), 1);
    EXPECT_EQ(CurrentPoint().x, 3);
    EXPECT_EQ(CurrentPoint().y, 4);
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(PolylineTest, PlainPolylineLeavesTheDcAtTheLastVisibleEnd)
{
    SelectPen(0);
    POINT points[] = {{10, 10}, {50, 10}, {150, 10}, {150, 50}};
    EXPECT_EQ(QLPolyline(Hdc(), points, 4), 1);
    // The current point goes to the last point before any drawing. The second segment is then cut
    // at the box's right edge, x = 100, and the third lies wholly outside, so the device context
    // stays at (100, 10).
    EXPECT_EQ(Drawn(), (Lines{"MoveToEx(150, 50)", "MoveToEx(10, 10)", "LineTo(50, 10)", "MoveToEx(50, 10)",
                              "LineTo(100, 10)"}));
    EXPECT_EQ(CurrentPoint().x, 150);
    EXPECT_EQ(CurrentPoint().y, 50);
    EXPECT_EQ(DcPosition().x, 100);
    EXPECT_EQ(DcPosition().y, 10);
}

} // namespace
