/*
 * Draws polylines, polygons, fills, point symbols, whole objects and texts into a test device
 * context, then checks the recorded GDI calls, the resulting pixels, or both. World coordinates
 * reach the device through one rule, (value - minimum) * scale cut to a whole number, which is
 * tested first because the expected coordinates in the other tests depend on it. The group
 * fixtures add short helpers that build a style or a vertex list and call the renderer at a known
 * place. Several tests also check that pen, brush or raster operation is back as it was, and that
 * bad files, counts and names lead to a plain fallback or to no drawing.
 */
#include "engine/views/renderers.h"

#include "tests/engine/BmpBytes.h"
#include "tests/engine/DrawingFixture.h"

#include "platform/base/globalmem.h"
#include "platform/gdi/framework/CBrush.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/framework/CPen.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

using Lines = std::vector<std::string>;

constexpr COLORREF Black = RGB(0, 0, 0);
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Green = RGB(0, 255, 0);
constexpr COLORREF Blue = RGB(0, 0, 255);

// --- the world/device rule ------------------------------------------------------

struct DeviceRow {
    const char* name;
    double value, minimum, scale;
    LONG expected;
};

// Cutting toward zero differs from rounding down only below the minimum: -0.7 * 4 = -2.8 becomes
// -2, not -3. The scaled row gives (3.25 - 1) * 2 = 4.5 and so 4. Products such as 1e15 do not fit
// a LONG, and converting them unchecked would be undefined, so they stop at the limit with their
// sign kept.
TEST(WorldToDevice, TruncatesTowardZeroAndSaturates)
{
    const double inf = std::numeric_limits<double>::infinity();
    const DeviceRow rows[] = {
        {"positive", 10.75, 0.0, 1.0, 10},
        {"negative truncates toward zero", -0.7, 0.0, 4.0, -2},
        {"window minimum maps to 0", 5.0, 5.0, 10.0, 0},
        {"scaled from the minimum", 3.25, 1.0, 2.0, 4},
        {"far right saturates", 1e6, 0.0, 1e9, DEVICE_COORD_LIMIT},
        {"far left saturates", -1e6, 0.0, 1e9, -DEVICE_COORD_LIMIT},
        {"infinite scale saturates", 1.0, 0.0, inf, DEVICE_COORD_LIMIT},
        {"not a number gives 0", std::nan(""), 0.0, 1.0, 0},
    };
    for (const DeviceRow& row : rows)
        EXPECT_EQ(WorldToDevice(row.value, row.minimum, row.scale), row.expected) << row.name;
}

// --- polylines -------------------------------------------------------------------

class Polylines : public DrawingFixture {
protected:
    // Puts the window minimum at (0, 0), so at scale 1 the device coordinates are the world
    // coordinates cut to whole numbers.
    void Draw(const std::vector<GRAPHIC_VERTEX>& v, double scale = 1.0, BOOL handles = FALSE)
    {
        DrawPolyline(&m_dc, 0.0, 0.0, scale, static_cast<int>(v.size()), v.data(), handles);
    }
};

TEST_F(Polylines, TheFirstCallMakesTheBufferAndItOnlyGrows)
{
    // The point buffer outlives a single call, so one left by an earlier drawing has to go before
    // sizes can be checked.
    FreePointBuffer();
    EXPECT_EQ(GetPointBufferSize(), 0u);
    Draw(Part({{10, 10}, {50, 10}, {50, 40}}));
    // Eight bytes for each vertex, the size of a POINT, and 16 more: 40 bytes for three vertices
    // and 56 for five. The last call needs less than 56 and keeps the larger buffer.
    EXPECT_EQ(GetPointBufferSize(), 3u * 8 + 16);
    EXPECT_EQ(Pixel(30, 10), Black);
    EXPECT_EQ(Pixel(50, 25), Black);

    Draw(Part({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}));
    EXPECT_EQ(GetPointBufferSize(), 5u * 8 + 16);
    Draw(Part({{1, 1}, {2, 2}}));
    EXPECT_EQ(GetPointBufferSize(), 5u * 8 + 16);
}

TEST_F(Polylines, WithoutABufferNothingIsDrawnAndTheNextCallTriesAgain)
{
    // Without this a large enough buffer might still be there, and the drawing would succeed
    // without allocating.
    FreePointBuffer();
    SetGlobalMemoryFailures(1);
    Draw(Part({{10, 10}, {50, 10}}));
    // The failure is switched off before anything is checked, so it cannot reach later
    // allocations.
    SetGlobalMemoryFailures(0);
    EXPECT_TRUE(Calls("LineTo").empty());

    Draw(Part({{10, 10}, {50, 10}}));
    EXPECT_EQ(Calls("LineTo"), Lines{"LineTo(50, 10)"});
}

TEST_F(Polylines, PartsAreDrawnApartAndRepeatedDevicePointsDropped)
{
    // At scale 10, (1.05, 1.02) falls on the pixel of (1, 1).
    Draw(Join(Part({{1, 1}, {1.05, 1.02}, {5, 1}}), Part({{5, 3}, {8, 3}})), 10.0);
    // The second vertex becomes (10.5, 10.2), cut to (10, 10), the same as the first, and gets no
    // line. There is no LineTo(50, 30) either, as that would join the two parts.
    EXPECT_EQ(Calls("LineTo"), (Lines{"LineTo(50, 10)", "LineTo(80, 30)"}));
}

// All three vertices fall on device point (10, 10), and a single vertex has no line to begin with.
// Even the MoveToEx is left out, so a part has to reach a second device point before anything is
// sent.
TEST_F(Polylines, APartOnOneDevicePointDrawsNothing)
{
    Draw(Part({{1.01, 1.0}, {1.05, 1.02}, {1.09, 1.09}}), 10.0);
    Draw(Part({{1.0, 1.0}}), 10.0);
    EXPECT_TRUE(Calls("LineTo").empty());
    EXPECT_TRUE(Calls("MoveToEx").empty());
}

TEST_F(Polylines, HandlesMarkTheStoredVertices)
{
    // The first vertex gets a square reaching 3 pixels to each side, the others 2. The vertex at
    // 20.4 falls on the same device point as the one at 20 and was dropped, so four vertices give
    // three handles.
    Draw(Part({{10, 10}, {20, 10}, {20.4, 10}, {30, 10}}), 1.0, TRUE);
    EXPECT_EQ(Calls("Rectangle"),
              (Lines{"Rectangle(7, 7, 13, 13)", "Rectangle(18, 8, 22, 12)", "Rectangle(28, 8, 32, 12)"}));
}

// The library pattern draws at x 12 and 22 and leaves the background at 17. Afterwards no pen of
// the renderer may be left, and the stock black pen must be current again, as a pen must not be
// deleted while it is selected.
TEST_F(Polylines, ALibraryStyleDrawsItsPatternAndThePenGoesAfterwards)
{
    UseDashedStyle(10, 5);
    const LINE_STYLE style{0, Red, -1, 1, 1.0f};
    const auto v = Part({{10, 50}, {60, 50}});
    DrawPolylineWithPen(&m_dc, 0.0, 0.0, 1.0, 2, v.data(), &style, FALSE);
    EXPECT_EQ(Pixel(12, 50), Red);
    EXPECT_EQ(Pixel(17, 50), White);
    EXPECT_EQ(Pixel(22, 50), Red);
    EXPECT_EQ(kavel::PenCount(), 0);
    EXPECT_EQ(m_dc.GetCurrentPen()->m_hObject, ::GetStockObject(BLACK_PEN));
}

// --- polygons --------------------------------------------------------------------

class Polygons : public DrawingFixture {
protected:
    void Draw(const std::vector<GRAPHIC_VERTEX>& v, BOOL handles = FALSE)
    {
        DrawPolygon(&m_dc, 0.0, 0.0, 1.0, static_cast<int>(v.size()), v.data(), handles);
    }
    // Repeats the first vertex at the end, so the ring is closed explicitly.
    static std::vector<GRAPHIC_VERTEX> Square(double left, double top, double right, double bottom)
    {
        return Part({{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}});
    }
};

TEST_F(Polygons, FillWithTheCurrentBrushAndOutlineWithTheCurrentPen)
{
    HBRUSH blue = ::CreateSolidBrush(Blue);
    HGDIOBJ old = m_dc.SelectObject(blue);
    Draw(Square(20, 20, 80, 80));
    // The old brush goes back first, because GDI does not properly delete a brush that is still
    // selected into a device context.
    m_dc.SelectObject(old);
    ::DeleteObject(blue);
    EXPECT_EQ(Pixel(50, 50), Blue);
    EXPECT_EQ(Pixel(20, 50), Black);
    EXPECT_EQ(Pixel(10, 10), White);
}

TEST_F(Polygons, AreClippedToTheClipBoxGrownByTenPixels)
{
    HBRUSH blue = ::CreateSolidBrush(Blue);
    HGDIOBJ old = m_dc.SelectObject(blue);
    Draw(Square(-1000, -1000, 5000, 5000));
    m_dc.SelectObject(old);
    ::DeleteObject(blue);
    const std::vector<GdiCall> calls = m_dc.CallsOf("PolyPolygon");
    ASSERT_EQ(calls.size(), 1u);
    const std::vector<int>& args = calls[0].args;
    const int rings = args[0];
    ASSERT_EQ(rings, 1);
    // The recorded arguments are the number of rings, one vertex count per ring, and then the
    // coordinates. With one ring the coordinates start at index 2.
    for (std::size_t i = 1 + rings; i < args.size(); ++i) {
        EXPECT_GE(args[i], -10);
        EXPECT_LE(args[i], Width + 10);
    }
    // The clipped outline runs outside the visible area, so no black edge shows and every pixel
    // has the fill colour.
    EXPECT_EQ(CountPixels(Blue), Width * Height);
}

// Lays out 1005 small triangles, 50 to a row and 4 pixels apart; number 57, for example, starts at
// (28, 4). All go into one call, whose first argument shows that the parts after the 999th are
// left out.
TEST_F(Polygons, TakeTheirFirst999PartsOnly)
{
    std::vector<GRAPHIC_VERTEX> v;
    for (int i = 0; i < 1005; ++i) {
        const double x = (i % 50) * 4;
        const double y = (i / 50) * 4;
        v = Join(v, Part({{x, y}, {x + 3, y}, {x, y + 3}}));
    }
    Draw(v);
    const std::vector<GdiCall> calls = m_dc.CallsOf("PolyPolygon");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args[0], 999);
}

// The vertex at x = 300 keeps its handle at its own place, 298 to 302, rather than at a clipped
// position. Each part begins with a larger square of its own, as the one around (50, 50) shows.
TEST_F(Polygons, HandlesMarkTheUnclippedVertices)
{
    Draw(Join(Part({{10, 10}, {300, 10}, {10, 40}}), Part({{50, 50}, {60, 50}, {50, 60}})), TRUE);
    EXPECT_EQ(Calls("Rectangle"), (Lines{"Rectangle(7, 7, 13, 13)", "Rectangle(298, 8, 302, 12)",
                                         "Rectangle(8, 38, 12, 42)", "Rectangle(47, 47, 53, 53)",
                                         "Rectangle(58, 48, 62, 52)", "Rectangle(48, 58, 52, 62)"}));
}

// Two vertices enclose no area, so PolyPolygon is not called at all.
TEST_F(Polygons, FewerThanThreeVerticesDrawNothing)
{
    Draw(Part({{10, 10}, {50, 50}}));
    EXPECT_TRUE(m_dc.CallsOf("PolyPolygon").empty());
}

// --- fills -----------------------------------------------------------------------

class Fills : public DrawingFixture {
protected:
    // Without a pen there is no outline, so a solid fill must colour exactly Width * Height pixels
    // and the counts can be exact.
    void SetUp() override
    {
        DrawingFixture::SetUp();
        m_dc.SelectObject(::GetStockObject(NULL_PEN));
    }
    // Fills the whole DC with a region in the style.
    void FillAll(REGION_STYLE style)
    {
        const auto v = Part({{0, 0}, {Width, 0}, {Width, Height}, {0, Height}, {0, 0}});
        FillPolygonWithBrush(&m_dc, 0.0, 0.0, 1.0, static_cast<int>(v.size()), v.data(), &style, FALSE);
    }
    // The style starts zeroed and at most size - 1 characters are copied, so the pattern name
    // always ends in a NUL.
    static REGION_STYLE Style(SHORT kind, COLORREF fill, COLORREF background, const char* pattern = "checker")
    {
        REGION_STYLE style{};
        style.nFillKind = kind;
        style.crFill = fill;
        style.crBackground = background;
        std::strncpy(style.szPattern, pattern, sizeof style.szPattern - 1);
        return style;
    }
    void WriteChecker() { m_dir.Write("checker.BMP", bmpbytes::Checker()); }
    // The colours of an index-0 and an index-1 pixel of the checker.
    std::pair<COLORREF, COLORREF> CheckerColours() const { return {Pixel(41, 40), Pixel(40, 40)}; }
};

TEST_F(Fills, PatternKindsSetTheirTwoColours)
{
    WriteChecker();
    // Each kind maps the two bitmap indices to colours. FILL_PATTERN uses fill and background
    // colour, the mono kind ignores both for black and white, and the black kind keeps the fill
    // colour for index 0 only.
    struct Row {
        SHORT kind;
        COLORREF index0, index1;
    } rows[] = {{FILL_PATTERN, Red, Green}, {FILL_PATTERN_MONO, Black, White}, {FILL_PATTERN_BLACK, Red, Black}};
    for (const Row& row : rows) {
        FillAll(Style(row.kind, Red, Green));
        EXPECT_EQ(CheckerColours(), std::make_pair(row.index0, row.index1)) << "fill kind " << row.kind;
    }
}

// Fill kind 0 is solid and leaves the background colour unused. The hatch lines must appear but
// cover less than half the area, which tells them from a solid blue fill.
TEST_F(Fills, SolidAndHatchBrushes)
{
    FillAll(Style(0, Red, Green));
    EXPECT_EQ(CountPixels(Red), Width * Height);

    REGION_STYLE hatch = Style(FILL_HATCH, Blue, Green);
    hatch.nHatchStyle = HS_HORIZONTAL;
    FillAll(hatch);
    const int blue = CountPixels(Blue);
    EXPECT_GT(blue, 0);
    EXPECT_LT(blue, Width * Height / 2);
}

TEST_F(Fills, AMissingOrUnusablePatternFillsSolid)
{
    // The unusable files: one cut off after 70 bytes, one whose info header states an enormous
    // size at offset 14, and one without the BM signature. A fourth name has no file at all.
    m_dir.Write("short.BMP", bmpbytes::Checker().substr(0, 70));
    std::string huge = bmpbytes::Checker();
    bmpbytes::Put32(huge, 14, 0xFFFFFFF0);
    m_dir.Write("huge.BMP", huge);
    m_dir.Write("nobm.BMP", "XY" + bmpbytes::Checker().substr(2));
    for (const char* name : {"nothere", "short", "huge", "nobm"}) {
        // Clears the red of the previous name, which would otherwise let a fill that draws nothing
        // pass.
        Fill(White);
        FillAll(Style(FILL_PATTERN, Red, Green, name));
        EXPECT_EQ(CountPixels(Red), Width * Height) << name;
    }
}

TEST_F(Fills, APatternNameCannotLeaveItsFolder)
{
    // The checker lies one folder up from the pattern folder.
    WriteChecker();
    const std::string folder = m_dir.Path() + "/patterns/";
    // Puts the patterns folder in place inside the test folder, one level below the checker.
    m_dir.Write("patterns/keep", "");
    std::strncpy(g_szPatternDir, folder.c_str(), FOLDER_BUFFER_SIZE - 1);
    // Backslash, slash and drive prefix are each refused and the fill becomes solid. Had the
    // checker been found, its index-1 pixels would be green and the count would fall short.
    for (const char* name : {"..\\checker", "../checker", "C:checker"}) {
        FillAll(Style(FILL_PATTERN, Red, Green, name));
        EXPECT_EQ(CountPixels(Red), Width * Height) << name;
    }
}

// The first pass uses raster operation 9, R2_MASKPEN, which ANDs and can clear the fill pixels;
// the second uses 15, R2_MERGEPEN, which ORs the fill colour in. Without the first, red over blue
// would give magenta. Index-1 pixels come through both passes unchanged, so the blue beneath
// stays. The last call restores 13, R2_COPYPEN.
TEST_F(Fills, AWhiteBackgroundFillsInTwoPassesAndKeepsWhatLiesBeneath)
{
    WriteChecker();
    Fill(Blue);
    FillAll(Style(FILL_PATTERN, Red, White));
    EXPECT_EQ(CheckerColours(), std::make_pair(Red, Blue));
    EXPECT_EQ(Calls("SetROP2"), (Lines{"SetROP2(9)", "SetROP2(15)", "SetROP2(13)"}));
    EXPECT_EQ(m_dc.GetROP2(), R2_COPYPEN);
}

// On a white background the hatch kind takes the pattern named in the style, not a hatch brush,
// and leaves the blue beneath visible. If that pattern has no file, the fill is solid.
TEST_F(Fills, AHatchOnWhiteUsesThePatternOfItsStyle)
{
    WriteChecker();
    Fill(Blue);
    FillAll(Style(FILL_HATCH, Red, White));
    EXPECT_EQ(CheckerColours(), std::make_pair(Red, Blue));

    Fill(Blue);
    FillAll(Style(FILL_HATCH, Red, White, "nothere"));
    EXPECT_EQ(CountPixels(Red), Width * Height);
}

// A solid fill has no background pixels to keep, so white changes nothing and the raster operation
// is not touched.
TEST_F(Fills, FillKind0OnWhiteIsOnePass)
{
    FillAll(Style(0, Red, White));
    EXPECT_TRUE(Calls("SetROP2").empty());
    EXPECT_EQ(CountPixels(Red), Width * Height);
}

// --- points ----------------------------------------------------------------------

class Points : public DrawingFixture {
protected:
    static POINT_STYLE Style(BYTE kind, LONG size, double refScale = 0.0, COLORREF colour = Red)
    {
        POINT_STYLE style{};
        style.bKind = kind;
        style.nSize = size;
        style.dRefScale = refScale;
        style.crColor = colour;
        return style;
    }
    // The symbol of a point at (x, y) world = (100, 100) device.
    void Symbol(const POINT_STYLE& style, double scale = 1.0)
    {
        Object point(TYPE_POINT);
        point->record.x1 = 100.0 / scale;
        point->record.y1 = 100.0 / scale;
        DrawPointSymbol(&m_dc, 0.0, 0.0, scale, point.get(), &style);
    }
    // The recorded call for a circle of radius r around (100, 100); a radius of 20 gives the box
    // from 80 to 120.
    static std::string Circle(int r)
    {
        return "Ellipse(" + std::to_string(100 - r) + ", " + std::to_string(100 - r) + ", " + std::to_string(100 + r) +
               ", " + std::to_string(100 + r) + ")";
    }
};

// The scaled kind multiplies the size by scale / reference scale, 10 * 4 / 2 = 20. A reference of
// 0 would divide by zero, so the size is then used as it stands. The result is held between 1 and
// 4096.
TEST_F(Points, SizeFollowsTheMapScaleWhenAskedAndIsCapped)
{
    struct Row {
        const char* name;
        BYTE kind;
        LONG size;
        double refScale, scale;
        int radius;
    } rows[] = {
        {"scaled", POINT_KIND_SCALED, 10, 2.0, 4.0, 20},
        {"scaled without reference", POINT_KIND_SCALED, 10, 0.0, 4.0, 10},
        {"not scaled", 0, 10, 2.0, 4.0, 10},
        {"at least 1", 0, 0, 0.0, 1.0, 1},
        {"at most 4096", 0, 10000, 0.0, 1.0, 4096},
    };
    for (const Row& row : rows) {
        m_dc.ClearCalls();
        Symbol(Style(row.kind, row.size, row.refScale), row.scale);
        EXPECT_EQ(Calls("Ellipse"), Lines{Circle(row.radius)}) << row.name;
    }
}

TEST_F(Points, ACircleSymbolIsFilledInItsColourAndThePenAndBrushGoBack)
{
    Symbol(Style(POINT_KIND_CIRCLE, 5, 0.0, Blue));
    EXPECT_EQ(Pixel(100, 100), Blue);
    EXPECT_EQ(Pixel(96, 100), Blue);
    EXPECT_EQ(m_dc.GetCurrentBrush()->m_hObject, ::GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(m_dc.GetCurrentPen()->m_hObject, ::GetStockObject(BLACK_PEN));
}

// Here the style comes from the object itself, not from an argument. Its size 3 becomes 3 * 2 / 1
// = 6, and position 50 at scale 2 is device 100. The colour is not used: the recorded brush is the
// white one that was already selected.
TEST_F(Points, APlainPointTakesItsOwnSizeAndTheCurrentPenAndBrush)
{
    Object point(TYPE_POINT);
    point->record.x1 = 50.0;
    point->record.y1 = 50.0;
    point->pointStyle = Style(POINT_KIND_SCALED, 3, 1.0);
    DrawPlainPoint(&m_dc, 0.0, 0.0, 2.0, point.get());
    EXPECT_EQ(Calls("Ellipse"), Lines{Circle(6)});
    EXPECT_EQ(m_dc.CallsOf("Ellipse")[0].brush, ::GetStockObject(WHITE_BRUSH));
}

TEST_F(Points, ABitmapSymbolIsStretchedOverItsSquare)
{
    m_dir.Write("flag.BMP", bmpbytes::Solid(4, 4, Green));
    POINT_STYLE style = Style(POINT_KIND_BITMAP, 10);
    std::strcpy(style.param.szBitmapName, "flag");
    Symbol(style);
    EXPECT_TRUE(Calls("Ellipse").empty());
    // For a bitmap the size is the side of the square, not a radius: 10 gives 95 to 105 and so 100
    // pixels, enlarged from a picture of 4 by 4. The second count shows that nothing was painted
    // outside.
    EXPECT_EQ(CountPixels(Green, 95, 95, 105, 105), 100);
    EXPECT_EQ(CountPixels(Green), 100);
}

TEST_F(Points, ASymbolBitmapThatDoesNotHoldTogetherDrawsTheCircle)
{
    const std::string good = bmpbytes::Solid(4, 4, Green);
    std::string shortSize = good;
    // In a BMP file the stated file size is at offset 2, the start of the pixel bits at 10 and the
    // width at 18. The copies state a size one byte too small, bits far behind the end, and 4000
    // columns over the data of a 4 by 4 picture.
    bmpbytes::Put32(shortSize, 2, static_cast<DWORD>(good.size() - 1));
    std::string farBits = good;
    bmpbytes::Put32(farBits, 10, 0x7FFFFFFF);
    std::string wide = good;
    bmpbytes::Put32(wide, 18, 4000);
    m_dir.Write("short.BMP", shortSize);
    m_dir.Write("nobm.BMP", "MB" + good.substr(2));
    m_dir.Write("farbits.BMP", farBits);
    m_dir.Write("wide.BMP", wide);
    m_dir.Write("flag.BMP", good);
    m_dir.Write("sub/keep", "");
    // The symbol folder is one level below the files, so even the intact flag.BMP is reached only
    // by leaving it. Its two rows, one for each kind of slash, expect the circle as well.
    std::strncpy(g_szSymbolDir, (m_dir.Path() + "/sub/").c_str(), FOLDER_BUFFER_SIZE - 1);
    for (const char* name : {"../missing", "../short", "../nobm", "../farbits", "../wide", "../flag", "..\\flag"}) {
        m_dc.ClearCalls();
        POINT_STYLE style = Style(POINT_KIND_BITMAP, 10);
        std::strcpy(style.param.szBitmapName, name);
        Symbol(style);
        EXPECT_EQ(Calls("Ellipse"), Lines{Circle(10)}) << name;
    }
    EXPECT_EQ(CountPixels(Green), 0);
}

// A library symbol is drawn as a circle of its size. For the unknown kinds the whole call list
// must be empty, so not even a pen or brush is selected for them.
TEST_F(Points, LibrarySymbolsAreCirclesAndUnknownKindsDrawNothing)
{
    Symbol(Style(POINT_KIND_SYMBOL, 7));
    EXPECT_EQ(Calls("Ellipse"), Lines{Circle(7)});
    m_dc.ClearCalls();
    for (BYTE kind : {3, 5, 6, 7})
        Symbol(Style(kind, 7));
    EXPECT_TRUE(m_dc.Calls().empty());
}

TEST_F(Points, AFontSymbolCentresItsCellAtAnyEscapement)
{
    POINT_STYLE style = Style(POINT_KIND_FONT, 40, 0.0, Blue);
    style.param.font.bChar = 'W';
    std::strcpy(style.param.font.szFaceName, "Arial");
    // Escapement counts tenths of a degree, so 900 is text running straight up.
    for (SHORT escapement : {0, 900}) {
        m_dc.ClearCalls();
        style.param.font.nEscapement = escapement;
        Symbol(style);
        const std::vector<GdiCall> calls = m_dc.CallsOf("TextOut");
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].text, "W");
        EXPECT_EQ(calls[0].logFont.lfEscapement, escapement);
        EXPECT_EQ(calls[0].logFont.lfCharSet, SYMBOL_CHARSET);

        // The cell measured in the same font.
        const LOGFONT lf = SymbolFontOf(style, 40);
        HFONT font = ::CreateFontIndirect(&lf);
        HGDIOBJ old = m_dc.SelectObject(font);
        const CSize cell = m_dc.GetTextExtent("W", 1);
        m_dc.SelectObject(old);
        ::DeleteObject(font);
        // Half the cell is taken off along the text and across it. Level text starts left of and
        // above the point; turned by 90 degrees the width runs upwards, so the start lies half a
        // height to the left and half a width below.
        const POINT expected = escapement == 0 ? POINT{100 - cell.cx / 2, 100 - cell.cy / 2}
                                               : POINT{100 - cell.cy / 2, 100 + cell.cx / 2};
        // One pixel either way is allowed for cutting the offset to whole pixels.
        EXPECT_LE(std::abs(calls[0].args[0] - expected.x), 1) << escapement;
        EXPECT_LE(std::abs(calls[0].args[1] - expected.y), 1) << escapement;
    }
    // The symbol's colour stays set in the device context; a caller that draws text afterwards has
    // to set its own.
    EXPECT_EQ(m_dc.GetTextColor(), Blue);
}

TEST_F(Points, FontSymbolFlagsMakeItalicAndUnderline)
{
    POINT_STYLE style = Style(POINT_KIND_FONT, 20);
    style.param.font.bChar = 'x';
    // Both flag bits are set together, so the test does not tell which one stands for italic and
    // which for underline.
    style.param.font.bFlags = 0x03;
    style.param.font.nWeight = FW_BOLD;
    Symbol(style);
    const std::vector<GdiCall> calls = m_dc.CallsOf("TextOut");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].logFont.lfItalic, 1);
    EXPECT_EQ(calls[0].logFont.lfUnderline, 1);
    EXPECT_EQ(calls[0].logFont.lfWeight, FW_BOLD);
    EXPECT_EQ(calls[0].logFont.lfHeight, 20);
}

TEST(FontSymbolOffset, AnEmptyCellIsDrawnAtThePointItself)
{
    for (int escapement : {0, 450, 900}) {
        // Starts at -1, so that a 0 afterwards proves the function wrote its results.
        int ox = -1;
        int oy = -1;
        FontSymbolOffset(0.0, 0.0, escapement, &ox, &oy);
        EXPECT_EQ(ox, 0);
        EXPECT_EQ(oy, 0);
    }
}

// --- whole objects --------------------------------------------------------------

class Objects : public DrawingFixture {};

// Handles are asked for in both calls, yet no Rectangle is recorded: shapes never get them. The
// rectangle becomes four lines that return to the start.
TEST_F(Objects, ShapesDrawTheOutlineOfTheirBoxWithoutHandles)
{
    Object rect(TYPE_RECT_LINE, 10, 10, 50, 30);
    DrawLineObject(&m_dc, 0.0, 0.0, 1.0, rect.get(), TRUE);
    EXPECT_EQ(Calls("LineTo"), (Lines{"LineTo(50, 10)", "LineTo(50, 30)", "LineTo(10, 30)", "LineTo(10, 10)"}));
    EXPECT_TRUE(Calls("Rectangle").empty());

    m_dc.ClearCalls();
    Object ellipse(TYPE_ELLIPSE_REGION, 100, 100, 180, 140);
    DrawRegionObject(&m_dc, 0.0, 0.0, 1.0, ellipse.get(), TRUE);
    const std::vector<GdiCall> calls = m_dc.CallsOf("PolyPolygon");
    ASSERT_EQ(calls.size(), 1u);
    // The count of the only ring: 65 points, which is 64 steps around the ellipse with the first
    // point repeated at the end.
    EXPECT_EQ(calls[0].args[1], 65);
    EXPECT_TRUE(Calls("Rectangle").empty());
    EXPECT_EQ(Pixel(140, 120), White);
    EXPECT_EQ(Pixel(180, 120), Black);
}

TEST_F(Objects, AVertexListIsReadNoFurtherThanItsBlock)
{
    Object line(TYPE_POLYLINE, Part({{10, 10}, {50, 10}, {50, 40}}));
    // The count claims far more vertices than the block holds. The renderer must go by the block's
    // size, or it would read past its end; three vertices still give their two lines.
    line->record.dwCount = 100000;
    DrawLineObject(&m_dc, 0.0, 0.0, 1.0, line.get(), FALSE);
    EXPECT_EQ(Calls("LineTo"), (Lines{"LineTo(50, 10)", "LineTo(50, 40)"}));
}

// One style holds a part for each class of object, and the object's type decides which is used.
// The same line and region are then drawn without a style, where the dash gap at x = 17 turns
// black and the region takes the current white brush.
TEST_F(Objects, ByClassWithAndWithoutAStyle)
{
    UseDashedStyle(10, 5);
    OBJECT_STYLE style{};
    style.line = LINE_STYLE{0, Red, -1, 1, 1.0f};
    style.region.crFill = Green;
    style.point.crColor = Blue;
    style.point.nSize = 3;

    Object line(TYPE_POLYLINE, Part({{10, 20}, {60, 20}}));
    Object region(TYPE_RECT_REGION, 100, 100, 150, 150);
    Object point(TYPE_POINT);
    point->record.x1 = 20;
    point->record.y1 = 100;
    DrawGraphicObjectStyled(&m_dc, 0.0, 0.0, 1.0, line.get(), &style, FALSE);
    DrawGraphicObjectStyled(&m_dc, 0.0, 0.0, 1.0, region.get(), &style, FALSE);
    DrawGraphicObjectStyled(&m_dc, 0.0, 0.0, 1.0, point.get(), &style, FALSE);
    EXPECT_EQ(Pixel(12, 20), Red);
    EXPECT_EQ(Pixel(17, 20), White);
    EXPECT_EQ(Pixel(125, 125), Green);
    EXPECT_EQ(Pixel(100, 125), Black); // the caller's pen outlines the region
    EXPECT_EQ(Pixel(20, 100), Blue);

    Fill(White);
    DrawGraphicObject(&m_dc, 0.0, 0.0, 1.0, line.get(), FALSE);
    DrawGraphicObject(&m_dc, 0.0, 0.0, 1.0, region.get(), FALSE);
    EXPECT_EQ(Pixel(17, 20), Black);
    EXPECT_EQ(Pixel(125, 125), White);

    // A type that is neither line, region, point nor text: both entry points must return without a
    // single call, even with handles asked for.
    Object other(0x05);
    m_dc.ClearCalls();
    DrawGraphicObject(&m_dc, 0.0, 0.0, 1.0, other.get(), TRUE);
    DrawGraphicObjectStyled(&m_dc, 0.0, 0.0, 1.0, other.get(), &style, TRUE);
    EXPECT_TRUE(m_dc.Calls().empty());
}

// --- texts -----------------------------------------------------------------------

class Texts : public DrawingFixture {
protected:
    // Draws one text at device point (20, 30), whatever the scale, and returns its TextOut calls,
    // one for each line. The call list is cleared first, so a test can draw repeatedly.
    std::vector<GdiCall> Draw(const char* text, LONG height, double refScale, double scale, LONG orientation = 0,
                              BOOL handles = FALSE)
    {
        m_dc.ClearCalls();
        const std::vector<BYTE> data = TextData(text, height, refScale, orientation, Red);
        const OBJECT_RECORD record = TextRecord(20.0 / scale, 30.0 / scale, data);
        DrawTextRecord(&m_dc, 0.0, 0.0, scale, &record, data.data(), handles);
        return m_dc.CallsOf("TextOut");
    }
};

// The font height is height * scale / reference scale cut to a whole number, with its sign kept;
// reference 0 leaves the height alone. The limits apply after the cut: -1 * 5 / 2 = -2.5 becomes
// -2 and is not drawn, while 1 * 3 = 3 is. At the top 10239 is drawn, and -5120 * 2 = -10240 is
// not.
TEST_F(Texts, AreDrawnOnlyStrictlyBetween2And10240Pixels)
{
    struct Row {
        LONG height;
        double refScale, scale;
        bool drawn;
        LONG fontHeight;
    } rows[] = {
        {-2, 1.0, 1.0, false, 0},   {3, 1.0, 1.0, true, 3},      {-3, 1.0, 1.0, true, -3},
        {1, 1.0, 3.0, true, 3},     {-1, 2.0, 5.0, false, 0},    {12, 0.0, 7.0, true, 12},
        {10239, 1.0, 1.0, true, 10239}, {-10240, 1.0, 1.0, false, 0}, {-5120, 1.0, 2.0, false, 0},
        {0, 1.0, 1.0, false, 0},
    };
    for (const Row& row : rows) {
        const std::vector<GdiCall> calls = Draw("T", row.height, row.refScale, row.scale);
        ASSERT_EQ(calls.size(), row.drawn ? 1u : 0u) << row.height << " at " << row.scale;
        if (row.drawn) {
            EXPECT_EQ(calls[0].logFont.lfHeight, row.fontHeight);
        }
    }
}

TEST_F(Texts, LinesStepAlongTheRotatedDownDirection)
{
    const std::vector<GdiCall> level = Draw("Ab\r\nCd", -16, 1.0, 1.0);
    ASSERT_EQ(level.size(), 2u);
    EXPECT_EQ(level[0].ToString(), "TextOut(20, 30, \"Ab\")");
    EXPECT_EQ(level[1].text, "Cd");
    EXPECT_EQ(level[1].args[0], 20);
    // The line distance depends on the font, so it is measured from the level text and reused for
    // the turned one.
    const int step = level[1].args[1] - 30;
    EXPECT_GT(step, 10);

    const std::vector<GdiCall> turned = Draw("Ab\r\nCd", -16, 1.0, 1.0, 900);
    ASSERT_EQ(turned.size(), 2u);
    EXPECT_EQ(turned[0].ToString(), "TextOut(20, 30, \"Ab\")");
    // Turned by 90 degrees, down becomes right: the same step is added to x, and y stays at 30.
    EXPECT_EQ(turned[1].ToString(), "TextOut(" + std::to_string(20 + step) + ", 30, \"Cd\")");
    EXPECT_EQ(turned[1].logFont.lfEscapement, 900);
    EXPECT_EQ(turned[1].textColor, Red);
    // The text was drawn in red, as the recorded call shows, but the caller's colour is back
    // afterwards.
    EXPECT_EQ(m_dc.GetTextColor(), Black);
}

// A count of 0 ends the drawing before any GDI call, although a data block is passed and handles
// are asked for.
TEST_F(Texts, AnEmptyRecordDrawsNothing)
{
    const std::vector<BYTE> data = TextData("", 12);
    OBJECT_RECORD record = TextRecord(10, 10, data);
    record.dwCount = 0;
    DrawTextRecord(&m_dc, 0.0, 0.0, 1.0, &record, data.data(), TRUE);
    EXPECT_TRUE(m_dc.Calls().empty());
}

TEST_F(Texts, ATextObjectIsReadNoFurtherThanItsBlock)
{
    const std::vector<BYTE> data = TextData("abc", -14);
    Object text(TYPE_TEXT);
    // With the NUL gone and the count set to 5000, neither marks the end of the text. Only the
    // block's size does, and the three letters must still come out whole.
    text.SetData(data.data(), data.size() - 1); // no NUL left in the block
    text->record.x1 = 10;
    text->record.y1 = 10;
    text->record.dwCount = 5000;
    DrawTextObject(&m_dc, 0.0, 0.0, 1.0, text.get(), FALSE);
    const std::vector<GdiCall> calls = m_dc.CallsOf("TextOut");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].text, "abc");
}

// The box around the label is a polygon drawn with R2_XORPEN, so drawing it a second time removes
// it again. The raster operation has to go back to R2_COPYPEN, or later drawing would be XORed
// too.
TEST_F(Texts, HandlesDrawTheLabelBoxInXor)
{
    Draw("Label", -14, 1.0, 1.0, 0, TRUE);
    const std::vector<GdiCall> boxes = m_dc.CallsOf("PolyPolygon");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].rop2, R2_XORPEN);
    EXPECT_EQ(m_dc.GetROP2(), R2_COPYPEN);
}

} // namespace
