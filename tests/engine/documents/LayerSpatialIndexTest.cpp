#include "engine/documents/LayerSpatialIndex.h"

#include "engine/blocks/BlockLock.h"
#include "engine/documents/CEditLayerDoc.h"
#include "engine/views/CLayerView.h"

#include "tests/engine/DrawingFixture.h"
#include "tests/support/LayerFixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class TestLayerView : public CLayerView {
public:
    TestLayerView() = default;
    void Place(double scale, double left, double top)
    {
        m_dScale = scale;
        m_rcWorld.SetRect(left, top, left + 200 / scale, top + 200 / scale);
    }
};

// Every kind of object over a square of 1000 map units, some with styles
// of their own, written to a file: a layer read from a file is indexed.
void WriteEveryKind(const std::string& path)
{
    LayerFixture layer;
    CEditLayerDoc& doc = layer.Doc();
    doc.m_header.lineStyle = LINE_STYLE{0, RGB(0, 0, 255), 0, 1, 1.0f};
    doc.m_header.pointStyle.nSize = 2;
    LINE_STYLE red{0, RGB(255, 0, 0), 0, 2, 1.0f};
    POINT_STYLE square{};
    square.bKind = POINT_KIND_CIRCLE;
    square.crColor = RGB(0, 128, 0);
    square.nSize = 4;
    REGION_STYLE hatched = doc.m_header.regionStyle;
    hatched.crFill = RGB(200, 0, 200);
    for (int i = 0; i < 10; ++i) {
        const double x = 95.0 * i + 10, y = 1000 - 90.0 * i - 20;
        const DWORD point = layer.AddPoint(x, y);
        const DWORD line = layer.AddLine({{x, y}, {x + 40, y + 5}, {x + 60, y - 30}});
        const DWORD region = layer.AddRegion({{y, x}, {y + 50, x}, {y + 50, x + 35}});
        layer.AddText(x + 5, 1000 - x, "Kungsgatan");
        if (i % 3 == 0) {
            doc.SetLineStyleOverride(&red, line);
            doc.SetPointStyleOverride(&square, point);
            doc.SetRegionStyleOverride(&hatched, region);
        }
    }
    layer.AddShape(TYPE_RECT_LINE, 300, 300, 420, 380);
    layer.AddShape(TYPE_ELLIPSE_LINE, 600, 100, 700, 160);
    layer.AddShape(TYPE_RECT_REGION, 100, 600, 180, 640);
    layer.AddShape(TYPE_ELLIPSE_REGION, 500, 500, 560, 590);
    layer.AddLine({{0, 500}, {1000, 510}});                     // across the map
    layer.AddRegion({{-50, -50}, {1050, -50}, {1050, 1050}}); // under everything
    layer.AddLine({{400.0, 400.0}, {400.5, 400.5}});            // drawn as one pixel
    // A field of small objects, so that a zoomed-in view holds a small part
    // of each table and goes through the index, while the whole map is
    // walked.
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j) {
            const double x = 25 + 50.0 * i, y = 25 + 50.0 * j;
            layer.AddPoint(x, y);
            layer.AddLine({{x, y}, {x + 8, y + 6}});
            if ((i + j) % 4 == 0)
                layer.AddRegion({{x, y}, {x + 6, y}, {x + 6, y + 6}});
            if ((i + j) % 8 == 0)
                layer.AddText(x, y + 10, "N");
        }
    ASSERT_TRUE(layer.Save(path));
}

// The same layer twice: one drawn through its index, one by a walk over
// every record (its index dropped).
class LayerSpatialIndexTest : public DrawingFixture {
protected:
    void SetUp() override
    {
        DrawingFixture::SetUp();
        const std::string path = m_dir.File("every-kind.glb");
        WriteEveryKind(path);
        ASSERT_TRUE(m_indexed.OnOpenDocument(path.c_str()));
        ASSERT_TRUE(m_walked.OnOpenDocument(path.c_str()));
        ASSERT_NE(m_indexed.m_pSpatialIndex, nullptr);
        m_walked.m_pSpatialIndex.reset();
    }

    // Marks and draws one layer in a view; the calls of the drawing.
    std::vector<std::string> Drawing(CEditLayerDoc& doc, double scale, double left, double top)
    {
        TestLayerView view;
        view.Place(scale, left, top);
        view.MarkVisibleObjects(&doc);
        m_dc.ClearCalls();
        view.DrawLayer(&m_dc, &doc);
        return m_dc.Lines();
    }

    // Whether the last drawing of the indexed layer went through its index
    // for the points and the lines (the field's tables), rather than a walk.
    bool DrawnThroughIndex()
    {
        for (int t : {TABLE_POINTS, TABLE_LINES})
            if (!m_indexed.m_pSpatialIndex->Serves(t, *m_indexed.GetRecordCountField(t)))
                return false;
        return true;
    }

    // The state words of every record, table after table.
    static std::vector<WORD> States(CEditLayerDoc& doc)
    {
        std::vector<WORD> states;
        for (int t = TABLE_POINTS; t <= TABLE_TEXTS; ++t) {
            BlockLock lock(doc.GetTableBlock(t));
            for (DWORD i = 0; i < lock.Size() / sizeof(OBJECT_RECORD); ++i)
                states.push_back(lock.As<OBJECT_RECORD>()[i].wType);
        }
        return states;
    }

    // Both layers drawn in a table of views: the same calls in the same
    // order, and the same marks left in the records.
    void ExpectSameDrawings(const char* after)
    {
        const struct {
            const char* name;
            double scale, left, top;
            bool throughIndex; // or by a walk, the view holding most of the map
        } views[] = {
            {"the whole map", 0.18, -60, -60, false},
            {"zoomed in on a corner", 2.0, 0, 880, true},
            {"zoomed in on the middle", 1.0, 380, 380, true},
            {"closely on the small line", 40.0, 398, 398, true},
            {"over half the map", 0.3, 300, -60, false},
            {"over the moved objects", 0.5, 900, 900, true},
            {"beside the map", 1.0, 5000, 5000, true},
        };
        for (const auto& v : views) {
            const std::vector<std::string> walked = Drawing(m_walked, v.scale, v.left, v.top);
            const std::vector<std::string> indexed = Drawing(m_indexed, v.scale, v.left, v.top);
            EXPECT_EQ(indexed, walked) << after << ", " << v.name;
            EXPECT_EQ(States(m_indexed), States(m_walked)) << after << ", " << v.name;
            EXPECT_EQ(DrawnThroughIndex(), v.throughIndex) << after << ", " << v.name;
        }
    }

    CEditLayerDoc m_indexed;
    CEditLayerDoc m_walked;
};

TEST_F(LayerSpatialIndexTest, DrawsWhatAWalkDrawsAfterEveryKindOfEdit)
{
    // The whole map draws objects of every pass; a view beside it nothing.
    const std::vector<std::string> whole = Drawing(m_walked, 0.18, -60, -60);
    EXPECT_GT(whole.size(), 100u);
    EXPECT_LT(Drawing(m_walked, 1.0, 5000, 5000).size(), 20u);
    ExpectSameDrawings("as read");

    LINE_STYLE green{0, RGB(0, 200, 0), 0, 3, 1.0f};
    const struct {
        const char* name;
        std::function<void(CEditLayerDoc&)> edit;
    } edits[] = {
        {"objects added",
         [](CEditLayerDoc& doc) {
             GRAPHIC_OBJECT point{};
             point.record.wType = TYPE_POINT;
             point.record.x1 = 990;
             point.record.y1 = 990;
             doc.AddObject(&point, FALSE);
             Object line(TYPE_POLYLINE, Part({{920, 930}, {980, 960}}));
             doc.AddObject(line.get(), FALSE);
             std::vector<BYTE> text = TextData("Avenyn", -12);
             OBJECT_RECORD record = TextRecord(960, 905, text);
             doc.AddIndexRecord(&record, text.data(), FALSE);
         }},
        {"the selection moved",
         [](CEditLayerDoc& doc) {
             for (DWORD id : {4u, 9u, 14u, 19u, 25u})
                 doc.SelectObject(id, 0);
             doc.MoveSelection(880, 890, FALSE);
         }},
        {"the selection rotated and copied",
         [](CEditLayerDoc& doc) { doc.RotateSelection(30, -30, 950, 950, TRUE); }},
        {"the selection deleted", [](CEditLayerDoc& doc) { doc.DeleteObject(ID_ALL_SELECTED, 0); }},
        {"a line grown and restyled",
         [&](CEditLayerDoc& doc) {
             Object line(TYPE_POLYLINE, Part({{380, 380}, {420, 410}, {450, 380}, {480, 420}}));
             line->record.dwId = 41;
             doc.ModifyObject(line.get());
             doc.SetLineStyleOverride(&green, 41);
             doc.RemoveObjectStyle(57);
         }},
        {"a deleted object restored",
         [](CEditLayerDoc& doc) {
             doc.SetRecordState(doc.GetTableBlock(TABLE_POINTS), 0, TYPE_POINT, 0);
         }},
    };
    for (const auto& e : edits) {
        e.edit(m_indexed);
        e.edit(m_walked);
        ExpectSameDrawings(e.name);
    }
}

TEST(LayerSpatialIndex, OffersEveryRecordAWindowMayMeet)
{
    // Boxes of every size and the corners of their cells: a record a window
    // meets is offered, however the grid divides the extent.
    std::vector<OBJECT_RECORD> records;
    for (int i = 0; i < 400; ++i) {
        OBJECT_RECORD r{};
        r.x1 = (i * 37) % 1000;
        r.y1 = (i * 53) % 1000;
        const double size = (i % 7) * (i % 7) * (i % 5) * 3.0;
        r.x2 = r.x1 + size;
        r.y2 = r.y1 + size / 2;
        r.dwId = static_cast<DWORD>(4 * i + 5);
        records.push_back(r);
    }
    LayerSpatialIndex index;
    ASSERT_TRUE(index.Prepare(TABLE_LINES, records.data(), static_cast<DWORD>(records.size())));
    std::size_t near = 0;
    index.ForEachCandidate(TABLE_LINES, CDoubleRect(500, 500, 560, 545), [&](DWORD) { ++near; });
    EXPECT_LT(near, records.size() / 2) << "a small window is offered a part of the layer";
    for (double left = -100; left < 1100; left += 97)
        for (double top = -100; top < 1100; top += 131) {
            const CDoubleRect window(left, top, left + 60, top + 45);
            std::vector<bool> offered(records.size());
            index.ForEachCandidate(TABLE_LINES, window, [&](DWORD i) { offered[i] = true; });
            for (std::size_t i = 0; i < records.size(); ++i) {
                const OBJECT_RECORD& r = records[i];
                const bool meets = r.x2 >= window.left && r.x1 <= window.right && r.y2 >= window.top
                                   && r.y1 <= window.bottom;
                EXPECT_TRUE(!meets || offered[i]) << "record " << i << " at " << left << ", " << top;
            }
        }
}

} // namespace
