#include "kavel/renderer.h"

#include "tests/kavel/DrawingTest.h"

#include "platform/gdi/winapi/GdiObject.h"

using namespace stylebytes;

namespace {

// Period 10 with a dash over its first 8 units: each stamp shows as the
// move to its origin and a line 8 units along the segment.
class StyledLineTest : public DrawingTest {
protected:
    void SetUp() override
    {
        DrawingTest::SetUp();
        UseLibrary({Record(10, {Dash(0, 8)}),
                    // Ends-only: a bar across each end.
                    Record(20, {Element{1, {{0, -4}, {0, 4}}}, Element{1, {{20, -4}, {20, 4}}}}, true),
                    Record(0, {Dot(0)}), Record(20, {Element{5, {{10, 0}}, 3}}),
                    Record(10, {Element{3, {{0, -2}, {4, -2}, {4, 2}}}, Element{6, {{6, 0}}, 2}})});
    }
    void Polyline(std::initializer_list<POINT> points)
    {
        std::vector<POINT> v(points);
        EXPECT_EQ(QLPolyline(Hdc(), v.data(), static_cast<int>(v.size())), 1);
    }
    void LineFrom(int x0, int y0, int x1, int y1)
    {
        QLMoveTo(Hdc(), x0, y0);
        m_dc.ClearCalls();
        EXPECT_EQ(QLLineTo(Hdc(), x1, y1), 1);
    }
};

TEST_F(StyledLineTest, StampsAlongA25UnitSegment)
{
    SelectPen(-1);
    LineFrom(10, 50, 35, 50);
    // Full repetitions at x = 10 and 20, then the first 5 units at x = 30.
    EXPECT_EQ(Drawn(), (Lines{"MoveToEx(10, 50)", "LineTo(18, 50)", "MoveToEx(20, 50)", "LineTo(28, 50)",
                              "MoveToEx(30, 50)", "LineTo(35, 50)", "MoveToEx(35, 50)"}));
}

TEST_F(StyledLineTest, PhaseIsCarriedAroundACorner)
{
    SelectPen(-1);
    Polyline({{10, 10}, {25, 10}, {25, 40}});
    EXPECT_EQ(Drawn(), (Lines{"MoveToEx(25, 40)",
                              // one repetition at (10, 10), the first 5 units of the next at (20, 10)
                              "MoveToEx(10, 10)", "LineTo(18, 10)", "MoveToEx(20, 10)", "LineTo(25, 10)",
                              // going down: the other 5 units of it (3 of dash) at the corner,
                              "MoveToEx(25, 10)", "LineTo(25, 13)",
                              // full repetitions at (25, 15) and (25, 25), the first 5 units at (25, 35)
                              "MoveToEx(25, 15)", "LineTo(25, 23)", "MoveToEx(25, 25)", "LineTo(25, 33)",
                              "MoveToEx(25, 35)", "LineTo(25, 40)"}));
}

TEST_F(StyledLineTest, ShortSegmentTakesOnlyPartOfWhatRemains)
{
    SelectPen(-1);
    Polyline({{10, 10}, {14, 10}, {17, 10}, {30, 10}});
    EXPECT_EQ(Drawn(), (Lines{"MoveToEx(30, 10)", "MoveToEx(10, 10)", "LineTo(14, 10)",
                              // 6 units remain; the 3-unit segment draws the first 3 of them,
                              "MoveToEx(14, 10)", "LineTo(17, 10)",
                              // and the next segment goes on 3 units further: 1 unit of dash left.
                              "MoveToEx(17, 10)", "LineTo(18, 10)", "MoveToEx(20, 10)", "LineTo(28, 10)"}));
}

TEST_F(StyledLineTest, InvisibleSegmentRestartsThePattern)
{
    SelectPen(-1);
    Polyline({{10, 10}, {25, 10}, {25, -10}, {60, -10}, {60, 30}});
    EXPECT_EQ(Drawn(), (Lines{"MoveToEx(60, 30)", "MoveToEx(10, 10)", "LineTo(18, 10)", "MoveToEx(20, 10)",
                              "LineTo(25, 10)",
                              // up to the box's top edge, carrying the phase (3 units of dash left)
                              "MoveToEx(25, 10)", "LineTo(25, 7)", "MoveToEx(25, 5)", "LineTo(25, 0)",
                              // after the segment outside: a fresh repetition at the clipped start
                              "MoveToEx(60, 0)", "LineTo(60, 8)", "MoveToEx(60, 10)", "LineTo(60, 18)",
                              "MoveToEx(60, 20)", "LineTo(60, 28)"}));
}

TEST_F(StyledLineTest, PhaseStaysWithinOnePolyline)
{
    SelectPen(-1);
    Polyline({{10, 10}, {25, 10}});
    m_dc.ClearCalls();
    // A new polyline starts a fresh repetition, and so does every line.
    Polyline({{25, 20}, {40, 20}});
    LineFrom(25, 30, 40, 30);
    EXPECT_EQ(Drawn(), (Lines{"MoveToEx(25, 30)", "LineTo(33, 30)", "MoveToEx(35, 30)", "LineTo(40, 30)",
                              "MoveToEx(40, 30)"}));

    // Only a first segment that clips to one point keeps what the last
    // polyline left: here 5 units of the repetition (3 of dash).
    Polyline({{10, 10}, {25, 10}});
    m_dc.ClearCalls();
    Polyline({{-5, -5}, {0, 0}, {0, 20}});
    EXPECT_EQ(Drawn(), (Lines{"MoveToEx(0, 20)", "MoveToEx(0, 0)", "LineTo(0, 3)", "MoveToEx(0, 5)",
                              "LineTo(0, 13)", "MoveToEx(0, 15)", "LineTo(0, 20)"}));
}

TEST_F(StyledLineTest, EndsOnlyMarksEndsStrictlyInsideTheClipBox)
{
    SelectPen(-2);
    LineFrom(0, 50, 50, 50);
    // The start lies on the box's left edge: the line and the end mark only.
    EXPECT_EQ(Drawn(), (Lines{"MoveToEx(0, 50)", "LineTo(50, 50)", "MoveToEx(50, 46)", "LineTo(50, 54)",
                              "MoveToEx(50, 50)"}));
    LineFrom(10, 50, 50, 50);
    EXPECT_EQ(Drawn(), (Lines{"MoveToEx(10, 50)", "LineTo(50, 50)", "MoveToEx(10, 46)", "LineTo(10, 54)",
                              "MoveToEx(50, 46)", "LineTo(50, 54)", "MoveToEx(50, 50)"}));
}

TEST_F(StyledLineTest, EndsOnlyPolylineMarksItsFirstAndLastPoints)
{
    SelectPen(-2);
    Polyline({{10, 50}, {30, 50}, {30, 80}});
    EXPECT_EQ(Drawn(), (Lines{"MoveToEx(30, 80)", "MoveToEx(10, 50)", "LineTo(30, 50)", "MoveToEx(10, 46)",
                              "LineTo(10, 54)", "MoveToEx(30, 50)", "LineTo(30, 80)", "MoveToEx(34, 80)",
                              "LineTo(26, 80)"}));

    // A last segment of no length takes the direction of a step up.
    m_dc.ClearCalls();
    Polyline({{10, 50}, {30, 50}, {30, 50}});
    EXPECT_EQ(Drawn(), (Lines{"MoveToEx(30, 50)", "MoveToEx(10, 50)", "LineTo(30, 50)", "MoveToEx(10, 46)",
                              "LineTo(10, 54)", "MoveToEx(26, 50)", "LineTo(34, 50)"}));

    // Ends outside the box get no mark.
    m_dc.ClearCalls();
    Polyline({{-10, 50}, {30, 50}, {30, 120}});
    EXPECT_EQ(Drawn(), (Lines{"MoveToEx(30, 120)", "MoveToEx(0, 50)", "LineTo(30, 50)", "MoveToEx(30, 50)",
                              "LineTo(30, 100)"}));
}

TEST_F(StyledLineTest, ScaleOfZeroDrawsAsScaleOne)
{
    SelectPen(-1, 0.0f);
    LineFrom(10, 50, 35, 50);
    Lines zero = Drawn();
    SelectPen(-1, 1.0f);
    LineFrom(10, 50, 35, 50);
    EXPECT_EQ(Drawn(), zero);
    SelectPen(-1, 1000.0f);
    LineFrom(10, 50, 35, 50); // one repetition of 5120 units: its dash cut at the end
    EXPECT_EQ(Drawn(), (Lines{"MoveToEx(10, 50)", "LineTo(35, 50)", "MoveToEx(35, 50)"}));
}

TEST_F(StyledLineTest, PeriodOfZeroRepeatsEveryUnit)
{
    SelectPen(-3);
    EXPECT_EQ(kavel::Patterns().master.nPeriod, 1);
    LineFrom(10, 50, 13, 50);
    EXPECT_EQ(Drawn(), (Lines{"MoveToEx(10, 50)", "LineTo(11, 50)", "MoveToEx(11, 50)", "LineTo(12, 50)",
                              "MoveToEx(12, 50)", "LineTo(13, 50)", "MoveToEx(13, 50)", "LineTo(14, 50)",
                              "MoveToEx(13, 50)"}));
}

TEST_F(StyledLineTest, CircleKeepsItsRadiusOnAVerticalLine)
{
    SelectPen(-4);
    LineFrom(50, 10, 50, 30);
    EXPECT_EQ(Drawn(), (Lines{"Arc(47, 17, 53, 23, 47, 20, 47, 20)", "MoveToEx(50, 30)"}));
}

TEST_F(StyledLineTest, FillsUseASolidBrushOfThePenColour)
{
    HGDIOBJ brushBefore = ::GetCurrentObject(Hdc(), OBJ_BRUSH);
    std::size_t objects = GdiObjectCount();
    SelectPen(-5, 1.0f, 1, RGB(200, 0, 0));
    LineFrom(10, 50, 20, 50);
    std::vector<GdiCall> polygons = m_dc.CallsOf("Polygon");
    std::vector<GdiCall> discs = m_dc.CallsOf("Ellipse");
    ASSERT_EQ(polygons.size(), 1u);
    ASSERT_EQ(discs.size(), 1u);
    EXPECT_EQ(polygons[0].args, (std::vector<int>{3, 10, 48, 14, 48, 14, 52}));
    EXPECT_EQ(discs[0].args, (std::vector<int>{14, 48, 18, 52}));
    for (const GdiCall& call : {polygons[0], discs[0]}) {
        EXPECT_EQ(call.logBrush.lbStyle, BS_SOLID);
        EXPECT_EQ(call.logBrush.lbColor, RGB(200, 0, 0));
    }
    EXPECT_EQ(::GetCurrentObject(Hdc(), OBJ_BRUSH), brushBefore);
    // Only the pen is new: the brush was deleted again.
    EXPECT_EQ(GdiObjectCount(), objects + 1);
    // On pixels: the disc is filled.
    EXPECT_EQ(::GetPixel(Hdc(), 16, 50), RGB(200, 0, 0));
}

TEST_F(StyledLineTest, DashesOnPixels)
{
    SelectPen(-1, 1.0f, 1, RGB(0, 0, 0));
    LineFrom(10, 50, 40, 50);
    std::string row;
    for (int x = 10; x < 42; ++x)
        row += ::GetPixel(Hdc(), x, 50) == RGB(0, 0, 0) ? '#' : '.';
    EXPECT_EQ(row, "########..########..########....");
}

// Records of any bytes (counts beyond the format, any kinds, any points)
// draw without reading or writing outside the pattern buffers.
TEST_F(DrawingTest, ArbitraryRecordsStayInsideTheBuffers)
{
    std::uint32_t seed = 7;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    std::vector<STYLE_RECORD> styles(24);
    for (STYLE_RECORD& r : styles) {
        auto* bytes = reinterpret_cast<unsigned char*>(&r);
        for (std::size_t i = 0; i < sizeof r; ++i)
            bytes[i] = static_cast<unsigned char>(next());
        r.wPeriod = static_cast<WORD>(next() % 64); // short enough to stamp often
        for (STYLE_ELEMENT& e : r.elements)
            e.bKind = static_cast<BYTE>(1 + next() % 7);
        if (r.nElementCount % 3 == 0)
            r.bEndsOnly = 0;
    }
    QLSetStyleLib(styles.data(), static_cast<int>(styles.size()));
    std::vector<POINT> points(12);
    for (int style = 1; style <= static_cast<int>(styles.size()); ++style) {
        // The table keeps ten pens: each goes once it has drawn.
        HPEN pen = SelectPen(-style, static_cast<float>(next() % 40) / 8.0f);
        for (int round = 0; round < 4; ++round) {
            for (POINT& p : points)
                p = {static_cast<LONG>(next() % 160) - 30, static_cast<LONG>(next() % 160) - 30};
            EXPECT_EQ(QLPolyline(Hdc(), points.data(), static_cast<int>(points.size())), 1);
            QLMoveTo(Hdc(), points[0].x, points[0].y);
            QLLineTo(Hdc(), points[1].x, points[1].y);
        }
        m_dc.ClearCalls();
        QLSelectObject(Hdc(), ::GetStockObject(BLACK_PEN));
        QLDeleteObject(pen);
    }
}

} // namespace
