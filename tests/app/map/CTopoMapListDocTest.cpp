// The layer operations of a map, passed on to its current, alternate and
// other layers.
#include "app/map/CTopoMapListDoc.h"

#include "tests/app/MapListFixture.h"

#include "engine/blocks/CBlockArchive.h"
#include "engine/geometry/objectgeometry.h"

#include "platform/base/CFile.h"
#include "platform/base/ModalHook.h"
#include "tests/support/LayerFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TopologyFixture.h"
#include "tests/support/ByValue.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Layers of the map, by index.
enum : short { PLACES = 0, STREETS = 1, ROADS = 2, PHOTO = 3, HIDDEN = 4, LAYER_COUNT = 5 };

// Fixture that writes four layer files, a photo and a map to a temporary directory, then opens the
// map with the places layer current. Tests call operations on m_doc and check the result in the
// single layers through Layer(), so a call passed to the wrong layer shows up as a wrong count, id
// or coordinate.
class MapForwarding : public ::testing::Test {
protected:
    // The layer files are saved before the map is opened, since the map's entries name them by
    // path. A failed ASSERT here ends SetUp, and the test body is then not run.
    void SetUp() override
    {
        ModalHook::Reset();
        LayerFixture places("places");
        m_placeId = places.AddPoint(10, 20);
        places.AddPoint(100, 80);
        ASSERT_TRUE(places.Save(m_dir.File("places.GLB")));
        LayerFixture streets("streets");
        // The line runs well below the places: it passes about 95 units from (101, 80), so it
        // never competes with them in the tests for the nearest object.
        m_streetId = streets.AddLine({{0, 0}, {300, -50}});
        ASSERT_TRUE(streets.Save(m_dir.File("streets.GLB")));
        TopologyFixture roads;
        // The first node lies one unit right of the place at (100, 80), which lets the tests tell
        // the two layers apart by x alone. The nodes get the indexes 0, 1 and 2 in this order, and
        // the last two are 100 apart, the link cost expected by the routing test.
        const int a = roads.AddNode(101, 80), b = roads.AddNode(1000, 0), c = roads.AddNode(1100, 0);
        roads.AddStreet(a, b);
        roads.AddStreet(b, c);
        ASSERT_TRUE(roads.Save(m_dir.File("roads.glt")));
        LayerFixture hidden("hidden");
        m_hiddenId = hidden.AddPoint(700, 700);
        ASSERT_TRUE(hidden.Save(m_dir.File("hidden.GLB")));
        // Two bytes are enough here: the tests only need an entry that takes up an index without
        // being a vector layer.
        m_dir.Write("photo.bmp", "BM");

        FixtureMap map = NewFixtureMap("city");
        map.record.nCurrentLayer = PLACES;
        map.entries.push_back(NewLayerEntry(m_dir.File("places.GLB"), "Places"));
        map.entries.push_back(NewLayerEntry(m_dir.File("streets.GLB"), "Streets"));
        map.entries.push_back(NewLayerEntry(m_dir.File("roads.glt"), "Roads"));
        map.entries.push_back(NewLayerEntry(m_dir.File("photo.bmp"), ""));
        map.entries.push_back(NewLayerEntry(m_dir.File("hidden.GLB"), "Hidden", false));
        ASSERT_TRUE(m_doc.OpenMap(m_dir.Write("city.QLM", MapListBytes({map})).c_str(), 0));
        // The photo must keep its entry too; if one were dropped, the indexes of the enum would no
        // longer match the layers behind it.
        ASSERT_EQ(m_doc.GetLayerArray()->GetSize(), LAYER_COUNT);
        ASSERT_NE(m_doc.GetTopologyLayer(ROADS), nullptr);
        // Picks and snaps take only what the last drawing showed: here, all.
        for (int i : {PLACES, STREETS, ROADS, HIDDEN})
            for (int t = TABLE_POINTS; t <= TABLE_TEXTS; ++t)
                for (DWORD r = 0; r < *Layer(i).GetRecordCountField(t); ++r)
                    Layer(i).SetRecordState(Layer(i).GetTableBlock(t), static_cast<int>(r), OBJ_IN_VIEW, 1);
    }

    // The pointer is dereferenced unchecked, so the index must be that of a vector layer: PLACES,
    // STREETS, ROADS or HIDDEN, not PHOTO. The road graph also counts as a vector layer here.
    CEditLayerDoc& Layer(int i) { return *m_doc.GetVectorLayer(i); }

    // A text of the layer anchored at (x, y), as stored (with its size).
    OBJECT_RECORD AddText(int layer, double x, double y, const char* text)
    {
        TEXT_HEADER header{};
        header.dRefScale = 1.0;
        header.lf.lfHeight = -12;
        std::strcpy(header.lf.lfFaceName, "Arial");
        OBJECT_RECORD record{};
        record.wType = TYPE_TEXT;
        record.x1 = x;
        record.y1 = y;
        // The call writes the new id into the caller's record, which the lookup below relies on.
        EXPECT_EQ(Layer(layer).AddTextObject(&record, &header, text, FALSE), 1);
        // The record is read back because x2 and y2 of the stored one hold the width and height of
        // the text. Tests work out its centre from them, as x1 + x2 / 2 and y1 + y2 / 2.
        OBJECT_RECORD stored{};
        Layer(layer).FindIndexRecordById(&stored, record.dwId);
        return stored;
    }

    // A point ready for AddObject. The zeroed structure leaves the id at 0 and the data pointer
    // null; AddObject fills in the id, which callers then use to delete the point.
    static GRAPHIC_OBJECT NewPoint(double x, double y)
    {
        GRAPHIC_OBJECT point;
        std::memset(&point, 0, sizeof point);
        point.record.wType = TYPE_POINT;
        point.record.x1 = x;
        point.record.y1 = y;
        return point;
    }

    // Declared before m_doc and so destroyed after it: the document is gone before the directory
    // object is.
    TempDir m_dir;
    CTopoMapListDoc m_doc;
    // Ids are given out per layer, so the same number can name an object in several layers. Each
    // of these has a meaning only together with its own layer.
    DWORD m_placeId = 0, m_streetId = 0, m_hiddenId = 0;
};

// With no layer chosen every operation gives its empty answer and leaves the
// map as it was.
TEST_F(MapForwarding, WithoutACurrentLayerEveryOperationAnswersEmpty)
{
    struct Call {
        const char* name;
        // Returning double lets counts, BOOLs, indexes and sums of coordinates share one table. An
        // unsigned "none" has to be cast first: 0xFFFFFFFF becomes -1 as an int, but would be
        // 4294967295 as a double.
        std::function<double(CTopoMapListDoc&)> call;
        double empty;
    };
    // The buffers from here on are captured by reference and reused by every row and for each of
    // the layer numbers tried, so the rows must not depend on what an earlier call left in them.
    GRAPHIC_OBJECT object = NewPoint(1, 1);
    OBJECT_RECORD record;
    OBJECT_STYLE style;
    std::memset(&style, 0, sizeof style);
    TEXT_HEADER header;
    std::memset(&header, 0, sizeof header);
    void* data = nullptr;
    LOGFONT font{};
    CDWordArray ids, path;
    double cost = 0;
    DWORD line = 0;
    CDoublePoint point;
    GraphicObjectArray selected;
    const std::vector<Call> calls = {
        {"GetPointCount", [](auto& d) { return d.GetPointCount(); }, 0},
        {"GetLineCount", [](auto& d) { return d.GetLineCount(); }, 0},
        {"GetRegionCount", [](auto& d) { return d.GetRegionCount(); }, 0},
        {"GetTextCount", [](auto& d) { return d.GetTextCount(); }, 0},
        {"AddTextObject", [&](auto& d) { return d.AddTextObject(&record, &header, "t", FALSE); }, -1},
        {"AddObject", [&](auto& d) { return d.AddObject(&object, FALSE); }, -1},
        {"ModifyObject", [&](auto& d) { return d.ModifyObject(&object); }, -1},
        {"UpdateObjectInPlace", [&](auto& d) { return d.UpdateObjectInPlace(&object); }, -1},
        {"DeleteObject", [&](auto& d) { return d.DeleteObject(ID_ALL_SELECTED, 0); }, -1},
        {"MoveSelection", [](auto& d) { return d.MoveSelection(1, 1, FALSE); }, -1},
        {"RotateSelection", [](auto& d) { return d.RotateSelection(1, 1, 0, 0, FALSE); }, -1},
        {"PickObject", [&](auto& d) { double x = 10, y = 20; return d.PickObject(&object, &x, &y, 1, FALSE); }, -1},
        {"SelectInRect", [](auto& d) { return d.SelectInRect(0, 0, 1000, 1000, 1); }, -1},
        {"FindIndexRecordById", [&](auto& d) { return d.FindIndexRecordById(&record, m_placeId); }, -1},
        {"GetRecordAndDataById", [&](auto& d) { return d.GetRecordAndDataById(&record, &data, m_placeId); }, -1},
        {"GetRecordAt", [&](auto& d) { return d.GetRecordAt(&record, 0); }, 0},
        {"GetIndexRecord", [&](auto& d) { return d.GetIndexRecord(&record, &data, 0); }, 0},
        {"GetObject", [](auto& d) { return d.GetObject(0).record.wType; }, 0},
        {"SelectAll", [](auto& d) { return d.SelectAll(); }, -1},
        {"DeselectGraphicObject", [&](auto& d) { return d.DeselectGraphicObject(&object); }, -1},
        {"GetObjectCount", [](auto& d) { return d.GetObjectCount(); }, 0},
        {"GetPointRecordCount", [](auto& d) { return d.GetPointRecordCount(); }, 0},
        {"GetLineRecordCount", [](auto& d) { return d.GetLineRecordCount(); }, 0},
        {"GetRegionRecordCount", [](auto& d) { return d.GetRegionRecordCount(); }, 0},
        {"GetTextRecordCount", [](auto& d) { return d.GetTextRecordCount(); }, 0},
        {"GetSelectedCount", [](auto& d) { return d.GetSelectedCount(); }, 0},
        {"GetSelectedPointCount", [](auto& d) { return d.GetSelectedPointCount(); }, 0},
        {"GetSelectedLineCount", [](auto& d) { return d.GetSelectedLineCount(); }, 0},
        {"GetSelectedRegionCount", [](auto& d) { return d.GetSelectedRegionCount(); }, 0},
        {"GetSelectedTextCount", [](auto& d) { return d.GetSelectedTextCount(); }, 0},
        {"GetSelectionKinds", [](auto& d) { return d.GetSelectionKinds(); }, 0},
        {"GetSelectedObjects", [&](auto& d) { return d.GetSelectedObjects(&selected, 10); }, -1},
        {"GetLastSelectedObject", [&](auto& d) { return d.GetLastSelectedObject(&object); }, -1},
        {"SetTextAttributes", [&](auto& d) { return d.SetTextAttributes(font, 1, 0, TEXT_SET_COLOR, ID_ALL_SELECTED); }, -1},
        {"GetSelectedId", [](auto& d) { return static_cast<int>(d.GetSelectedId(0)); }, -1},
        {"InvertSelection", [](auto& d) { return d.InvertSelection(); }, -1},
        {"GetSelectionExtent", [](auto& d) { CDoubleRect r = d.GetSelectionExtent(1); return r.left + r.top + r.right + r.bottom; }, 0},
        {"GetObjectStyle", [&](auto& d) { return d.GetObjectStyle(&style, m_placeId); }, -1},
        {"SetObjectStyle", [&](auto& d) { return d.SetObjectStyle(&style, m_placeId); }, -1},
        {"RemoveObjectStyle", [&](auto& d) { return d.RemoveObjectStyle(m_placeId); }, -1},
        {"SerializeSelection", [](auto& d) { d.SerializeSelection(nullptr); return 0; }, 0},
        {"SelectObjects", [&](auto& d) { return d.SelectObjects(&ids, FALSE); }, 0},
        {"SelectObject", [&](auto& d) { return d.SelectObject(m_placeId, 0); }, 0},
        {"FindCheapestLink", [&](auto& d) { return d.FindCheapestLink(1, 2, &cost, &line); }, FALSE},
        {"FindShortestPath", [&](auto& d) { return d.FindShortestPath(0, 2, &path, &cost); }, FALSE},
        {"FindNodeById", [](auto& d) { return d.FindNodeById(4); }, -1},
        {"FindNodeAt", [](auto& d) { return d.FindNodeAt(1000, 0); }, -1},
        {"GetNodePoint", [&](auto& d) { return d.GetNodePoint(0, &point); }, FALSE},
        {"PathToLineIds", [&](auto& d) { CDWordArray p; p.Add(0); p.Add(1); d.PathToLineIds(p, &ids); return ids.GetSize(); }, 0},
    };
    const CDoubleRect extent = m_doc.GetExtent();
    // Four ways to have no usable layer: -1 for none, 7 beyond the five entries, the photo, which
    // is a valid index without a vector layer, and a negative number far out of range.
    for (short current : {short(-1), short(7), short(PHOTO), short(-300)}) {
        m_doc.SetCurrentLayer(current);
        for (const Call& c : calls) {
            EXPECT_EQ(c.call(m_doc), c.empty) << c.name << " with layer " << current;
            // Checked after each call rather than once at the end, so that the message names the
            // operation that marked the map.
            EXPECT_FALSE(m_doc.IsModified()) << c.name << " with layer " << current;
        }
        const CDoubleRect now = m_doc.GetExtent();
        // Compares the four edges bit by bit, so even a change that rounding would hide is
        // noticed.
        EXPECT_EQ(std::memcmp(&extent, &now, sizeof extent), 0);
    }
    // The layers themselves were not touched.
    EXPECT_EQ(Layer(PLACES).GetPointCount(), 2);
    EXPECT_EQ(Layer(PLACES).GetSelectedCount(), 0);
}

TEST_F(MapForwarding, CountsAndRecordsComeFromTheCurrentLayer)
{
    EXPECT_EQ(m_doc.GetPointCount(), 2);
    EXPECT_EQ(m_doc.GetLineCount(), 0);
    OBJECT_RECORD record;
    EXPECT_GE(m_doc.FindIndexRecordById(&record, m_placeId), 0);
    EXPECT_EQ(record.x1, 10.0);
    m_doc.SetCurrentLayer(STREETS);
    EXPECT_EQ(m_doc.GetPointCount(), 0);
    EXPECT_EQ(m_doc.GetLineCount(), 1);
    GRAPHIC_OBJECT street = m_doc.GetObject(0);
    EXPECT_EQ(ByValue(street.record.dwId), m_streetId);
    // GetObject hands over a data block with the object, and the caller has to free it.
    CMemBlock::Free(&street.data);
    m_doc.SetCurrentLayer(ROADS);
    // The nodes of the road graph are counted as points, one for each of the three nodes.
    EXPECT_EQ(m_doc.GetPointCount(), 3);
}

TEST_F(MapForwarding, EditsMarkTheMapAndWidenItsExtent)
{
    // Beyond everything in the fixture, whose largest coordinates are 1100 in x and 700 in y, so
    // the new maxima can only come from this point.
    GRAPHIC_OBJECT far = NewPoint(2000, 3000);
    EXPECT_EQ(m_doc.AddObject(&far, FALSE), 1);
    EXPECT_TRUE(m_doc.IsModified());
    EXPECT_EQ(m_doc.GetMaxX(), 2000.0);
    EXPECT_EQ(m_doc.GetMaxY(), 3000.0);
    MAP_RECORD record;
    m_doc.GetMapRecord(&record);
    EXPECT_EQ(record.dMaxY, 3000.0);
    EXPECT_EQ(Layer(PLACES).GetPointCount(), 3);

    // A refused edit marks the map all the same.
    m_doc.SetModifiedFlag(FALSE);
    GRAPHIC_OBJECT nothing = NewPoint(1, 1);
    nothing.record.wType = 0;
    EXPECT_EQ(m_doc.AddObject(&nothing, FALSE), -1);
    EXPECT_TRUE(m_doc.IsModified());

    // So does asking for a style.
    m_doc.SetModifiedFlag(FALSE);
    OBJECT_STYLE style;
    // The result is ignored on purpose: only the flag matters here. Callers must expect a mere
    // query of a style to leave the map marked as modified.
    m_doc.GetObjectStyle(&style, m_placeId);
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(MapForwarding, PropertiesGoToEveryLayerAndTheMap)
{
    // The values all differ, so two swapped arguments would be noticed. For example 7 and 8 must
    // arrive as bCodeA and bCodeB, and 12, the ninth argument, as wPropertyB of the map's own
    // header.
    m_doc.SetLayerProperties("Hai Phong", 3, 5, 7, 8, 9, 10, 11, 12, 13);
    for (int i : {PLACES, STREETS, ROADS, HIDDEN}) {
        EXPECT_EQ(Layer(i).GetLayerName(), "Hai Phong") << i;
        EXPECT_EQ(Layer(i).GetUnitCode(), 5) << i;
    }
    EXPECT_EQ(m_doc.GetLayerName(), "Hai Phong");
    EXPECT_EQ(m_doc.m_header.wPropertyB, 12);
    MAP_RECORD record;
    m_doc.GetMapRecord(&record);
    EXPECT_STREQ(record.szName, "Hai Phong");
    EXPECT_EQ(record.bCoordSys, 3);
    EXPECT_EQ(record.bUnit, 5);
    EXPECT_EQ(record.bCodeA, 7);
    EXPECT_EQ(record.bCodeB, 8);
    EXPECT_EQ(record.dwSharedA, 9u);
    EXPECT_EQ(record.dwSharedB, 10u);
    EXPECT_TRUE(m_doc.IsModified());
}

TEST_F(MapForwarding, DeletingEmptiesTheLayersSelection)
{
    // The 1 means success and is not a count: two places are selected.
    ASSERT_EQ(m_doc.SelectAll(), 1);
    ASSERT_EQ(m_doc.GetSelectedCount(), 2);
    EXPECT_EQ(m_doc.DeleteObject(ID_ALL_SELECTED, 0), 1);
    // The layer's list of selected ids is looked at directly, since ids of deleted objects left in
    // it would name nothing.
    EXPECT_EQ(Layer(PLACES).m_selectedIds.GetSize(), 0);
    EXPECT_EQ(m_doc.GetSelectedCount(), 0);
    EXPECT_EQ(m_doc.GetSelectionKinds(), 0u);
    EXPECT_EQ(m_doc.GetPointCount(), 0);
    EXPECT_TRUE(m_doc.IsModified());
}

// A place's label is the text centred on it in the map's layer of labels
// (texts only): it goes when the place is deleted, and only it: a second
// text centred there, a text beside it, texts of other layers and other
// places stay.
TEST_F(MapForwarding, ADeletedPlaceTakesItsLabelAlong)
{
    CEditLayerDoc& streets = Layer(STREETS);
    ASSERT_EQ(streets.DeleteObject(m_streetId, 0), 1) << "the layer now holds texts only";
    const OBJECT_RECORD label = AddText(STREETS, 400, 300, "Kiosk");
    ASSERT_GT(label.x2, 0.0) << "the text has its size";
    // Same anchor, text and font as the label, so its box is the same too. It shows that one
    // deleted place takes one text, even when two fit equally well.
    const OBJECT_RECORD twin = AddText(STREETS, 400, 300, "Kiosk");
    // Starts one unit right of the label's centre, where the place will be, so the place lies just
    // outside this text.
    const OBJECT_RECORD beside = AddText(STREETS, 400 + label.x2 / 2 + 1, 300, "Bar");
    // The places layer also holds points, so it does not count as a layer of labels, although this
    // text is centred on the place as well.
    const OBJECT_RECORD inPlaces = AddText(PLACES, 400, 300, "Kiosk");
    // Adding the texts has marked the layer. With the flag cleared, the check at the end can only
    // be met by the removal of the label.
    streets.SetModifiedFlag(FALSE);

    // The anchor is a corner of the text's box, so half the size is added to reach the centre.
    GRAPHIC_OBJECT kiosk = NewPoint(label.x1 + label.x2 / 2, label.y1 + label.y2 / 2);
    ASSERT_EQ(m_doc.AddObject(&kiosk, FALSE), 1);
    EXPECT_EQ(m_doc.DeleteObject(kiosk.record.dwId, 0), 1);

    OBJECT_RECORD found{};
    EXPECT_LT(streets.FindIndexRecordById(&found, label.dwId), 0) << "the label went with its place";
    for (DWORD kept : {twin.dwId, beside.dwId})
        EXPECT_GE(streets.FindIndexRecordById(&found, kept), 0) << kept;
    EXPECT_GE(Layer(PLACES).FindIndexRecordById(&found, inPlaces.dwId), 0) << "no layer of labels";
    EXPECT_GE(Layer(PLACES).FindIndexRecordById(&found, m_placeId), 0);
    EXPECT_TRUE(streets.IsModified()) << "saved with the map";
}

TEST_F(MapForwarding, ALayerOfLabelsKeepsItsLastText)
{
    ASSERT_EQ(Layer(STREETS).DeleteObject(m_streetId, 0), 1);
    const OBJECT_RECORD label = AddText(STREETS, 400, 300, "Kiosk");
    // The place under the text's middle, and one just below the text.
    for (double below : {0.0, label.y2}) {
        // The second pass puts the place one text height below the centre, which is half a height
        // outside the box. Either position would normally claim the label; it stays because it is
        // the only text in the layer. As it survives the first pass, the second starts from the
        // same state.
        GRAPHIC_OBJECT kiosk = NewPoint(label.x1 + label.x2 / 2, label.y1 + label.y2 / 2 + below);
        ASSERT_EQ(m_doc.AddObject(&kiosk, FALSE), 1);
        EXPECT_EQ(m_doc.DeleteObject(kiosk.record.dwId, 0), 1);
        OBJECT_RECORD found{};
        EXPECT_GE(Layer(STREETS).FindIndexRecordById(&found, label.dwId), 0) << below;
        EXPECT_EQ(Layer(STREETS).GetTextCount(), 1) << below;
    }
}

// A place's name may stand beside it, above, below, right or left, as the
// map builder writes it: that text goes with the place. A place of the same
// name below has its label above itself, between the two, nearer to it than
// to the first: it stays, also when a place without a label of its own is
// deleted there.
TEST_F(MapForwarding, APlaceNamedBesideItTakesThatLabelAlong)
{
    CEditLayerDoc& labels = Layer(STREETS);
    ASSERT_EQ(labels.DeleteObject(m_streetId, 0), 1);
    // Gives the size of a "Kiosk" text for the positions below. It also stays in the layer
    // throughout, so the rule that keeps a layer's last text cannot be what saves a label here.
    const OBJECT_RECORD size = AddText(STREETS, 0, 0, "Kiosk");
    const double w = size.x2, h = size.y2;
    ASSERT_GT(h, 0.0);
    // A "Kiosk" text whose box is centred on (x, y).
    auto kiosk = [&](double x, double y) { return AddText(STREETS, x - w / 2, y - h / 2, "Kiosk").dwId; };
    // Adds a place to the current layer and returns the id that AddObject assigned.
    auto place = [&](double x, double y) {
        GRAPHIC_OBJECT point = NewPoint(x, y);
        EXPECT_EQ(m_doc.AddObject(&point, FALSE), 1);
        return ByValue(point.record.dwId);
    };
    auto live = [&](DWORD id) {
        OBJECT_RECORD found{};
        return labels.FindIndexRecordById(&found, id) >= 0;
    };

    const struct {
        const char* side;
        // Offset from the place to the centre of its label, with y growing downwards. Each leaves
        // a gap of h / 2 between place and box: with w = 30 and h = 12, the centre is 12 away
        // above or below and 21 away to the right or left, and the gap is 6 in all four cases.
        double dx, dy;
    } sides[] = {{"above", 0, -h}, {"below", 0, h}, {"right", w / 2 + h / 2, 0}, {"left", -(w / 2 + h / 2), 0}};
    double x = 2000;
    for (const auto& side : sides) {
        // Ten text widths between the groups keep the labels of one side out of reach of the
        // places of the next.
        x += 10 * w;
        const DWORD own = kiosk(x + side.dx, 300 + side.dy);
        // With h = 12 the first place is at y = 300, the second at 336 and this label at 324: 24
        // from the first but only 12 from the second, to which it therefore belongs.
        const DWORD twinLabel = kiosk(x, 300 + 3 * h - h);
        // The second place has to exist before the first is deleted, since it is what gives
        // twinLabel a nearer owner.
        place(x, 300 + 3 * h);
        EXPECT_EQ(m_doc.DeleteObject(place(x, 300), 0), 1);
        EXPECT_FALSE(live(own)) << side.side;
        EXPECT_TRUE(live(twinLabel)) << side.side;
        // A new place on the same spot, whose own label is already gone. The only text left nearby
        // belongs to the place below and must not be taken as a substitute.
        m_doc.DeleteObject(place(x, 300), 0);
        EXPECT_TRUE(live(twinLabel)) << side.side << ": a place without a label takes none";
    }
    EXPECT_TRUE(live(size.dwId)) << "a text far from every place";
}

TEST_F(MapForwarding, PickingNeedsAVisibleCurrentLayer)
{
    GRAPHIC_OBJECT picked;
    std::memset(&picked, 0, sizeof picked);
    double x = 700, y = 700;
    m_doc.SetCurrentLayer(HIDDEN);
    // SetUp has marked the point as in view, so it is the hidden layer, and not the state of the
    // object, that makes the pick fail.
    EXPECT_EQ(m_doc.PickObject(&picked, &x, &y, 1.0, FALSE), -1);
    EXPECT_EQ(m_doc.SelectInRect(600, 600, 800, 800, 1.0), -1);
    m_doc.SetLayerVisible(HIDDEN, TRUE);
    // The same position now succeeds, with nothing changed but the visibility of the layer.
    EXPECT_EQ(m_doc.PickObject(&picked, &x, &y, 1.0, FALSE), 1);
    EXPECT_EQ(ByValue(picked.record.dwId), m_hiddenId);
    FreeGraphicObject(&picked);
}

TEST_F(MapForwarding, TheNearestObjectSkipsHiddenLayersAndStopsWithinFivePixels)
{
    // Only the hidden layer has something here: it is not considered.
    m_doc.SetCurrentLayer(STREETS);
    double x = 700, y = 700;
    // x and y are both input and output: they come back as the position of the object found, here
    // something far away in a visible layer.
    EXPECT_GT(m_doc.FindNearestObject(&x, &y, 1.0), 5.0);
    EXPECT_FALSE(x == 700 && y == 700);

    // The places layer (after the current one) lies within five pixels: the
    // road node exactly under the pointer in a later layer is not looked at.
    x = 101, y = 80;
    // The place is 1 away and the road node 0. Getting 1 rather than 0 shows that the search ended
    // at the first layer with something within five pixels, so the order of the layers can
    // outweigh the distance.
    EXPECT_EQ(m_doc.FindNearestObject(&x, &y, 1.0), 1.0);
    EXPECT_EQ(x, 100.0);
    EXPECT_EQ(y, 80.0);

    // The current layer is asked first.
    m_doc.SetCurrentLayer(ROADS);
    x = 101.5, y = 80;
    // The node at x = 101 is 0.5 away and the place at x = 100 would be 1.5 away.
    EXPECT_EQ(m_doc.FindNearestObject(&x, &y, 1.0), 0.5);
    EXPECT_EQ(x, 101.0);

    // Beyond five pixels every visible layer is asked and the nearest wins.
    m_doc.SetCurrentLayer(STREETS);
    x = 100, y = 90;
    // A close decision: the place is exactly 10 away, the road node at (101, 80) about 10.05, and
    // the street more than 100.
    EXPECT_EQ(m_doc.FindNearestObject(&x, &y, 1.0), 10.0);
    EXPECT_EQ(x, 100.0);
    EXPECT_EQ(y, 80.0);
}

TEST_F(MapForwarding, NearestObjectWithoutLayers)
{
    CMapListDoc empty;
    double x = 3, y = 4;
    // Without layers the answer is a distance of 0 and not a large one, and x stays as given.
    EXPECT_EQ(empty.FindNearestObject(&x, &y, 1.0), 0.0);
    EXPECT_EQ(x, 3.0);
}

TEST_F(MapForwarding, ObjectsByIdAreFoundInEveryLayer)
{
    GRAPHIC_OBJECT found;
    std::memset(&found, 0, sizeof found);
    // The same ids start every layer: the current layer answers first, then
    // the alternate, then the others in order.
    m_doc.SetCurrentLayer(STREETS);
    EXPECT_GE(m_doc.GetObjectById(&found, m_streetId), 0);
    EXPECT_EQ(found.record.wType & OBJ_CLASS_MASK, OBJ_CLASS_LINE);
    // Each successful lookup may fill the object with data of its own, so it is freed before the
    // structure is used again.
    FreeGraphicObject(&found);
    EXPECT_GE(m_doc.GetObjectById(&found, m_placeId), 0);
    EXPECT_EQ(ByValue(found.record.x1), 10.0); // from places, the first in order
    FreeGraphicObject(&found);
    m_doc.SetAlternateLayer(HIDDEN);
    // The alternate layer is hidden, yet it answers: a lookup by id does not depend on visibility.
    EXPECT_GE(m_doc.GetObjectById(&found, m_hiddenId), 0);
    EXPECT_EQ(ByValue(found.record.x1), 700.0); // from the alternate, before places
    FreeGraphicObject(&found);
    EXPECT_EQ(m_doc.GetObjectById(&found, 0x7ff0), -1);
    m_doc.SetCurrentLayer(-1);
    m_doc.SetAlternateLayer(-1);
    EXPECT_GE(m_doc.GetObjectById(&found, m_streetId), 0); // from the others
    FreeGraphicObject(&found);
}

TEST_F(MapForwarding, DeselectingGoesToEveryLayer)
{
    // Selected in the layers themselves and not through the map, in two layers that are neither
    // current nor, in one case, visible.
    Layer(PLACES).SelectAll();
    Layer(HIDDEN).SelectAll();
    m_doc.SetCurrentLayer(STREETS);
    m_doc.DeselectObject(ID_ALL_SELECTED);
    EXPECT_EQ(Layer(PLACES).GetSelectedCount(), 0);
    EXPECT_EQ(Layer(HIDDEN).GetSelectedCount(), 0);
}

TEST_F(MapForwarding, LayerStateGoesToTheCurrentAndTheAlternateLayer)
{
    // Stores the state for one choice of layers and returns the result together with the number of
    // bytes written.
    auto stored = [&](short current, short alternate) {
        m_doc.SetCurrentLayer(current);
        m_doc.SetAlternateLayer(alternate);
        // modeCreate empties the file on each call, so its length counts the bytes of this call
        // alone.
        CFile file(m_dir.File("state").c_str(), CFile::modeCreate | CFile::modeReadWrite);
        int result;
        {
            CBlockArchive archive(&file, CArchive::store);
            result = m_doc.SerializeLayerState(&archive, "");
            // The archive buffers its output. It has to be closed before the length is read, or
            // the last bytes would be missing from it.
            archive.Close();
        }
        return std::make_pair(result, static_cast<int>(file.GetLength()));
    };
    const auto none = stored(-1, -1);
    const auto one = stored(PLACES, -1);
    const auto same = stored(PLACES, PLACES);
    const auto two = stored(PLACES, HIDDEN);
    const auto alternateOnly = stored(-1, HIDDEN);
    EXPECT_EQ(none, std::make_pair(0, 0));
    EXPECT_EQ(one.first, 1);
    // When the current layer is also the alternate, its state is written once and not twice.
    EXPECT_EQ(same, one);
    EXPECT_EQ(two.first, 1);
    EXPECT_GT(two.second, one.second);
    EXPECT_EQ(alternateOnly.first, 1);
}

TEST_F(MapForwarding, TheMapsAttributeTableNamesComeFromItsEntries)
{
    // The map is itself a topology layer by inheritance. Calling through the base class shows what
    // code that knows it only as a layer would get.
    CTopoLayerDoc* asLayer = &m_doc;
    EXPECT_EQ(asLayer->GetAttributeTableName(ROADS), "Roads");
    EXPECT_EQ(asLayer->GetAttributeTableName(LAYER_COUNT), "");
    CStringArray keys;
    m_doc.GetLayerKeys(keys);
    // One key per entry, the photo included, so that the keys can be read by layer index.
    ASSERT_EQ(keys.GetSize(), LAYER_COUNT);
    EXPECT_EQ(keys[ROADS], "VEMORA TOPO");
    EXPECT_EQ(keys[PLACES], "VemORA");
}

TEST_F(MapForwarding, RoutingGoesToTheCurrentTopologyLayer)
{
    m_doc.SetCurrentLayer(ROADS);
    EXPECT_EQ(m_doc.FindNodeAt(1000, 0), 1);
    CDoublePoint point;
    ASSERT_TRUE(m_doc.GetNodePoint(2, &point));
    EXPECT_EQ(point.x, 1100.0);
    CDWordArray path;
    double cost = 0;
    ASSERT_TRUE(m_doc.FindShortestPath(0, 2, &path, &cost));
    // The path lists nodes, here 0, 1 and 2, so it is one longer than the list of lines it is
    // turned into.
    EXPECT_EQ(path.GetSize(), 3);
    CDWordArray lines;
    m_doc.PathToLineIds(path, &lines);
    EXPECT_EQ(lines.GetSize(), 2);
    DWORD line = 0;
    EXPECT_TRUE(m_doc.FindCheapestLink(1, 2, &cost, &line));
    EXPECT_EQ(cost, 100.0);
    // Closes the line from node 1 to node 2 and leaves the way back open. The line id comes from
    // the successful FindCheapestLink just before, so the two calls cannot change places.
    m_doc.SetLineDirection(1, 2, line, 0, 1);
    EXPECT_FALSE(m_doc.FindCheapestLink(1, 2, &cost, &line));
    // Saving the map writes the road graph to its ".glt".
    m_doc.SetModifiedFlag();
    ASSERT_TRUE(m_doc.OnSaveDocument(nullptr));
    {
        // A second document reads the file from disk, so the closed direction found here cannot
        // come from the graph still held in memory.
        CTopoLayerProcessDoc saved;
        ASSERT_TRUE(saved.OnOpenDocument(m_dir.File("roads.glt").c_str()));
        EXPECT_FALSE(saved.FindCheapestLink(1, 2, &cost, &line));
        EXPECT_TRUE(saved.FindCheapestLink(2, 1, &cost, &line));
    }
    EXPECT_EQ(m_doc.SelectObject(m_doc.GetTopologyLayer(ROADS)->GetObject(0).record.dwId, 0), 1);
    EXPECT_EQ(m_doc.GetTopologyLayer(ROADS)->GetSelectedCount(), 1);

    // A vector layer is no topology layer.
    m_doc.SetCurrentLayer(PLACES);
    // From here on a places layer is current. It has points, but operations meant for a road graph
    // give their empty answers instead of falling back to them.
    EXPECT_EQ(m_doc.FindNodeAt(1000, 0), -1);
    EXPECT_FALSE(m_doc.GetNodePoint(2, &point));
    EXPECT_EQ(m_doc.SelectObject(m_placeId, 0), 0);
    EXPECT_EQ(m_doc.RemoveObjectStyle(m_placeId), -1);
    // Saving has cleared the flag. Neither the selection in the road layer nor the calls refused
    // since then have set it again.
    EXPECT_FALSE(m_doc.IsModified());
}

TEST_F(MapForwarding, PickingInSeveralLayers)
{
    CDWordArray layers;
    // Includes the photo and a number beyond the last layer; both still get a list, an empty one.
    for (DWORD layer : {DWORD(PLACES), DWORD(STREETS), DWORD(ROADS), DWORD(PHOTO), DWORD(42)})
        layers.Add(layer);
    // Starts with old content, to show that the lists are replaced and not added to.
    PickHitLists hits = {{1, 2, 3}};
    // Halfway between the place at x = 100 and the road node at x = 101, half a unit from each.
    double x = 100.5, y = 80;
    EXPECT_TRUE(m_doc.PickObjectsInLayers(&x, &y, 1.0, &layers, &hits));
    // The lists follow the order of the requested layers, one for each, so hits[i] belongs to
    // layers[i].
    ASSERT_EQ(hits.size(), 5u);
    EXPECT_EQ(hits[0].size(), 1u); // the place at (100, 80)
    EXPECT_TRUE(hits[1].empty());
    // The street that starts at this node is just as near, but only one hit is reported.
    EXPECT_EQ(hits[2].size(), 1u); // the road node at (101, 80)
    EXPECT_TRUE(hits[3].empty());
    EXPECT_TRUE(hits[4].empty());
    EXPECT_EQ(x, 100.5); // the caller's position stays

    x = 5000, y = 5000;
    EXPECT_FALSE(m_doc.PickObjectsInLayers(&x, &y, 1.0, &layers, &hits));
    // Even when nothing is hit, there is one list per requested layer, so callers can index the
    // result without looking at the return value.
    EXPECT_EQ(hits.size(), 5u);
}

} // namespace
