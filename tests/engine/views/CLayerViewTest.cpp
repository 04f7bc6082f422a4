/*
 * Checks how a layer view picks out the objects inside its world window and draws them, with a
 * layer held in memory and a device context that records its calls. A test adds objects, sets
 * styles, flags or overrides, and then calls MarkAndDraw, which writes visibility bits into the
 * object records and draws from them. The outcome is read in three places: the recorded calls, the
 * pixels, and the state bits left in the records. Marks belong to the window they were made for,
 * so moving the window calls for a new mark before the next drawing.
 */
#include "engine/views/CLayerView.h"

#include "engine/blocks/BlockLock.h"
#include "engine/documents/CEditLayerDoc.h"

#include "tests/engine/BmpBytes.h"
#include "tests/engine/DrawingFixture.h"
#include "tests/support/LayerFixture.h"

#include <algorithm>
#include <functional>

namespace {

constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Green = RGB(0, 255, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);
constexpr COLORREF Grey = RGB(128, 128, 128);
constexpr COLORREF Yellow = RGB(255, 255, 0);

// A layer view without a window: the scale and world window are set by the
// test, the drawing goes to the fixture's recording DC.
class TestLayerView : public CLayerView {
public:
    TestLayerView() = default;
    // The device area stays width by height pixels, so the world window shrinks as the scale
    // grows: 200 pixels at scale 5 from left 30 show the units 30 to 70. The scale divides both
    // sizes and must not be zero.
    void Place(double scale, double left, double top, double width = 200, double height = 200)
    {
        m_dScale = scale;
        m_rcWorld.SetRect(left, top, left + width / scale, top + height / scale);
    }
};

class LayerViewTest : public DrawingFixture {
protected:
    // Lines are Blue, region outlines Green, fills Yellow and points Grey, so that a recorded pen
    // or a pixel tells which pass made it. Red is left free for overrides.
    void SetUp() override
    {
        DrawingFixture::SetUp();
        m_view.Place(1.0, 0.0, 0.0);
        LAYER_HEADER& h = Doc().m_header;
        h.lineStyle = LINE_STYLE{0, Blue, 0, 1, 1.0f};
        h.regionStyle.crFill = Yellow;
        h.regionStyle.crBackground = RGB(0, 0, 0);
        h.regionStyle.outline = LINE_STYLE{0, Green, 0, 1, 1.0f};
        h.pointStyle.crColor = Grey;
        h.pointStyle.nSize = 3;
    }
    CEditLayerDoc& Doc() { return m_layer.Doc(); }
    // Replaces the whole flag word. To switch one feature off, pass LAYER_SHOW_ALL without its
    // bit.
    void Flags(WORD flags) { Doc().m_header.wDisplayFlags = flags; }

    // Marks against the view's window, then draws the layer; the calls of
    // the drawing alone are kept.
    void MarkAndDraw()
    {
        m_view.MarkVisibleObjects(&Doc());
        Draw();
    }
    void Draw()
    {
        m_dc.ClearCalls();
        m_view.DrawLayer(&m_dc, &Doc());
    }

    // The records of a table, changed in place.
    void EditRecords(int table, const std::function<void(OBJECT_RECORD*, DWORD)>& edit)
    {
        // The lock ends when this function returns, so the record pointer given to edit must not
        // be kept. A failing ASSERT_TRUE leaves just this helper: the test is marked as failed,
        // but its caller runs on.
        BlockLock lock(Doc().GetTableBlock(table));
        ASSERT_TRUE(lock.Ok());
        edit(lock.As<OBJECT_RECORD>(), lock.Size() / sizeof(OBJECT_RECORD));
    }
    // The index is the object's place in its table and is not checked against the record count.
    // The mask drops the type bits that share the same word. If the block cannot be locked, the
    // result is 0.
    WORD State(int table, DWORD index)
    {
        WORD state = 0;
        EditRecords(table, [&](OBJECT_RECORD* r, DWORD) { state = r[index].wType & OBJ_STATE_MASK; });
        return state;
    }

    // Drawing calls by what drew them.
    std::vector<GdiCall> LinesIn(COLORREF colour) const
    {
        // Each LineTo is one segment and its arguments are the end point, so args[1] gives the row
        // of a level line.
        std::vector<GdiCall> out;
        for (const GdiCall& call : m_dc.CallsOf("LineTo"))
            if (call.logPen.lopnColor == colour)
                out.push_back(call);
        return out;
    }
    // The result -1 is smaller than any real position, so a caller that compares positions must
    // first rule it out.
    int IndexOfFirst(const std::function<bool(const GdiCall&)>& match) const
    {
        const std::vector<GdiCall>& calls = m_dc.Calls();
        for (std::size_t i = 0; i < calls.size(); ++i)
            if (match(calls[i]))
                return static_cast<int>(i);
        return -1;
    }

    // Declared before the view, so the view is destroyed first, while the document still exists.
    LayerFixture m_layer;
    TestLayerView m_view;
};

TEST_F(LayerViewTest, DrawsRegionsThenLinesThenPointsThenTexts)
{
    // Added in the reverse of the expected drawing order, so the order of the calls cannot come
    // from the order of adding.
    m_layer.AddText(20, 20, "Avenyn", -12);
    m_layer.AddPoint(60, 60);
    m_layer.AddLine({{10, 100}, {190, 100}});
    m_layer.AddRegion({{20, 120}, {180, 120}, {180, 180}, {20, 180}});
    MarkAndDraw();
    const int fill = IndexOfFirst([](const GdiCall& c) { return c.name == "PolyPolygon"; });
    const int outline = IndexOfFirst([](const GdiCall& c) { return c.name == "LineTo" && c.logPen.lopnColor == Green; });
    const int line = IndexOfFirst([](const GdiCall& c) { return c.name == "LineTo" && c.logPen.lopnColor == Blue; });
    const int point = IndexOfFirst([](const GdiCall& c) { return c.name == "Ellipse"; });
    const int text = IndexOfFirst([](const GdiCall& c) { return c.name == "TextOut"; });
    // With the fill known to be at 0 or later, the rising chain below also proves that the other
    // four were found, as a -1 would break it.
    ASSERT_GE(fill, 0);
    EXPECT_LT(fill, outline);
    EXPECT_LT(outline, line);
    EXPECT_LT(line, point);
    EXPECT_LT(point, text);
    EXPECT_EQ(Pixel(100, 150), Yellow);
    EXPECT_EQ(Pixel(100, 100), Blue);
    EXPECT_EQ(Pixel(60, 60), Grey);
    // One library pen per default pass, none left behind.
    EXPECT_EQ(kavel::PenCount(), 0);
}

TEST_F(LayerViewTest, AnOverriddenLineIsDrawnInItsOwnStyleOnly)
{
    const DWORD own = m_layer.AddLine({{10, 50}, {190, 50}});
    m_layer.AddLine({{10, 80}, {190, 80}});
    const LINE_STYLE red{0, Red, 0, 1, 1.0f};
    ASSERT_EQ(Doc().SetLineStyleOverride(&red, own), 1);

    for (int drawing = 0; drawing < 2; ++drawing) {
        SCOPED_TRACE(drawing);
        MarkAndDraw();
        EXPECT_EQ(LinesIn(Red).size(), 1u);
        ASSERT_EQ(LinesIn(Blue).size(), 1u);
        // The one blue line is the one at y = 80, so the overridden line at y = 50 was not painted
        // in the layer's style as well.
        EXPECT_EQ(LinesIn(Blue)[0].args[1], 80);
        EXPECT_EQ(State(TABLE_LINES, 0), OBJ_IN_VIEW | OBJ_DRAWN_STYLED);
        EXPECT_EQ(State(TABLE_LINES, 1), OBJ_IN_VIEW);
    }

    // Without the overrides flag the line takes the layer's style again.
    Flags(LAYER_SHOW_ALL & ~LAYER_SHOW_OVERRIDES);
    MarkAndDraw();
    EXPECT_TRUE(LinesIn(Red).empty());
    EXPECT_EQ(LinesIn(Blue).size(), 2u);
}

// Overrides found one after the other in the table's order, with gaps
// between them and one whose object is deleted, each reach their own line.
TEST_F(LayerViewTest, OverridesWithGapsReachTheirOwnLines)
{
    // Five level lines at y = 20, 40, 60, 80 and 100 take the table places 0 to 4, so a row in the
    // recorded calls names its line.
    std::vector<DWORD> ids;
    for (int y = 20; y <= 100; y += 20)
        ids.push_back(m_layer.AddLine({{10, double(y)}, {190, double(y)}}));
    const LINE_STYLE red{0, Red, 0, 1, 1.0f};
    for (int i : {0, 2, 3})
        ASSERT_EQ(Doc().SetLineStyleOverride(&red, ids[i]), 1);
    ASSERT_EQ(Doc().SetLineStyleOverride(&red, ids[4]), 1);
    // The bit is set straight in the record, so no document code runs that might touch the
    // override of that line.
    EditRecords(TABLE_LINES, [](OBJECT_RECORD* r, DWORD) { r[4].wType |= OBJ_DELETED; });

    MarkAndDraw();
    std::vector<int> redRows, blueRows;
    for (const auto& call : LinesIn(Red))
        redRows.push_back(call.args[1]);
    for (const auto& call : LinesIn(Blue))
        blueRows.push_back(call.args[1]);
    // Row 100 is in neither list: the deleted line is drawn neither in its override nor in the
    // default style.
    EXPECT_EQ(redRows, (std::vector<int>{20, 60, 80}));
    EXPECT_EQ(blueRows, (std::vector<int>{40}));
}

TEST_F(LayerViewTest, ObjectsSmallerThanFourPixelsAreOnePixel)
{
    // Both objects are one unit wide and high. At scale 2.0 that is 2 by 2 pixels, which is still
    // drawn in full; at 1.9 it falls below the limit and collapses to a pixel.
    m_layer.AddShape(TYPE_RECT_REGION, 40, 40, 41, 41);
    m_layer.AddLine({{60, 60}, {61, 61}});
    struct Row {
        double scale;
        bool small;
    } rows[] = {{2.0, false}, {1.9, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.scale);
        m_view.Place(row.scale, 0.0, 0.0);
        MarkAndDraw();
        const std::vector<std::string> pixels = Calls("SetPixel");
        if (row.small) {
            EXPECT_EQ(pixels.size(), 3u); // the fill, the outline, the line
            // The corner at 40 units lands on 40 x 1.9 = 76. The first pixel recorded already has
            // the outline's colour.
            EXPECT_EQ(Calls("SetPixel")[0], "SetPixel(76, 76, " + std::to_string(Green) + ")");
            EXPECT_TRUE(m_dc.CallsOf("PolyPolygon").empty());
        } else {
            EXPECT_TRUE(pixels.empty());
            EXPECT_EQ(m_dc.CallsOf("PolyPolygon").size(), 1u);
        }
    }
}

TEST_F(LayerViewTest, RegionFlagsChooseFillAndOutline)
{
    m_layer.AddRegion({{20, 20}, {180, 20}, {180, 180}, {20, 180}});
    Flags(LAYER_FILL_REGIONS);
    MarkAndDraw();
    EXPECT_EQ(m_dc.CallsOf("PolyPolygon").size(), 1u);
    EXPECT_TRUE(m_dc.CallsOf("LineTo").empty());

    Flags(LAYER_SHOW_REGION_OUTLINES);
    MarkAndDraw();
    EXPECT_TRUE(m_dc.CallsOf("PolyPolygon").empty());
    // Four corners give four segments, the closing one included.
    EXPECT_EQ(LinesIn(Green).size(), 4u);
}

TEST_F(LayerViewTest, UnderTheMaskFillDefaultOutlinesAreDrawnPlain)
{
    const DWORD own = m_layer.AddRegion({{20, 20}, {90, 20}, {90, 90}, {20, 90}});
    m_layer.AddRegion({{110, 110}, {180, 110}, {180, 180}, {110, 180}});
    // A copy of the layer's style, so that just the two colours changed below tell the override
    // from the default.
    REGION_STYLE style = Doc().m_header.regionStyle;
    style.outline.crColor = Red;
    style.crFill = Blue;
    ASSERT_EQ(Doc().SetRegionStyleOverride(&style, own), 1);
    Flags(LAYER_SHOW_ALL | LAYER_FILL_ROP);
    MarkAndDraw();
    // This loop also passes when there are no fills at all; the two pixel checks at the end show
    // that both regions were filled.
    for (const GdiCall& fill : m_dc.CallsOf("PolyPolygon"))
        EXPECT_EQ(fill.rop2, R2_MASKPEN);
    ASSERT_FALSE(LinesIn(Red).empty());
    ASSERT_FALSE(LinesIn(Green).empty());
    // The override's outline is drawn under the mask mode, the default outline under plain copy.
    // Afterwards the DC must be back in copy mode, or later drawing on it would be masked too.
    EXPECT_EQ(LinesIn(Red)[0].rop2, R2_MASKPEN);
    EXPECT_EQ(LinesIn(Green)[0].rop2, R2_COPYPEN);
    EXPECT_EQ(m_dc.GetROP2(), R2_COPYPEN);
    // The override fills without an outline pen of its own: its outline
    // comes from its line style.
    EXPECT_EQ(Pixel(50, 50), Blue);
    EXPECT_EQ(Pixel(150, 150), Yellow);
}

TEST_F(LayerViewTest, DefaultPointPassesSkipMarkedDeletedAndOverriddenPoints)
{
    const DWORD marked = m_layer.AddPoint(20, 20, [](OBJECT_RECORD& r) { r.y2 = -1.0; });
    const DWORD gone = m_layer.AddPoint(40, 40);
    const DWORD own = m_layer.AddPoint(60, 60);
    m_layer.AddPoint(80, 80);
    POINT_STYLE style = Doc().m_header.pointStyle;
    style.crColor = Red;
    // The third point gets its override before the first, yet the circles are expected in table
    // order.
    ASSERT_EQ(Doc().SetPointStyleOverride(&style, own), 1);
    ASSERT_EQ(Doc().SetPointStyleOverride(&style, marked), 1);
    ASSERT_EQ(Doc().DeleteObject(gone, 0), 1);

    MarkAndDraw();
    // The deleted point lies in the window: it is marked, not drawn.
    EXPECT_TRUE(State(TABLE_POINTS, 1) & OBJ_IN_VIEW);
    // A size of 3 acts as a radius here: the point at 20 gives the box 17 to 23. The deleted point
    // at 40 has no circle, and the two overridden ones have one each, not a second from the
    // default pass.
    EXPECT_EQ(Calls("Ellipse"), (std::vector<std::string>{"Ellipse(17, 17, 23, 23)", "Ellipse(57, 57, 63, 63)",
                                                          "Ellipse(77, 77, 83, 83)"}));
    EXPECT_EQ(Pixel(20, 20), Red);
    EXPECT_EQ(Pixel(80, 80), Grey);

    // Kind 3 has no default pass: only the overridden points show.
    Doc().m_header.pointStyle.bKind = 3;
    MarkAndDraw();
    EXPECT_EQ(Calls("Ellipse").size(), 2u);
}

TEST_F(LayerViewTest, DefaultPointKinds)
{
    m_layer.AddPoint(50, 50);
    m_layer.AddPoint(150, 150);
    POINT_STYLE& style = Doc().m_header.pointStyle;
    style.nSize = 6;

    // A symbol bitmap, opened once, stretched over each point.
    m_dir.Write("stop.BMP", bmpbytes::Solid(2, 2, Blue));
    style.bKind = POINT_KIND_BITMAP;
    std::strcpy(style.param.szBitmapName, "stop");
    MarkAndDraw();
    EXPECT_EQ(Calls("StretchBlt").size(), 2u);
    EXPECT_EQ(Pixel(50, 50), Blue);
    // For a bitmap the size is the full side, not a radius: size 6 covers 6 x 6 = 36 pixels at
    // each of the two points.
    EXPECT_EQ(CountPixels(Blue), 2 * 36);
    // ...and circles when it is missing.
    std::strcpy(style.param.szBitmapName, "nothere");
    MarkAndDraw();
    EXPECT_EQ(Calls("Ellipse").size(), 2u);

    // Library symbols are circles in a library pen of the point colour.
    style.bKind = POINT_KIND_SYMBOL;
    MarkAndDraw();
    ASSERT_EQ(m_dc.CallsOf("Ellipse").size(), 2u);
    EXPECT_EQ(m_dc.CallsOf("Ellipse")[0].logPen.lopnColor, Grey);
    EXPECT_EQ(kavel::PenCount(), 0);

    // Font characters, italic for flag bit 0 and underlined for bit 1.
    style.bKind = POINT_KIND_FONT | POINT_KIND_SCALED;
    style.dRefScale = 2.0;
    style.param.font.bChar = 'o';
    style.param.font.bFlags = 0x03;
    std::strcpy(style.param.font.szFaceName, "Arial");
    // The window now runs from 30 to 70 units both ways, which keeps the point at 50 and leaves
    // out the one at 150.
    m_view.Place(5.0, 30.0, 30.0);
    MarkAndDraw();
    const std::vector<GdiCall> chars = m_dc.CallsOf("TextOut");
    ASSERT_EQ(chars.size(), 1u); // (150, 150) lies outside at this scale
    EXPECT_EQ(chars[0].text, "o");
    EXPECT_EQ(chars[0].logFont.lfItalic, 1);
    EXPECT_EQ(chars[0].logFont.lfUnderline, 1);
    EXPECT_EQ(chars[0].logFont.lfHeight, 15); // 6 x 5 / 2
    EXPECT_EQ(chars[0].textColor, Grey);
    // The point colour was set on the DC for the character, and black has to be back afterwards.
    EXPECT_EQ(m_dc.GetTextColor(), RGB(0, 0, 0));
}

TEST_F(LayerViewTest, TextsAreDrawnWhenInViewAndNotDeleted)
{
    m_layer.AddText(20, 20, "Kungsgatan", -12);
    const DWORD gone = m_layer.AddText(20, 60, "Vasagatan", -12);
    // At y = 900 this text lies far below the window, which ends at 200, so it is left out by its
    // mark and not by a deletion.
    m_layer.AddText(20, 900, "far", -12);
    ASSERT_EQ(Doc().DeleteObject(gone, 0), 1);
    MarkAndDraw();
    const std::vector<GdiCall> texts = m_dc.CallsOf("TextOut");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].ToString(), "TextOut(20, 20, \"Kungsgatan\")");

    Flags(LAYER_SHOW_ALL & ~LAYER_SHOW_TEXTS);
    MarkAndDraw();
    EXPECT_TRUE(m_dc.CallsOf("TextOut").empty());
}

TEST_F(LayerViewTest, VisibilityMarksFollowTheWorldWindow)
{
    m_view.Place(1.0, 100.0, 100.0); // the window (100, 100) to (300, 300)
    // The window's edges count as inside: 100 and 300 are marked, 99 and 301 are not.
    for (double x : {100.0, 300.0, 99.0, 301.0})
        m_layer.AddPoint(x, 200);
    m_layer.AddLine({{50, 150}, {100, 160}});  // touches the left edge
    m_layer.AddLine({{50, 150}, {99, 160}});   // ends short of it
    // Same course as the line before it, which misses the window. A fresh test of this line would
    // therefore clear its in-view bit, and the bit staying set proves that the deleted line was
    // passed over.
    const DWORD gone = m_layer.AddLine({{50, 150}, {99, 160}});
    m_layer.AddText(70, 200, "a");
    m_layer.AddText(70, 200, "b");
    ASSERT_EQ(Doc().DeleteObject(gone, 0), 1);
    // A text 30 units left of the window: twice the larger of its width and
    // height must reach the window.
    EditRecords(TABLE_TEXTS, [](OBJECT_RECORD* r, DWORD) {
        // Twice the width from x = 70: 70 + 2 x 15 = 100 just reaches the left edge, while 70 + 2
        // x 14 = 98 stops short. The height of 3 is the smaller measure and plays no part.
        r[0].x2 = 15;
        r[0].y2 = 3;
        r[1].x2 = 14;
        r[1].y2 = 3;
    });
    // The deleted line keeps the bits it had.
    EditRecords(TABLE_LINES, [](OBJECT_RECORD* r, DWORD) { r[2].wType |= OBJ_IN_VIEW | OBJ_DRAWN_STYLED; });

    // Marks without drawing, so the bits checked below come from the mark alone.
    m_view.MarkVisibleObjects(&Doc());
    EXPECT_EQ(State(TABLE_POINTS, 0), OBJ_IN_VIEW);
    EXPECT_EQ(State(TABLE_POINTS, 1), OBJ_IN_VIEW);
    EXPECT_EQ(State(TABLE_POINTS, 2), 0);
    EXPECT_EQ(State(TABLE_POINTS, 3), 0);
    EXPECT_EQ(State(TABLE_LINES, 0), OBJ_IN_VIEW);
    EXPECT_EQ(State(TABLE_LINES, 1), 0);
    EXPECT_EQ(State(TABLE_LINES, 2), OBJ_DELETED | OBJ_IN_VIEW | OBJ_DRAWN_STYLED);
    EXPECT_EQ(State(TABLE_TEXTS, 0), OBJ_IN_VIEW);
    EXPECT_EQ(State(TABLE_TEXTS, 1), 0);
}

TEST_F(LayerViewTest, AMarkClearsTheDrawnBitsOfTheLastDrawing)
{
    const DWORD own = m_layer.AddPoint(20, 20);
    POINT_STYLE style = Doc().m_header.pointStyle;
    ASSERT_EQ(Doc().SetPointStyleOverride(&style, own), 1);
    MarkAndDraw();
    EXPECT_EQ(State(TABLE_POINTS, 0), OBJ_IN_VIEW | OBJ_DRAWN_STYLED);
    // A second mark with no drawing after it: the in-view bit is set again and the styled bit is
    // gone.
    m_view.MarkVisibleObjects(&Doc());
    EXPECT_EQ(State(TABLE_POINTS, 0), OBJ_IN_VIEW);
}

TEST_F(LayerViewTest, RecordsWhoseDataLiesOutsideTheirBlockAreNotDrawn)
{
    m_layer.AddLine({{10, 50}, {190, 50}});
    m_layer.AddText(20, 20, "x", -12);
    // A count far beyond the two vertices stored, and below it an offset far past the end of the
    // text data. The drawing has to check both against the block before it reads, or it would run
    // outside it.
    EditRecords(TABLE_LINES, [](OBJECT_RECORD* r, DWORD) { r[0].dwCount = 0x10000000; });
    EditRecords(TABLE_TEXTS, [](OBJECT_RECORD* r, DWORD) { r[0].dwOffset = 0x7FFFFFF0; });
    MarkAndDraw();
    EXPECT_TRUE(m_dc.CallsOf("LineTo").empty());
    EXPECT_TRUE(m_dc.CallsOf("TextOut").empty());
}

TEST_F(LayerViewTest, AHugeScaleSaturatesAndStillDrawsWhatCrossesTheWindow)
{
    // At scale 1e12 the window is 2e-10 units wide. The line lies 1e-10 units below its top, which
    // is 100 pixels, while its right end would be at 950 x 1e12 = 9.5e14, far beyond an int.
    m_layer.AddLine({{-1000, 50.0000000001}, {1000, 50.0000000001}});
    m_layer.AddPoint(-1000, 50);
    m_view.Place(1e12, 50.0, 50.0);
    MarkAndDraw();
    const std::vector<GdiCall> lines = LinesIn(Blue);
    ASSERT_EQ(lines.size(), 1u);
    // The end point is cut to the right edge of the drawing instead of wrapping round to some
    // other column.
    EXPECT_EQ(lines[0].args[0], Width);
    EXPECT_EQ(lines[0].args[1], 100);
    EXPECT_EQ(Pixel(100, 100), Blue);
}

TEST_F(LayerViewTest, CoordinateSystemAndUnitComeFromTheHeader)
{
    Doc().m_header.bCoordSys = 3;
    Doc().m_header.bUnit = 9;
    // The document is set by hand because no frame connects the two here. It is cleared again
    // before the view is destroyed, since the document was not told of this view.
    m_view.m_pDocument = &Doc();
    BYTE system = 0;
    BYTE unit = 0;
    m_view.GetCoordSysAndUnit(&system, &unit);
    m_view.m_pDocument = nullptr;
    EXPECT_EQ(system, 3);
    EXPECT_EQ(unit, 9);
}

} // namespace
