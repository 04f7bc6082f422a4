/*
 * Covers finding objects by position and working on the selection. Searches take a map position
 * and a scale, and their limits are in pixels, that is, map distance times scale. A pick looks at
 * objects in view, points before lines, and puts the hit on the selection list. That list of ids
 * and the OBJ_SELECTED bit in each record describe the same selection and have to change together.
 * Moving, rotating and reading then work from the list, most recent first when reading. Objects
 * handed out carry their own copy of the vertices, which the caller frees.
 */
#include "engine/documents/CEditLayerDoc.h"

#include "engine/blocks/BlockLock.h"
#include "engine/geometry/objectgeometry.h"

#include "tests/support/LayerFixture.h"
#include "tests/support/ByValue.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>

namespace {

// A layer whose objects are all in view, as after a view's visibility pass.
class CEditLayerDocSelection : public ::testing::Test {
protected:
    LayerFixture layer;
    CEditLayerDoc& doc = layer.Doc();

    // Takes the position by value, so the snapping that PickObject does through its pointers is
    // not seen by the test. Returns 1 for a new hit, 2 for one already selected, and 0 or less for
    // none. When out is given the caller must free it; otherwise the local object is freed here.
    int Pick(double x, double y, double scale, GRAPHIC_OBJECT* out = nullptr, BOOL regionEdge = FALSE)
    {
        GRAPHIC_OBJECT local{};
        GRAPHIC_OBJECT* target = out ? out : &local;
        const int result = doc.PickObject(target, &x, &y, scale, regionEdge);
        if (!out)
            FreeGraphicObject(&local);
        return result;
    }
    // Gives 0 when nothing is hit. The selection is cleared afterwards, so each call stands alone
    // and the next pick does not see an object as already selected.
    DWORD PickedId(double x, double y, double scale)
    {
        GRAPHIC_OBJECT out{};
        const int result = Pick(x, y, scale, &out);
        const DWORD id = result > 0 ? out.record.dwId : 0;
        FreeGraphicObject(&out);
        doc.DeselectObject(ID_ALL_SELECTED);
        return id;
    }
    // The lookup result is not checked, so pass only ids that are in the layer.
    OBJECT_RECORD Record(DWORD id)
    {
        OBJECT_RECORD r{};
        doc.FindIndexRecordById(&r, id);
        return r;
    }
};

} // namespace

TEST_F(CEditLayerDocSelection, PointsArePickedWithinEightPixels)
{
    // At scale 2, 7 pixels is 3.5 map units of Manhattan distance.
    const DWORD near = layer.AddPoint(3, 0.5);
    EXPECT_EQ(PickedId(0, 0, 2.0), near);
    CEditLayerDoc& d = doc;
    // Takes the first point out of the search, so that only the one at 4.5 * 2 = 9 pixels is left,
    // past the limit of 8.
    d.DeleteObject(near, 0);
    layer.AddPoint(4.5, 0);
    EXPECT_EQ(PickedId(0, 0, 2.0), 0u) << "9 pixels away";
}

TEST_F(CEditLayerDocSelection, ThePointScanStopsBelowFivePixels)
{
    const DWORD first = layer.AddPoint(1.0, 0);
    layer.AddPoint(0.5, 0);
    // The scan runs in record order and ends at the first point closer than 5 pixels. The first is
    // 2 pixels away, so the second, at 1 pixel, is not looked at.
    EXPECT_EQ(PickedId(0, 0, 2.0), first) << "1.0 is already within 5 pixels at scale 2";
    LayerFixture other;
    // 3.0 * 2 = 6 pixels is close enough to pick but not to end the scan, so the nearer point
    // after it still wins.
    const DWORD far = other.AddPoint(3.0, 0);
    const DWORD nearer = other.AddPoint(0.5, 0);
    GRAPHIC_OBJECT out{};
    double x = 0, y = 0;
    ASSERT_EQ(other.Doc().PickObject(&out, &x, &y, 2.0, FALSE), 1);
    EXPECT_EQ(ByValue(out.record.dwId), nearer);
    EXPECT_NE(ByValue(out.record.dwId), far);
    EXPECT_EQ(x, 0.5) << "the position is snapped onto the object";
    FreeGraphicObject(&out);
}

TEST_F(CEditLayerDocSelection, PointsComeBeforeLinesUnlessHidden)
{
    const DWORD point = layer.AddPoint(0, 0);
    const DWORD line = layer.AddLine({{-10, 0.5}, {10, 0.5}});
    EXPECT_EQ(PickedId(0, 0, 1.0), point);
    // With the two lowest bits off, points are no longer picked and the line under them is found.
    // The value below turns off the next two bits as well, and the line goes too.
    doc.m_header.wDisplayFlags = 0x3fc;
    EXPECT_EQ(PickedId(0, 0, 1.0), line);
    doc.m_header.wDisplayFlags = 0x3f0;
    EXPECT_EQ(PickedId(0, 0, 1.0), 0u);
}

TEST_F(CEditLayerDocSelection, PickingAgainGivesTwoAndAddsNoId)
{
    const DWORD id = layer.AddLine({{0, 0}, {10, 0}});
    GRAPHIC_OBJECT out{};
    EXPECT_EQ(Pick(5, 1, 1.0, &out), 1);
    EXPECT_EQ(out.wStyleSource, STYLE_SOURCE_LAYER);
    EXPECT_EQ(ByValue(out.data.m_dwUsedSize), 2u * 18u) << "a copy of the vertices for the caller";
    FreeGraphicObject(&out);
    // The object is already on the list, so the result is 2 instead of 1 and its id is not added a
    // second time.
    EXPECT_EQ(Pick(5, 1, 1.0), 2);
    EXPECT_EQ(doc.GetSelectedCount(), 1);
    EXPECT_EQ(doc.GetSelectedId(0), id);
    EXPECT_EQ(doc.GetSelectionKinds(), KIND_POLYLINE);
}

TEST_F(CEditLayerDocSelection, OnlyObjectsInViewArePicked)
{
    const DWORD id = layer.AddPoint(0, 0);
    // Also removes OBJ_IN_VIEW, the bit both searches require; it is set again below for record 0
    // alone.
    doc.ClearStateBits(doc.GetTableBlock(TABLE_POINTS));
    EXPECT_EQ(PickedId(0, 0, 1.0), 0u);
    GRAPHIC_OBJECT out{};
    double x = 0, y = 0;
    EXPECT_EQ(doc.FindNearestPoint(&out, &x, &y, 1.0), 0);
    doc.SetRecordState(doc.GetTableBlock(TABLE_POINTS), 0, OBJ_IN_VIEW, 1);
    EXPECT_EQ(PickedId(0, 0, 1.0), id);
}

TEST_F(CEditLayerDocSelection, RegionsAndTextsArePickedInside)
{
    const DWORD square = layer.AddRegion({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    const DWORD ellipse = layer.AddShape(TYPE_ELLIPSE_REGION, 20, 0, 40, 10);
    EXPECT_EQ(PickedId(2, 3, 1.0), square);
    EXPECT_EQ(PickedId(30, 5, 1.0), ellipse);
    EXPECT_EQ(PickedId(15, 5, 1.0), 0u);
    // Along the edge, when the caller asks for edges.
    GRAPHIC_OBJECT out{};
    // 0.2 outside the region, whose box ends at 10. That is well within a few pixels of the edge,
    // but the box is tested first, so the edge is not considered.
    double x = 10.2, y = 5;
    EXPECT_EQ(doc.PickObject(&out, &x, &y, 1.0, TRUE), -1) << "outside the box of the region";
    x = 9.8;
    EXPECT_EQ(doc.PickObject(&out, &x, &y, 1.0, TRUE), 1);
    EXPECT_EQ(ByValue(out.record.dwId), square);
    FreeGraphicObject(&out);
    doc.DeselectObject(ID_ALL_SELECTED);

    // The fixture's texts measure 10 pixels per character at their height.
    const DWORD text = layer.AddText(100, 100, "label", -20, 1.0);
    EXPECT_EQ(PickedId(110, 110, 1.0), text);
    EXPECT_EQ(PickedId(160, 110, 1.0), 0u);
}

TEST_F(CEditLayerDocSelection, FindNearestObjectPrefersEarlierClassesWithinFivePixels)
{
    LayerFixture near;
    near.AddPoint(3, 0);
    near.AddLine({{1, 0}, {50, 50}});
    double x = 0, y = 0;
    // The result is the distance. The line starts only 1 pixel away, yet the point at 3 pixels
    // wins because lines are not searched after so close a hit.
    EXPECT_EQ(near.Doc().FindNearestObject(&x, &y, 1.0), 3.0);
    EXPECT_EQ(x, 3.0) << "a point within 5 pixels ends the search before the lines";

    LayerFixture far;
    far.AddPoint(10, 0);
    far.AddLine({{1, 0}, {50, 50}});
    x = 0;
    y = 0;
    // At 10 pixels the point is too far to end the search, so the lines are tried and the line's
    // end at distance 1 is better.
    EXPECT_EQ(far.Doc().FindNearestObject(&x, &y, 1.0), 1.0);
    EXPECT_EQ(x, 1.0);

    CEditLayerDoc empty;
    x = 7;
    // DBL_MAX means that nothing was found, and the position is left as it was.
    EXPECT_EQ(empty.FindNearestObject(&x, &y, 1.0), DBL_MAX);
    EXPECT_EQ(x, 7.0);
}

TEST_F(CEditLayerDocSelection, FindNearestPointLooksFortyPixelsFar)
{
    layer.AddPoint(30, 5);
    const DWORD nearer = layer.AddPoint(10, 0);
    GRAPHIC_OBJECT out{};
    double x = 0, y = 0;
    ASSERT_EQ(doc.FindNearestPoint(&out, &x, &y, 1.0), 1);
    EXPECT_EQ(ByValue(out.record.dwId), nearer);
    // Unlike PickObject, this search neither moves the position onto the point nor selects it.
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(doc.GetSelectedCount(), 0);
    EXPECT_EQ(doc.FindNearestPoint(&out, &x, &y, 0.2), 1);
    // The nearer point is now exactly 10 * 4 = 40 pixels away and is not found, so the limit
    // itself is excluded.
    EXPECT_EQ(doc.FindNearestPoint(&out, &x, &y, 4.0), 0);
}

TEST_F(CEditLayerDocSelection, RectangleSelectionMeetsOutlinesAndPositions)
{
    const DWORD inside = layer.AddPoint(5, 5);
    layer.AddPoint(50, 50);
    // Both ends lie outside the rectangle. Only a test of the segments, not of the vertices, finds
    // this line.
    const DWORD crossing = layer.AddLine({{-10, 5}, {20, 5}});
    layer.AddLine({{30, 30}, {40, 40}});
    const DWORD region = layer.AddRegion({{8, 8}, {30, 8}, {30, 30}});
    layer.AddRegion({{-100, -100}, {100, -100}, {100, 100}, {-100, 100}}); // encloses without meeting
    const DWORD rect = layer.AddShape(TYPE_RECT_LINE, 1, 1, 2, 2);
    EXPECT_EQ(doc.SelectInRect(0, 0, 10, 10, 1.0), 1);
    ASSERT_EQ(doc.GetSelectedCount(), 4);
    EXPECT_EQ(doc.GetSelectedId(0), inside);
    EXPECT_EQ(doc.GetSelectedId(1), crossing);
    // The order is by table, points then lines then regions, and not by creation: the rectangle
    // line was added after the region but comes before it.
    EXPECT_EQ(doc.GetSelectedId(2), rect);
    EXPECT_EQ(doc.GetSelectedId(3), region);
    EXPECT_EQ(doc.GetSelectionKinds(), KIND_POINT | KIND_POLYLINE | KIND_RECT_LINE | KIND_POLYGON);
    // Objects already selected are left alone, and -1 says that the list did not grow.
    EXPECT_EQ(doc.SelectInRect(0, 0, 10, 10, 1.0), -1) << "nothing new";
    EXPECT_EQ(doc.GetSelectedCount(), 4);
}

TEST_F(CEditLayerDocSelection, SelectAllAndDeselectAll)
{
    layer.AddPoint(1, 1);
    layer.AddLine({{0, 0}, {1, 1}});
    const DWORD gone = layer.AddText(0, 0, "t");
    doc.DeleteObject(gone, 0);
    layer.AddRegion({{0, 0}, {4, 0}, {4, 4}});
    // The deleted text still has a record in its table but must not be selected, so 3 of the 4
    // objects are counted and no text kind appears.
    ASSERT_EQ(doc.SelectAll(), 1);
    EXPECT_EQ(doc.GetSelectedCount(), 3);
    EXPECT_EQ(doc.GetSelectionKinds(), KIND_POINT | KIND_POLYLINE | KIND_POLYGON);
    doc.DeselectObject(ID_ALL_SELECTED);
    EXPECT_EQ(doc.GetSelectedCount(), 0);
    EXPECT_EQ(doc.GetSelectionKinds(), 0u);
    // An empty list is not enough: a mark left in a record would still show the object as
    // selected.
    for (int i = 0; i < doc.GetObjectCount(); ++i) {
        OBJECT_RECORD r{};
        doc.GetRecordAt(&r, i);
        EXPECT_FALSE(r.wType & OBJ_SELECTED) << i;
    }
}

TEST_F(CEditLayerDocSelection, InvertSelectionSwapsSelectedAndUnselected)
{
    const DWORD a = layer.AddPoint(1, 1);
    const DWORD b = layer.AddPoint(2, 2);
    doc.SelectObject(a, 0);
    ASSERT_EQ(doc.InvertSelection(), 1);
    ASSERT_EQ(doc.GetSelectedCount(), 1);
    EXPECT_EQ(doc.GetSelectedId(0), b);
    EXPECT_FALSE(Record(a).wType & OBJ_SELECTED);
    EXPECT_TRUE(Record(b).wType & OBJ_SELECTED);
}

TEST_F(CEditLayerDocSelection, DeselectingOneIdKeepsTheKindsOfTheOthers)
{
    const DWORD point = layer.AddPoint(1, 1);
    const DWORD line = layer.AddLine({{0, 0}, {1, 1}});
    doc.SelectObject(point, 0);
    doc.SelectObject(line, 0);
    doc.DeselectObject(line);
    // The kinds have to be worked out again from the ids that remain, since the removed line was
    // the only polyline.
    EXPECT_EQ(doc.GetSelectionKinds(), KIND_POINT);
    EXPECT_EQ(doc.GetSelectedCount(), 1);
    doc.DeselectObject(0x1234);
    EXPECT_EQ(doc.GetSelectionKinds(), KIND_POINT) << "an id not in the layer changes nothing";
    GRAPHIC_OBJECT stranger{};
    stranger.record.dwId = 0x4321;
    EXPECT_EQ(doc.DeselectGraphicObject(&stranger), -1);
    EXPECT_EQ(doc.GetSelectionKinds(), KIND_POINT);
}

TEST_F(CEditLayerDocSelection, DeselectGraphicObjectMovesToTheLastSelected)
{
    const DWORD a = layer.AddPoint(1, 1);
    const DWORD b = layer.AddLine({{0, 0}, {1, 1}});
    doc.SelectObject(a, 0);
    doc.SelectObject(b, 0);
    GRAPHIC_OBJECT current{};
    ASSERT_EQ(doc.GetLastSelectedObject(&current), 1);
    EXPECT_EQ(ByValue(current.record.dwId), b);
    // Returns 0 here, against -1 for the unknown id in the test above, and refills current with
    // the object selected before it. Callers can go on with current, and free it once at the end.
    EXPECT_EQ(doc.DeselectGraphicObject(&current), 0);
    EXPECT_EQ(ByValue(current.record.dwId), a);
    EXPECT_EQ(doc.GetSelectionKinds(), KIND_POINT);
    FreeGraphicObject(&current);
}

TEST_F(CEditLayerDocSelection, ReadingTheSelectionMostRecentFirst)
{
    const DWORD a = layer.AddPoint(1, 1);
    const DWORD b = layer.AddLine({{0, 0}, {1, 1}});
    const DWORD c = layer.AddPoint(3, 3);
    for (DWORD id : {a, b, c})
        doc.SelectObject(id, 0);
    GraphicObjectArray objects;
    // The limit of 2 leaves out a, the oldest of the three.
    ASSERT_EQ(doc.GetSelectedObjects(&objects, 2), 1);
    ASSERT_EQ(objects.GetSize(), 2);
    EXPECT_EQ(ByValue(objects[0].record.dwId), c);
    EXPECT_EQ(ByValue(objects[1].record.dwId), b);
    EXPECT_EQ(ByValue(objects[1].data.m_dwUsedSize), 36u);
    // The most recent one deleted ends the list at once.
    doc.DeleteObject(c, 0);
    // The reading stops at the deleted id and gives nothing, although b and a are still live.
    // GetLastSelectedRecord below steps over it to b instead.
    EXPECT_EQ(doc.GetSelectedObjects(&objects, 10), -1);
    EXPECT_EQ(objects.GetSize(), 0);
    OBJECT_RECORD last{};
    ASSERT_EQ(doc.GetLastSelectedRecord(&last), 1);
    EXPECT_EQ(last.dwId, b);
    const CDoubleRect extent = doc.GetSelectionExtent(1.0);
    EXPECT_EQ(extent.left, 0.0);
    // The right side comes from the live objects. Had the deleted point at x 3 been counted, it
    // would be 3.
    EXPECT_EQ(extent.right, 1.0);
    FreeGraphicObjectArray(&objects);
}

TEST_F(CEditLayerDocSelection, SelectObjectsReplacesOrAdds)
{
    const DWORD a = layer.AddPoint(1, 1);
    const DWORD b = layer.AddPoint(2, 2);
    doc.SelectObject(a, 0);
    CDWordArray ids;
    ids.Add(b);
    // No object has this id. It is left out without making the call fail.
    ids.Add(999);
    EXPECT_EQ(doc.SelectObjects(&ids, FALSE), 1);
    ASSERT_EQ(doc.GetSelectedCount(), 1);
    EXPECT_EQ(doc.GetSelectedId(0), b);
    ids.RemoveAll();
    ids.Add(a);
    doc.SelectObjects(&ids, TRUE);
    EXPECT_EQ(doc.GetSelectedCount(), 2);
    EXPECT_EQ(doc.SelectObject(999, 0), -1);
    // Reading past the end of the list gives all bits set, which must not be taken for an id.
    EXPECT_EQ(doc.GetSelectedId(5), 0xffffffffu);
}

TEST_F(CEditLayerDocSelection, MovingTranslatesInPlaceOrMakesCopies)
{
    const DWORD point = layer.AddPoint(1, 1);
    const DWORD line = layer.AddLine({{0, 0}, {10, 0}});
    LINE_STYLE style{0, 0x00ff00ff, 1, 2, 1.0f};
    doc.SetLineStyleOverride(&style, line);
    doc.SelectObject(point, 0);
    doc.SelectObject(line, 0);
    ASSERT_EQ(doc.MoveSelection(5, 5, FALSE), 1);
    EXPECT_EQ(Record(point).x1, 6.0);
    EXPECT_EQ(Record(line).x2, 15.0);
    // The layer's extent follows the move: the point is now at 6 and the line starts at 5.
    EXPECT_EQ(doc.GetMinX(), 5.0);

    ASSERT_EQ(doc.MoveSelection(100, 0, TRUE), 1);
    EXPECT_EQ(doc.GetPointRecordCount(), 2);
    EXPECT_EQ(doc.GetLineRecordCount(), 2);
    // Objects are numbered through the tables in turn, points at 0 and 1 and lines at 2 and 3, so
    // 3 is the copy of the line. It starts at 5 + 100 = 105.
    GRAPHIC_OBJECT copy = doc.GetObject(3);
    EXPECT_GT(ByValue(copy.record.dwId), line);
    EXPECT_EQ(ByValue(copy.record.x1), 105.0);
    EXPECT_FALSE(copy.record.wType & OBJ_SELECTED) << "copies are not selected";
    EXPECT_EQ(copy.wStyleSource, STYLE_SOURCE_OBJECT) << "the copy has the line's override";
    EXPECT_EQ(copy.lineStyle.crColor, 0x00ff00ffu);
    FreeGraphicObject(&copy);
    EXPECT_EQ(doc.GetSelectedCount(), 2) << "the originals stay selected";
    EXPECT_EQ(Record(point).x1, 6.0);
}

TEST_F(CEditLayerDocSelection, MovingATextCopyKeepsItsHeaderAndText)
{
    const DWORD text = layer.AddText(10, 20, "Kungsgatan", -14, 2.0);
    doc.SelectObject(text, 0);
    ASSERT_EQ(doc.MoveSelection(-4, 6, TRUE), 1);
    ASSERT_EQ(doc.GetTextRecordCount(), 2);
    OBJECT_RECORD r{};
    void* data = nullptr;
    ASSERT_EQ(doc.GetIndexRecord(&r, &data, 1), 1);
    EXPECT_NE(r.dwId, text);
    EXPECT_EQ(r.x1, 6.0);
    EXPECT_EQ(r.y1, 26.0);
    const TEXT_HEADER* header = static_cast<const TEXT_HEADER*>(data);
    EXPECT_EQ(ByValue(header->dRefScale), 2.0);
    EXPECT_EQ(ByValue(header->lf.lfHeight), -14);
    // The characters follow the header directly in the record's data, so a copy has to take both,
    // with the closing NUL.
    EXPECT_STREQ(static_cast<const char*>(data) + sizeof(TEXT_HEADER), "Kungsgatan");
}

TEST_F(CEditLayerDocSelection, ARecordOfTheTextTableThatIsNoTextIsNotCopiedAsOne)
{
    // A layer file may hold a line record in the text table; its data then
    // holds vertices, with no text and no NUL behind a text header.
    const DWORD text = layer.AddText(10, 20, "Kungsgatan", -14, 2.0);
    {
        // The inner scope ends both BlockLock objects before the document works on the same blocks
        // again.
        BlockLock texts(doc.GetTableBlock(TABLE_TEXTS));
        ASSERT_TRUE(texts.Ok());
        OBJECT_RECORD* r = texts.As<OBJECT_RECORD>();
        r->wType = TYPE_POLYLINE;
        r->dwCount = 4;
        BlockLock data(doc.GetDataBlock(TABLE_TEXTS));
        ASSERT_TRUE(data.Ok());
        // Overwrites all the data with a nonzero byte, so a string search in it would find no end.
        std::memset(data.Data(), 0x41, data.Size());
    }
    doc.SelectObject(text, 0);
    EXPECT_EQ(doc.MoveSelection(-4, 6, TRUE), 1);
    EXPECT_EQ(doc.RotateSelection(30, 0, 0, 0, TRUE), 1);
    // Both calls return 1 but make no copy: the record type decides what can be copied as text,
    // not the table it lies in.
    EXPECT_EQ(doc.GetTextRecordCount(), 1);
}

TEST_F(CEditLayerDocSelection, RotatingTurnsPositionsTextsAndSymbols)
{
    const DWORD point = layer.AddPoint(10, 0);
    POINT_STYLE symbol{};
    symbol.bKind = POINT_KIND_SYMBOL;
    doc.SetPointStyleOverride(&symbol, point);
    const DWORD text = layer.AddText(0, 10, "t");
    doc.SelectObject(point, 0);
    doc.SelectObject(text, 0);
    // The first angle turns the positions, taking (10, 0) to (0, 10) and (0, 10) to (-10, 0). The
    // second sets the text, where -90 degrees becomes -900 because lfOrientation counts tenths of
    // a degree.
    ASSERT_EQ(doc.RotateSelection(90, -90, 0, 0, FALSE), 1);
    EXPECT_NEAR(Record(point).x1, 0.0, 1e-9);
    EXPECT_NEAR(Record(point).y1, 10.0, 1e-9);
    POINT_STYLE turned{};
    ASSERT_GE(doc.FindPointStyle(point, &turned), 0);
    // The symbol's rotation is held in steps of 3 degrees, so 90 gives 30.
    EXPECT_EQ(turned.param.symbol.bRotation, 30);
    OBJECT_RECORD r{};
    void* data = nullptr;
    doc.GetIndexRecord(&r, &data, 1);
    EXPECT_NEAR(r.x1, -10.0, 1e-9);
    EXPECT_EQ(static_cast<const TEXT_HEADER*>(data)->lf.lfOrientation, -900);

    // A copy gets a new id and the turned override of its own.
    ASSERT_EQ(doc.RotateSelection(30, 0, 0, 0, TRUE), 1);
    // Index 1 was the text before; the copied point now sits there, behind the first point.
    GRAPHIC_OBJECT copy = doc.GetObject(1);
    EXPECT_GT(ByValue(copy.record.dwId), text);
    EXPECT_EQ(copy.wStyleSource, STYLE_SOURCE_OBJECT);
    // 30 / 3 = 10: the symbol's rotation is set from the angle of this call and not added to the
    // earlier 30.
    EXPECT_EQ(copy.pointStyle.param.symbol.bRotation, 10);
    ASSERT_GE(doc.FindPointStyle(point, &turned), 0);
    EXPECT_EQ(turned.param.symbol.bRotation, 30) << "the original keeps its own";
    FreeGraphicObject(&copy);
}
