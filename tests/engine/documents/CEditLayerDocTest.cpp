/*
 * Exercises storing, changing, deleting and reading back objects in a layer document that keeps
 * points, lines, regions and texts in separate tables, with vertices and text data in blocks of
 * their own. Objects go in through the fixture's helpers or a self-freeing working object, and the
 * tests compare header counters, blocks and records with values worked out by hand. An id names
 * its table by its two low bits, deleting only marks a record, and saving packs what is left; many
 * of the expected numbers follow from these three rules.
 */
#include "engine/documents/CEditLayerDoc.h"

#include "engine/blocks/CMemBlock.h"
#include "engine/geometry/objectgeometry.h"

#include "platform/base/globalmem.h"

#include "tests/support/LayerFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/ByValue.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

// A working vertex-list object of one part that frees itself.
struct WorkingObject {
    GRAPHIC_OBJECT o;
    WorkingObject(BYTE type, const std::vector<CDoublePoint>& points)
    {
        // Zeroing leaves id, box and style source at 0, so a test sets just the fields it is
        // about, and a correct box can only have come from the document.
        std::memset(&o, 0, sizeof o);
        o.record.wType = type;
        CMemBlock::Init(&o.data);
        CMemBlock::Lock(&o.data);
        for (std::size_t i = 0; i < points.size(); ++i)
            CMemBlock::AppendVertex(&o.data, GRAPHIC_VERTEX{i == 0 ? WORD(1) : WORD(0), points[i].x, points[i].y});
        CMemBlock::Unlock(&o.data);
        o.record.dwCount = static_cast<DWORD>(points.size());
    }
    // Leaves the object without a data block, for shapes that consist of their box alone.
    WorkingObject() { std::memset(&o, 0, sizeof o); }
    ~WorkingObject() { FreeGraphicObject(&o); }
    // Lets a test write &line where a GRAPHIC_OBJECT* is wanted. The address of the wrapper itself
    // can then no longer be had with a plain &.
    GRAPHIC_OBJECT* operator&() { return &o; }
};

// Returns a copy of the stored list, empty if the id is unknown or the object has no data. The
// buffer that GetRecordAndDataById hands out belongs to the caller, hence the free after copying.
std::vector<GRAPHIC_VERTEX> Vertices(CEditLayerDoc& doc, DWORD id)
{
    OBJECT_RECORD record{};
    void* data = nullptr;
    if (doc.GetRecordAndDataById(&record, &data, id) < 0 || !data)
        return {};
    const auto* v = static_cast<const GRAPHIC_VERTEX*>(data);
    std::vector<GRAPHIC_VERTEX> out(v, v + record.dwCount);
    std::free(data);
    return out;
}

class CEditLayerDocStore : public ::testing::Test {
protected:
    void TearDown() override { SetGlobalMemoryFailures(0); }
    LayerFixture layer;
    CEditLayerDoc& doc = layer.Doc();
};

} // namespace

TEST_F(CEditLayerDocStore, IdsRiseByFourAcrossTablesAndNameTheirTable)
{
    // A new id is the highest one rounded down to a multiple of 4, plus 4, plus the table number
    // from 0 to 3. After point 4 the line gets 4 + 4 + 1 = 9, the next point 8 + 4 = 12, the
    // region 12 + 4 + 2 = 18 and the text 16 + 4 + 3 = 23.
    const DWORD point = layer.AddPoint(1, 1);
    const DWORD line = layer.AddLine({{0, 0}, {1, 1}});
    const DWORD next = layer.AddPoint(2, 2);
    const DWORD region = layer.AddRegion({{0, 0}, {4, 0}, {4, 4}});
    const DWORD text = layer.AddText(0, 0, "t");
    EXPECT_EQ(point, 4u);
    EXPECT_EQ(line, 9u);
    EXPECT_EQ(next, 12u);
    EXPECT_EQ(region, 18u);
    EXPECT_EQ(text, 23u);
    EXPECT_EQ(doc.m_header.dwHighestId, 23u);
    // A layer whose highest id is 13 gives a new region 18.
    doc.m_header.dwHighestId = 13;
    // 13 rounds down to 12, and 12 + 4 + 2 is 18 once more. Two regions now share that id; the
    // loop below asks only that the record found carries the id looked for.
    EXPECT_EQ(layer.AddRegion({{0, 0}, {4, 0}, {4, 4}}), 18u);
    // Each id is found in the table its low bits name.
    OBJECT_RECORD r{};
    for (DWORD id : {point, line, next, region, text}) {
        ASSERT_GE(doc.FindIndexRecordById(&r, id), 0) << id;
        EXPECT_EQ(r.dwId, id);
    }
}

TEST_F(CEditLayerDocStore, KeptIdsRaiseTheHighestId)
{
    GRAPHIC_OBJECT point{};
    point.record.wType = TYPE_POINT;
    point.record.dwId = 400;
    // TRUE keeps the id that the caller brings. It lifts the highest id to 400, so the next point
    // gets 404 and cannot collide with it.
    ASSERT_EQ(doc.AddObject(&point, TRUE), 1);
    EXPECT_EQ(ByValue(point.record.dwId), 400u);
    EXPECT_EQ(doc.m_header.dwHighestId, 400u);
    EXPECT_EQ(layer.AddPoint(0, 0), 404u);
}

TEST_F(CEditLayerDocStore, VertexListsAreCleanedBeforeTheyAreStored)
{
    // Two equal vertices make no line: nothing is added, no id is used. (The
    // list comes without part flags, as one digitised by hand; a part's first
    // vertex is never dropped as a duplicate.)
    WorkingObject degenerate(TYPE_POLYLINE, {{3, 3}, {3, 3}});
    CMemBlock::Lock(&degenerate.o.data);
    CMemBlock::GetPointerAs<GRAPHIC_VERTEX>(&degenerate.o.data)[0].wFlags = 0;
    CMemBlock::Unlock(&degenerate.o.data);
    EXPECT_EQ(doc.AddObject(&degenerate, FALSE), 1);
    EXPECT_EQ(doc.GetLineRecordCount(), 0);
    EXPECT_EQ(doc.m_header.dwHighestId, 0u);
    // Nor do two vertices a region.
    WorkingObject thin(TYPE_POLYGON, {{0, 0}, {1, 1}});
    EXPECT_EQ(doc.AddObject(&thin, FALSE), 1);
    EXPECT_EQ(doc.GetRegionRecordCount(), 0);

    // An open ring of three vertices is closed: 4 are stored.
    WorkingObject ring(TYPE_POLYGON, {{0, 0}, {10, 0}, {10, 10}});
    // AddObject writes the new id into the caller's record, which is how the ring is looked up
    // afterwards.
    ASSERT_EQ(doc.AddObject(&ring, FALSE), 1);
    const std::vector<GRAPHIC_VERTEX> stored = Vertices(doc, ring.o.record.dwId);
    ASSERT_EQ(stored.size(), 4u);
    EXPECT_EQ(stored[3].x, 0.0);
    // The closing vertex repeats the coordinates of the first one but not its flag 1, which would
    // start another part.
    EXPECT_EQ(stored[3].wFlags, 0);
    // A stored vertex takes 18 bytes: a flag word of 2 and two doubles of 8, without padding.
    EXPECT_EQ(doc.m_header.dwRegionVertexBytes, 4u * 18u);
    // The box comes from the vertices, not from what the caller put there.
    OBJECT_RECORD r{};
    doc.FindIndexRecordById(&r, ring.o.record.dwId);
    EXPECT_EQ(r.x2, 10.0);
    EXPECT_EQ(r.y2, 10.0);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(CEditLayerDocStore, OwnStylesBecomeOverridesButNotForTexts)
{
    WorkingObject line(TYPE_POLYLINE, {{0, 0}, {5, 5}});
    line.o.wStyleSource = STYLE_SOURCE_OBJECT;
    line.o.lineStyle.crColor = 0xabcdef;
    ASSERT_EQ(doc.AddObject(&line, FALSE), 1);
    LINE_STYLE style{};
    ASSERT_EQ(doc.FindLineStyle(line.o.record.dwId, &style), 0);
    EXPECT_EQ(style.crColor, 0xabcdefu);
    EXPECT_EQ(ByValue(style.dwId), ByValue(line.o.record.dwId));
    EXPECT_EQ(doc.m_header.dwPointStyleCount, 0u) << "only the line's own class gets an override";

    GRAPHIC_OBJECT text{};
    text.record.wType = TYPE_TEXT;
    text.wStyleSource = STYLE_SOURCE_OBJECT;
    // The size goes into the descriptor before Alloc, which gets no size argument. The 3 bytes are
    // "hi" and its NUL.
    text.data.m_dwUsedSize = sizeof(TEXT_HEADER) + 3;
    CMemBlock::Alloc(&text.data);
    CMemBlock::Write(&text.data, sizeof(TEXT_HEADER), "hi", 3);
    text.record.dwCount = 3;
    ASSERT_EQ(doc.AddObject(&text, FALSE), 1);
    // The document has stored its own copy; the block used for the call is still the caller's to
    // free.
    FreeGraphicObject(&text);
    EXPECT_EQ(doc.GetTextRecordCount(), 1);
    // The one override counted here is still that of the line added above.
    EXPECT_EQ(doc.m_header.dwPointStyleCount + doc.m_header.dwLineStyleCount + doc.m_header.dwRegionStyleCount, 1u);
}

TEST_F(CEditLayerDocStore, ATextIsStoredWithItsHeaderAndNul)
{
    const DWORD id = layer.AddText(3, 4, "AB");
    OBJECT_RECORD r{};
    void* data = nullptr;
    ASSERT_GE(doc.GetRecordAndDataById(&r, &data, id), 0);
    EXPECT_EQ(r.dwCount, 3u);
    // The header takes 76 bytes, and 'A', 'B' and the NUL bring the total to 79; dwCount holds
    // only the 3 characters.
    EXPECT_EQ(doc.m_header.dwTextBytes, 79u);
    EXPECT_EQ(std::memcmp(static_cast<BYTE*>(data) + sizeof(TEXT_HEADER), "AB", 3), 0);
    EXPECT_GT(r.x2, 0.0) << "the text's size is measured";
    std::free(data);
}

// Every allocation of an add fails in turn: the add either stores the whole
// object or leaves the layer exactly as it was.
TEST_F(CEditLayerDocStore, AnAddThatRunsOutOfMemoryLeavesTheLayerAsItWas)
{
    // The line table is full to its first 32768 bytes, so the next record
    // must grow it, and the new vertices outgrow the vertex block too.
    for (int i = 0; i < 512; ++i)
        layer.AddLine({{double(i), 0}, {double(i), 1}});
    std::vector<CDoublePoint> many;
    // Neighbouring vertices differ, so cleaning drops none and the final check can count on all
    // 4000, which is 72000 bytes.
    for (int i = 0; i < 4000; ++i)
        many.push_back({double(i), double(i % 3)});
    const LAYER_HEADER before = doc.m_header;
    // Each round lets skip allocations succeed and fails the one after them. Once skip exceeds the
    // number of allocations an add makes, the failure is no longer met, the add returns 1 and the
    // loop ends.
    for (int skip = 0;; ++skip) {
        // Built before the failure is armed, so that its own allocations neither fail nor count
        // towards skip.
        WorkingObject line(TYPE_POLYLINE, many);
        SetGlobalMemoryFailures(1, skip);
        const int result = doc.AddObject(&line, FALSE);
        SetGlobalMemoryFailures(0);
        if (result == 1)
            break;
        ASSERT_EQ(result, -2) << "allocation " << skip;
        // Comparing the whole header covers the counters, the highest id and the extent at once;
        // the block sizes are compared separately because the descriptors lie outside it.
        EXPECT_EQ(std::memcmp(&doc.m_header, &before, sizeof before), 0) << "allocation " << skip;
        EXPECT_EQ(ByValue(doc.m_blocks[BLOCK_LINES].m_dwUsedSize), 512u * 64u);
        EXPECT_EQ(ByValue(doc.m_blocks[BLOCK_LINE_VERTICES].m_dwUsedSize), ByValue(before.dwLineVertexBytes));
        // Keeps the loop from running forever if the add never succeeds.
        ASSERT_LT(skip, 20);
    }
    EXPECT_EQ(doc.GetLineRecordCount(), 513);
    EXPECT_EQ(doc.m_header.dwLineVertexBytes, before.dwLineVertexBytes + 4000u * 18u);
}

TEST_F(CEditLayerDocStore, AddIndexRecordTakesRawData)
{
    OBJECT_RECORD rect{};
    rect.wType = TYPE_RECT_LINE;
    rect.x1 = 5;
    rect.y1 = 8;
    rect.x2 = 1;
    rect.y2 = 2;
    // Takes the record and its data separately. FALSE asks for a new id, which comes back in
    // rect.dwId. The corners (5, 8) and (1, 2) are stored as (1, 2) and (5, 8).
    ASSERT_EQ(doc.AddIndexRecord(&rect, nullptr, FALSE), 1);
    OBJECT_RECORD stored{};
    doc.FindIndexRecordById(&stored, rect.dwId);
    EXPECT_EQ(stored.x1, 1.0) << "a shape's box is normalised";
    EXPECT_EQ(stored.y2, 8.0);
    EXPECT_EQ(stored.dwCount, 0u);

    const GRAPHIC_VERTEX v[2] = {{1, 0, 0}, {0, 7, 7}};
    OBJECT_RECORD line{};
    line.wType = TYPE_POLYLINE;
    line.dwCount = 2;
    ASSERT_EQ(doc.AddIndexRecord(&line, v, FALSE), 1);
    EXPECT_EQ(Vertices(doc, line.dwId).size(), 2u);

    OBJECT_RECORD empty{};
    empty.wType = TYPE_POLYLINE;
    EXPECT_EQ(doc.AddIndexRecord(&empty, nullptr, FALSE), -1) << "a vertex list needs its vertices";
}

TEST_F(CEditLayerDocStore, ModifyGrowsIntoTheEndOfTheBlockThenSavePacksIt)
{
    const DWORD first = layer.AddLine({{0, 0}, {1, 0}, {2, 0}});
    const DWORD second = layer.AddLine({{0, 5}, {1, 5}});
    WorkingObject changed(TYPE_POLYLINE, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
    changed.o.record.dwId = first;
    // Five vertices do not fit into the room of three, so the list moves behind the 3 + 2 already
    // stored, to byte 5 * 18 = 90. The old three stay as a gap, and the block counts 10 vertices,
    // 180 bytes.
    ASSERT_EQ(doc.ModifyObject(&changed), 1);

    OBJECT_RECORD r{};
    doc.FindIndexRecordById(&r, first);
    EXPECT_EQ(r.dwOffset, 5u * 18u) << "behind both old lists";
    EXPECT_EQ(r.dwCount, 5u);
    EXPECT_EQ(doc.m_header.dwLineVertexBytes, 10u * 18u);
    EXPECT_EQ(r.x2, 4.0);

    TempDir dir;
    // Saving closes the gap and corrects the offsets in memory too: first takes bytes 0 to 89 and
    // second starts at 90. The file comes to 1024 + 128 + 126 = 1278 bytes.
    ASSERT_TRUE(layer.Save(dir.File("grown.glb")));
    EXPECT_EQ(doc.m_header.dwLineVertexBytes, 7u * 18u) << "the old vertices are gone";
    EXPECT_EQ(TempDir::Read(dir.File("grown.glb")).size(), 1024u + 2u * 64u + 7u * 18u);
    doc.FindIndexRecordById(&r, first);
    EXPECT_EQ(r.dwOffset, 0u);
    doc.FindIndexRecordById(&r, second);
    EXPECT_EQ(r.dwOffset, 5u * 18u);
    EXPECT_EQ(ByValue(Vertices(doc, second)[1].x), 1.0);
    EXPECT_EQ(ByValue(Vertices(doc, first)[4].x), 4.0);
}

TEST_F(CEditLayerDocStore, ChangesOfAnUnknownIdAreRefusedOrIgnored)
{
    layer.AddLine({{0, 0}, {1, 0}});
    WorkingObject stranger(TYPE_POLYLINE, {{0, 0}, {3, 3}});
    // 77 is 4 * 19 + 1, a well-formed line id that no record has. The two calls answer
    // differently: ModifyObject fails with -1, while UpdateObjectInPlace returns 1 and does
    // nothing.
    stranger.o.record.dwId = 77;
    EXPECT_EQ(doc.ModifyObject(&stranger), -1);
    EXPECT_EQ(doc.UpdateObjectInPlace(&stranger), 1);
    EXPECT_EQ(doc.GetLineRecordCount(), 1);
}

TEST_F(CEditLayerDocStore, InPlaceChangesNeverRunIntoTheNextObject)
{
    const DWORD first = layer.AddLine({{0, 0}, {1, 0}});
    const DWORD second = layer.AddLine({{0, 5}, {1, 5}, {2, 5}});
    WorkingObject longer(TYPE_POLYLINE, {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
    longer.o.record.dwId = first;
    // An update in place has only the room of the stored list. Four vertices over two would
    // overwrite the start of second, so the call returns 0 and changes nothing; the shorter list
    // below fits, and its count drops from 3 to 2.
    EXPECT_EQ(doc.UpdateObjectInPlace(&longer), 0);
    EXPECT_EQ(Vertices(doc, first).size(), 2u);
    EXPECT_EQ(ByValue(Vertices(doc, second)[0].y), 5.0);

    WorkingObject shorter(TYPE_POLYLINE, {{7, 7}, {8, 8}});
    shorter.o.record.dwId = second;
    EXPECT_EQ(doc.UpdateObjectInPlace(&shorter), 1);
    EXPECT_EQ(Vertices(doc, second).size(), 2u);
    EXPECT_EQ(ByValue(Vertices(doc, second)[1].x), 8.0);
}

TEST_F(CEditLayerDocStore, ChangingWithoutOwnStyleRemovesTheOverride)
{
    const DWORD point = layer.AddPoint(1, 1);
    POINT_STYLE style{};
    doc.SetPointStyleOverride(&style, point);
    GRAPHIC_OBJECT moved{};
    ASSERT_GE(doc.GetObjectById(&moved, point), 0);
    EXPECT_EQ(moved.wStyleSource, STYLE_SOURCE_OBJECT);
    moved.record.x1 = 50;
    // GetObjectById reported a style of the object's own. Switching the source to the layer is
    // what makes ModifyObject drop the override.
    moved.wStyleSource = STYLE_SOURCE_LAYER;
    ASSERT_EQ(doc.ModifyObject(&moved), 1);
    EXPECT_EQ(doc.FindPointStyle(point, nullptr), -1);
    EXPECT_EQ(doc.GetMaxX(), 50.0);
}

// A filter and what it must leave of the four objects that the test adds, one of each kind: 1 for
// left, 0 for deleted.
struct FilterCase {
    WORD filter;
    int pointsLeft, rectLinesLeft, polylinesLeft, regionsLeft;
};

class CEditLayerDocDelete : public CEditLayerDocStore, public ::testing::WithParamInterface<FilterCase> {};

TEST_P(CEditLayerDocDelete, TheFilterChoosesAmongTheSelection)
{
    layer.AddPoint(1, 1);
    layer.AddShape(TYPE_RECT_LINE, 0, 0, 2, 2);
    layer.AddLine({{0, 0}, {3, 3}});
    layer.AddRegion({{0, 0}, {4, 0}, {4, 4}});
    doc.SelectAll();
    ASSERT_EQ(doc.DeleteObject(ID_ALL_SELECTED, GetParam().filter), 1);
    EXPECT_EQ(doc.GetPointCount(), GetParam().pointsLeft);
    // Global indexes follow the tables: the point is 0, the rectangle 1, the polyline 2 and the
    // region 3. GetObject returns a deleted object with id 0. Only the polyline can bring a vertex
    // list that must be freed.
    GRAPHIC_OBJECT rect = doc.GetObject(1);
    GRAPHIC_OBJECT poly = doc.GetObject(2);
    EXPECT_EQ(rect.record.dwId != 0, GetParam().rectLinesLeft == 1);
    EXPECT_EQ(poly.record.dwId != 0, GetParam().polylinesLeft == 1);
    FreeGraphicObject(&poly);
    EXPECT_EQ(doc.GetRegionCount(), GetParam().regionsLeft);
    EXPECT_EQ(doc.GetObjectCount(), 4) << "deleted records stay until the save";
    EXPECT_EQ(doc.GetSelectedCount(), 4);
}

// An object is deleted when its type contains all bits of the filter. 0x02 takes both kinds of
// line, whereas 0x22 spares the polyline, which has only one of the two bits. 0x10 takes the
// polyline and the region, and 0 asks for no bit and so takes everything.
INSTANTIATE_TEST_SUITE_P(Filters, CEditLayerDocDelete,
                         ::testing::Values(FilterCase{0x22, 1, 0, 1, 1}, FilterCase{0x02, 1, 0, 0, 1},
                                           FilterCase{0x10, 1, 1, 0, 0}, FilterCase{0x00, 0, 0, 0, 0},
                                           FilterCase{0x01, 0, 1, 1, 1}));

TEST_F(CEditLayerDocStore, DeletingOneIdMarksTheLayerModifiedAndDropsItsOverride)
{
    const DWORD line = layer.AddLine({{0, 0}, {3, 3}});
    LINE_STYLE style{};
    doc.SetLineStyleOverride(&style, line);
    // Clears what adding and styling have set, so that the flag shows the effect of each
    // DeleteObject. The return value cannot show it: a filter that does not match gives 1 as well.
    doc.SetModifiedFlag(FALSE);
    EXPECT_EQ(doc.DeleteObject(line, 0x01), 1) << "a filter that does not match";
    EXPECT_EQ(doc.GetLineCount(), 1);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.DeleteObject(line, 0), 1);
    EXPECT_EQ(doc.GetLineCount(), 0);
    EXPECT_EQ(doc.FindLineStyle(line, nullptr), -1);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.DeleteObject(ID_ALL_SELECTED, 0), -1) << "an empty selection";
}

TEST_F(CEditLayerDocStore, LiveAndRecordCounts)
{
    DWORD ids[5];
    for (int i = 0; i < 5; ++i)
        ids[i] = layer.AddPoint(i, i);
    doc.DeleteObject(ids[1], 0);
    doc.DeleteObject(ids[3], 0);
    // Live counts leave out records marked as deleted; record counts include them.
    EXPECT_EQ(doc.GetPointCount(), 3);
    EXPECT_EQ(doc.GetPointRecordCount(), 5);
    doc.SelectObject(ids[0], 0);
    doc.SelectObject(ids[1], 0);
    EXPECT_EQ(doc.GetSelectedPointCount(), 1) << "a deleted object cannot be selected";
    EXPECT_EQ(doc.GetSelectedLineCount(), 0);
}

// The live records of each table, counted the slow way.
std::vector<int> WalkedLiveCounts(CEditLayerDoc& doc)
{
    std::vector<int> live(4, 0);
    // The table numbers run from 0 to 3 and serve as indexes into live.
    for (int t = TABLE_POINTS; t <= TABLE_TEXTS; ++t) {
        CMemBlock* table = doc.GetTableBlock(t);
        CMemBlock::Lock(table);
        const auto* r = CMemBlock::GetPointerAs<OBJECT_RECORD>(table);
        // The number of records comes from the used bytes of the block, not from the header, which
        // keeps the walk independent of the counters it has to check.
        for (DWORD i = 0; i < table->m_dwUsedSize / sizeof(OBJECT_RECORD); ++i)
            live[t] += (r[i].wType & OBJ_DELETED) ? 0 : 1;
        CMemBlock::Unlock(table);
    }
    return live;
}

std::vector<int> LiveCounts(CEditLayerDoc& doc)
{
    // Same order as the table numbers, so the result compares element by element with the walk.
    return {doc.GetPointCount(), doc.GetLineCount(), doc.GetRegionCount(), doc.GetTextCount()};
}

TEST_F(CEditLayerDocStore, LiveCountsAgreeWithAWalkAfterEveryKindOfEdit)
{
    TempDir dir;
    const DWORD p1 = layer.AddPoint(1, 1);
    layer.AddPoint(2, 2);
    const DWORD l1 = layer.AddLine({{0, 0}, {5, 5}});
    const DWORD l2 = layer.AddShape(TYPE_RECT_LINE, 0, 0, 3, 3);
    const DWORD r1 = layer.AddRegion({{0, 0}, {4, 0}, {4, 4}});
    const DWORD t1 = layer.AddText(3, 3, "a");
    layer.AddText(4, 4, "b");
    // SetRecordState wants an index within the table, so the global index is reduced by the record
    // counts of the tables before it: t1 is at 5, and 5 - 2 - 2 - 1 = 0. GetRecordAt returns 0 for
    // a deleted record but still fills it in, and the test for >= 0 therefore lets restores find
    // theirs. Op 0 replaces the state word, 1 sets bits and 2 keeps only the bits given.
    auto stateOf = [&](DWORD id, WORD value, int op) {
        OBJECT_RECORD r{};
        for (int g = 0; g < doc.GetObjectCount(); ++g)
            if (doc.GetRecordAt(&r, g) >= 0 && r.dwId == id) {
                const int t = GetIdTable(id);
                int index = g;
                for (int k = 0; k < t; ++k)
                    index -= static_cast<int>(*doc.GetRecordCountField(k));
                doc.SetRecordState(doc.GetTableBlock(t), index, value, op);
            }
    };
    // The edits build on each other, so their order matters. Each expected list gives the live
    // points, lines, regions and texts after its step.
    const struct {
        const char* edit;
        std::function<void()> run;
        std::vector<int> expected;
    } edits[] = {
        {"as built", [] {}, {2, 2, 1, 2}},
        {"delete one by id", [&] { doc.DeleteObject(p1, 0); }, {1, 2, 1, 2}},
        {"delete the same again", [&] { doc.DeleteObject(p1, 0); }, {1, 2, 1, 2}},
        {"delete the selection by filter",
         [&] {
             doc.SelectObject(l2, 0);
             doc.SelectObject(t1, 0);
             doc.SelectObject(r1, 0);
             // Three objects are selected but only l2 has the type asked for. The next step
             // deletes the same selection unfiltered, and l2, already deleted, must not be counted
             // off twice.
             doc.DeleteObject(ID_ALL_SELECTED, TYPE_RECT_LINE);
         },
         {1, 1, 1, 2}},
        {"delete the whole selection", [&] { doc.DeleteObject(ID_ALL_SELECTED, 0); }, {1, 1, 0, 1}},
        {"restore by state word", [&] { stateOf(t1, TYPE_TEXT, 0); }, {1, 1, 0, 2}},
        {"restore by clearing the bit", [&] { stateOf(r1, static_cast<WORD>(~OBJ_DELETED), 2); }, {1, 1, 1, 2}},
        {"delete by setting the bit", [&] { stateOf(l1, OBJ_DELETED, 1); }, {1, 0, 1, 2}},
        {"a record that arrives deleted",
         [&] {
             OBJECT_RECORD r{};
             r.wType = TYPE_POINT | OBJ_DELETED;
             doc.AddIndexRecord(&r, nullptr, FALSE);
         },
         {1, 0, 1, 2}},
        {"change a line's type and coordinates",
         [&] {
             // l2 was deleted by the filter step, and changing it must not bring it back: the
             // lines stay at 0.
             WorkingObject rect;
             rect.o.record.wType = TYPE_ELLIPSE_LINE;
             rect.o.record.dwId = l2;
             rect.o.record.x2 = rect.o.record.y2 = 9;
             doc.ModifyObject(&rect);
         },
         {1, 0, 1, 2}},
        {"copies of the selection", [&] {
             // SelectAll picks up the live objects, one point, one region and two texts, so the
             // copies double those counts, while the deleted lines yield none.
             doc.DeselectObject(ID_ALL_SELECTED);
             doc.SelectAll();
             doc.MoveSelection(10, 10, TRUE);
         },
         {2, 0, 2, 4}},
        {"pack and write", [&] { ASSERT_TRUE(layer.Save(dir.File("counts.glb"))); }, {2, 0, 2, 4}},
        {"read back", [&] { ASSERT_TRUE(doc.OnOpenDocument(dir.File("counts.glb").c_str())); }, {2, 0, 2, 4}},
        {"empty two tables", [&] { doc.FreeObjectTables(FREE_POINTS | FREE_TEXTS); }, {0, 0, 2, 0}},
    };
    // An ASSERT_ inside a step leaves only that step's lambda, so the counts are still compared
    // after a failed save or open.
    for (const auto& e : edits) {
        e.run();
        EXPECT_EQ(LiveCounts(doc), WalkedLiveCounts(doc)) << e.edit;
        EXPECT_EQ(LiveCounts(doc), e.expected) << e.edit;
    }
}

TEST_F(CEditLayerDocStore, GlobalIndexesRunThroughTheFourTables)
{
    const DWORD point = layer.AddPoint(1, 2);
    const DWORD line = layer.AddLine({{0, 0}, {3, 3}});
    const DWORD region = layer.AddRegion({{0, 0}, {4, 0}, {4, 4}});
    const DWORD text = layer.AddText(9, 9, "T");
    const DWORD expected[4] = {point, line, region, text};
    for (int i = 0; i < 4; ++i) {
        GRAPHIC_OBJECT o = doc.GetObject(i);
        EXPECT_EQ(ByValue(o.record.dwId), expected[i]);
        EXPECT_EQ(o.wStyleSource, STYLE_SOURCE_NONE) << "the layer's defaults are not filled in";
        FreeGraphicObject(&o);
    }
    // GetObject takes a negative index as 0, but one past the end gives an empty object.
    // GetRecordAt below returns 0 for both.
    GRAPHIC_OBJECT negative = doc.GetObject(-5);
    EXPECT_EQ(ByValue(negative.record.dwId), point);
    GRAPHIC_OBJECT past = doc.GetObject(4);
    EXPECT_EQ(past.record.wType, 0);
    EXPECT_EQ(ByValue(past.data.m_hMemory), 0u);

    GRAPHIC_OBJECT withData = doc.GetObjectAt(2);
    // The region was added with three vertices; the fourth is the one that closes the ring.
    EXPECT_EQ(ByValue(withData.data.m_dwUsedSize), 4u * 18u);
    FreeGraphicObject(&withData);

    OBJECT_RECORD r{};
    void* data = nullptr;
    EXPECT_EQ(doc.GetIndexRecord(&r, &data, 3), 1);
    EXPECT_STREQ(static_cast<const char*>(data) + sizeof(TEXT_HEADER), "T");
    EXPECT_EQ(doc.GetIndexRecord(&r, &data, 0), 1);
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(doc.GetRecordAt(&r, -1), 0);
    EXPECT_EQ(doc.GetRecordAt(&r, 4), 0);
    doc.DeleteObject(line, 0);
    // The result 0 covers a deleted record as well as an index out of range. For the deleted one
    // the record is filled in all the same.
    EXPECT_EQ(doc.GetRecordAt(&r, 1), 0);
    EXPECT_EQ(r.dwId, line);
    GRAPHIC_OBJECT deleted = doc.GetObject(1);
    EXPECT_EQ(ByValue(deleted.record.dwId), 0u);
}

TEST_F(CEditLayerDocStore, GetObjectByIdFillsTheDefaultsOrTheOverride)
{
    const DWORD plain = layer.AddPoint(1, 2);
    const DWORD styled = layer.AddPoint(3, 4);
    POINT_STYLE own{};
    own.crColor = 0x55;
    doc.SetPointStyleOverride(&own, styled);
    GRAPHIC_OBJECT o{};
    ASSERT_EQ(doc.GetObjectById(&o, plain), 0);
    // Without an override all style parts come from the layer's header, including those of other
    // classes, such as the line style of this point.
    EXPECT_EQ(o.wStyleSource, STYLE_SOURCE_LAYER);
    EXPECT_EQ(o.pointStyle.crColor, doc.m_header.pointStyle.crColor);
    EXPECT_EQ(o.lineStyle.crColor, doc.m_header.lineStyle.crColor);
    ASSERT_EQ(doc.GetObjectById(&o, styled), 1);
    EXPECT_EQ(o.wStyleSource, STYLE_SOURCE_OBJECT);
    EXPECT_EQ(o.pointStyle.crColor, 0x55u);
    // The low bits of 99 are 3, so it is looked for among the texts, of which there are none.
    EXPECT_EQ(doc.GetObjectById(&o, 99), -1);
}

TEST_F(CEditLayerDocStore, FreeObjectTablesEmptiesOnlyTheChosenTables)
{
    layer.AddPoint(1, 2);
    const DWORD line = layer.AddLine({{0, 0}, {3, 3}});
    LINE_STYLE style{};
    doc.SetLineStyleOverride(&style, line);
    layer.AddText(0, 0, "x");
    // Kept to show that emptying a table does not lower the highest id; otherwise a later object
    // could get the id of one that was freed.
    const DWORD highest = doc.m_header.dwHighestId;
    ASSERT_EQ(doc.FreeObjectTables(FREE_LINES | FREE_TEXTS), 1);
    EXPECT_EQ(doc.GetPointRecordCount(), 1);
    EXPECT_EQ(doc.GetLineRecordCount(), 0);
    EXPECT_EQ(doc.m_header.dwLineVertexBytes, 0u);
    EXPECT_EQ(doc.m_header.dwLineStyleCount, 0u);
    EXPECT_EQ(doc.m_header.dwTextBytes, 0u);
    // The block itself is given back, not just marked as empty.
    EXPECT_EQ(ByValue(doc.m_blocks[BLOCK_LINES].m_dwCapacity), 0u);
    EXPECT_EQ(doc.m_header.dwHighestId, highest);
    EXPECT_GT(layer.AddLine({{0, 0}, {1, 1}}), highest);
}

TEST_F(CEditLayerDocStore, TextAttributesFollowTheMask)
{
    const DWORD a = layer.AddText(0, 0, "a", -12, 2.0);
    const DWORD b = layer.AddText(5, 5, "b", -12, 2.0);
    {
        // b is turned by 30 degrees.
        OBJECT_RECORD r{};
        void* data = nullptr;
        doc.GetIndexRecord(&r, &data, 1);
        // GetIndexRecord gives a pointer into the stored data, so this write changes the layer
        // itself and nothing is freed, unlike with GetRecordAndDataById. Orientation counts in
        // tenths of a degree.
        static_cast<TEXT_HEADER*>(data)->lf.lfOrientation = 300;
    }
    doc.SelectObject(a, 0);
    doc.SelectObject(b, 0);
    doc.SetModifiedFlag(FALSE);
    LOGFONT font{};
    font.lfHeight = -40;
    font.lfWeight = 700;
    font.lfEscapement = 55;
    font.lfOrientation = 900;
    std::strcpy(font.lfFaceName, "Times New Roman");
    // Only the colour is in the mask, so scale, height, weight and face must stay. Escapement is
    // taken over whatever the mask says, and orientation is never taken: the 900 given here must
    // appear in neither text.
    ASSERT_EQ(doc.SetTextAttributes(font, 9.0, 0x00ff00, TEXT_SET_COLOR, ID_ALL_SELECTED), 1);
    EXPECT_TRUE(doc.IsModified());
    for (int i = 0; i < 2; ++i) {
        OBJECT_RECORD r{};
        void* data = nullptr;
        doc.GetIndexRecord(&r, &data, i);
        const TEXT_HEADER* h = static_cast<const TEXT_HEADER*>(data);
        EXPECT_EQ(ByValue(h->crColor), 0x00ff00u);
        EXPECT_EQ(ByValue(h->dRefScale), 2.0);
        EXPECT_EQ(ByValue(h->lf.lfHeight), -12);
        EXPECT_EQ(ByValue(h->lf.lfWeight), 400);
        EXPECT_STREQ(h->lf.lfFaceName, "Arial");
        EXPECT_EQ(ByValue(h->lf.lfEscapement), 55) << "taken from the given font";
        EXPECT_EQ(ByValue(h->lf.lfOrientation), i == 0 ? 0 : 300) << "the rotation is kept";
    }
    // An id in place of the selection limits the change to text a. The colour 0 passed along is
    // not in the mask, so the green set before must survive.
    ASSERT_EQ(doc.SetTextAttributes(font, 9.0, 0, TEXT_SET_SIZE | TEXT_SET_FACE, a), 1);
    OBJECT_RECORD r{};
    void* data = nullptr;
    doc.GetIndexRecord(&r, &data, 0);
    EXPECT_EQ(static_cast<const TEXT_HEADER*>(data)->dRefScale, 9.0);
    EXPECT_EQ(static_cast<const TEXT_HEADER*>(data)->lf.lfHeight, -40);
    EXPECT_STREQ(static_cast<const TEXT_HEADER*>(data)->lf.lfFaceName, "Times New Roman");
    EXPECT_EQ(static_cast<const TEXT_HEADER*>(data)->crColor, 0x00ff00u);

    doc.DeselectObject(ID_ALL_SELECTED);
    EXPECT_EQ(doc.SetTextAttributes(font, 1.0, 0, TEXT_SET_COLOR, ID_ALL_SELECTED), -1);
}

TEST_F(CEditLayerDocStore, ExtentWidensAndIsRecomputedOnRequest)
{
    layer.AddPoint(0, 0);
    layer.AddPoint(10, 10);
    doc.UpdateExtent(-5, -5, 20, 20, 0);
    EXPECT_EQ(doc.GetMinX(), -5.0);
    EXPECT_EQ(doc.GetMaxY(), 20.0);
    // This box lies wholly inside the present extent, so widening by it has no effect.
    doc.UpdateExtent(1, 1, 2, 2, 2);
    EXPECT_EQ(doc.GetMinX(), -5.0) << "widening never shrinks";
    // Mode 1 ignores the four coordinates and takes the extent from the objects, which brings it
    // back to 0 and 10.
    doc.UpdateExtent(0, 0, 0, 0, 1);
    EXPECT_EQ(doc.GetMinX(), 0.0);
    EXPECT_EQ(doc.GetMaxY(), 10.0);
}

TEST_F(CEditLayerDocStore, LayerPropertiesFillTheHeader)
{
    const std::string longName(90, 'q');
    doc.SetModifiedFlag(FALSE);
    // The numbers passed all differ, so two swapped fields would show. Of the 90 characters of the
    // name 83 are kept, and reserved16b must still be 0 afterwards.
    doc.SetLayerProperties(longName.c_str(), 3, 15, 7, 8, 0x11111111, 0x22222222, 0x3333, 0x4444, 0x55555555);
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_header.bCoordSys, 3);
    EXPECT_EQ(doc.m_header.bUnit, 15);
    EXPECT_EQ(doc.m_header.bPropertyB, 8);
    EXPECT_EQ(doc.m_header.dwPropertyB, 0x22222222u);
    EXPECT_EQ(doc.m_header.wPropertyB, 0x4444);
    EXPECT_EQ(doc.m_header.dwPropertyC, 0x55555555u);
    EXPECT_EQ(doc.GetLayerName().GetLength(), 83);
    EXPECT_EQ(doc.m_header.reserved16b[0], 0);
}
