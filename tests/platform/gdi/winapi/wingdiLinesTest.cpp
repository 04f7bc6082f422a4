// Lines: which pixels one-pixel lines light (the last one left out, ties to
// the smaller coordinate, exact clipping), styled and wide pens, and the
// current position.
#include "platform/gdi/winapi/wingdi.h"

#include "tests/platform/gdi/TestCanvas.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// The pixels of a line by the rule itself, one step at a time: for each step
// i along the major axis, the minor coordinate nearest the ideal line, a
// tie going to the smaller coordinate.
Pixels ReferenceLine(int x0, int y0, int x1, int y1)
{
    Pixels out;
    const long long dx = x1 - x0, dy = y1 - y0;
    const long long n = std::max(std::llabs(dx), std::llabs(dy));
    for (long long i = 0; i < n; ++i) {
        // Ideal point x0 + i dx / n, y0 + i dy / n; round half down in each axis.
        auto roundHalfDown = [&](long long base, long long d) {
            // base + i d / n, as a rational with denominator 2n.
            const long long num = 2 * base * n + 2 * i * d;
            const long long den = 2 * n;
            // ceil((num - n) / den) = round half down.
            const long long a = num - n;
            return a >= 0 ? (a + den - 1) / den : -((-a) / den);
        };
        out.insert({static_cast<int>(roundHalfDown(x0, dx)), static_cast<int>(roundHalfDown(y0, dy))});
    }
    return out;
}

Pixels Crop(const Pixels& p, int w, int h)
{
    Pixels out;
    for (const auto& [x, y] : p)
        if (x >= 0 && y >= 0 && x < w && y < h)
            out.insert({x, y});
    return out;
}

struct LineCase {
    const char* name;
    int x0, y0, x1, y1;
};

class LinePixels : public testing::TestWithParam<LineCase> {};

TEST_P(LinePixels, MatchTheRuleAndLeaveOutTheLastPixel)
{
    const LineCase& c = GetParam();
    TestCanvas canvas(40, 40);
    MoveToEx(canvas.dc(), c.x0, c.y0, nullptr);
    LineTo(canvas.dc(), c.x1, c.y1);
    EXPECT_EQ(canvas.Ink(), ReferenceLine(c.x0, c.y0, c.x1, c.y1)) << canvas.Art();
    EXPECT_EQ(canvas.At(c.x1, c.y1), kWhite) << "the end point is not drawn";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, LinePixels,
    testing::Values(LineCase{"Horizontal", 2, 5, 12, 5}, LineCase{"HorizontalLeft", 12, 5, 2, 5},
                    LineCase{"Vertical", 7, 30, 7, 3}, LineCase{"Diagonal", 1, 1, 20, 20},
                    LineCase{"AntiDiagonal", 20, 1, 1, 20}, LineCase{"GentleWithTies", 0, 0, 8, 2},
                    LineCase{"GentleWithTiesBack", 8, 2, 0, 0}, LineCase{"Steep", 3, 1, 9, 33},
                    LineCase{"SteepUp", 9, 33, 3, 1}, LineCase{"Shallow", 1, 30, 38, 17}),
    [](const testing::TestParamInfo<LineCase>& i) { return std::string(i.param.name); });

TEST(Lines, SameLineBothWaysLightsTheSamePixelsButTheEnds)
{
    TestCanvas a(30, 30), b(30, 30);
    MoveToEx(a.dc(), 2, 3, nullptr);
    LineTo(a.dc(), 25, 14);
    MoveToEx(b.dc(), 25, 14, nullptr);
    LineTo(b.dc(), 2, 3);
    Pixels pa = a.Ink(), pb = b.Ink();
    pa.insert({25, 14});
    pb.insert({2, 3});
    EXPECT_EQ(pa, pb);
}

TEST(Lines, ZeroLengthLineDrawsNothing)
{
    TestCanvas canvas(10, 10);
    MoveToEx(canvas.dc(), 4, 4, nullptr);
    EXPECT_TRUE(LineTo(canvas.dc(), 4, 4));
    EXPECT_TRUE(canvas.Ink().empty());
}

TEST(Lines, PolylineLightsSharedPointsOnceAndLeavesOutTheLastPoint)
{
    // Under XOR a pixel drawn twice would come back white.
    TestCanvas canvas(20, 20);
    SetROP2(canvas.dc(), R2_XORPEN);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 255, 255));
    HGDIOBJ old = SelectObject(canvas.dc(), pen);
    const POINT pts[] = {{2, 2}, {12, 2}, {12, 12}, {2, 12}, {2, 2}};
    Polyline(canvas.dc(), pts, 5);
    // The closed square is 40 pixels, each inverted once, (2, 2) included
    // exactly once though the figure returns to it.
    EXPECT_EQ(canvas.Count(RGB(0, 0, 0)), 40) << canvas.Art();
    SelectObject(canvas.dc(), old);
    DeleteObject(pen);
}

TEST(Lines, VeryLongLinesAreClippedExactly)
{
    TestCanvas canvas(50, 40);
    const int x0 = -100003, y0 = -40001, x1 = 100001, y1 = 40007;
    MoveToEx(canvas.dc(), x0, y0, nullptr);
    LineTo(canvas.dc(), x1, y1);
    EXPECT_EQ(canvas.Ink(), Crop(ReferenceLine(x0, y0, x1, y1), 50, 40)) << canvas.Art();
    EXPECT_FALSE(canvas.Ink().empty());
}

TEST(Lines, ClipRectangleCutsLinesToItsPixels)
{
    TestCanvas canvas(30, 30);
    IntersectClipRect(canvas.dc(), 5, 5, 15, 15);
    MoveToEx(canvas.dc(), 0, 0, nullptr);
    LineTo(canvas.dc(), 29, 29);
    Pixels expected;
    for (int i = 5; i < 15; ++i)
        expected.insert({i, i});
    EXPECT_EQ(canvas.Ink(), expected);
}

TEST(Lines, LineToMovesTheCurrentPositionEvenWithANullPen)
{
    TestCanvas canvas(10, 10);
    SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
    MoveToEx(canvas.dc(), 1, 1, nullptr);
    LineTo(canvas.dc(), 8, 3);
    POINT p;
    GetCurrentPositionEx(canvas.dc(), &p);
    EXPECT_EQ(p.x, 8);
    EXPECT_EQ(p.y, 3);
    EXPECT_TRUE(canvas.Ink().empty());
}

TEST(Lines, DotsAreThreeOnThreeOffWithGapsInTheBackgroundWhenOpaque)
{
    TestCanvas canvas(20, 3, RGB(0, 255, 0));
    HPEN pen = CreatePen(PS_DOT, 1, RGB(255, 0, 0));
    SelectObject(canvas.dc(), pen);
    SetBkColor(canvas.dc(), RGB(0, 0, 255));
    MoveToEx(canvas.dc(), 0, 0, nullptr);
    LineTo(canvas.dc(), 12, 0);
    SetBkMode(canvas.dc(), TRANSPARENT);
    MoveToEx(canvas.dc(), 0, 2, nullptr);
    LineTo(canvas.dc(), 12, 2);
    const COLORREF red = RGB(255, 0, 0), blue = RGB(0, 0, 255), green = RGB(0, 255, 0);
    for (int x = 0; x < 12; ++x) {
        const bool on = (x / 3) % 2 == 0;
        EXPECT_EQ(canvas.At(x, 0), on ? red : blue) << x;
        EXPECT_EQ(canvas.At(x, 2), on ? red : green) << x;
    }
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST(Lines, DashesOfWidePensAreDrawnSolid)
{
    TestCanvas canvas(40, 11);
    HPEN pen = CreatePen(PS_DASH, 3, kInk);
    SelectObject(canvas.dc(), pen);
    MoveToEx(canvas.dc(), 5, 5, nullptr);
    LineTo(canvas.dc(), 35, 5);
    for (int x = 5; x <= 35; ++x)
        EXPECT_EQ(canvas.At(x, 5), kInk) << x;
    // Three pixels wide, centred on the line.
    EXPECT_EQ(canvas.At(20, 4), kInk);
    EXPECT_EQ(canvas.At(20, 6), kInk);
    EXPECT_EQ(canvas.At(20, 3), kWhite);
    EXPECT_EQ(canvas.At(20, 7), kWhite);
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

TEST(Lines, WidePolylineCoversEachPixelOnce)
{
    TestCanvas canvas(40, 40);
    SetROP2(canvas.dc(), R2_NOT);
    HPEN pen = CreatePen(PS_SOLID, 5, kInk);
    SelectObject(canvas.dc(), pen);
    const POINT pts[] = {{5, 5}, {30, 5}, {30, 30}, {8, 20}};
    Polyline(canvas.dc(), pts, 4);
    const Pixels once = canvas.Ink();
    EXPECT_GT(once.size(), 200u);
    // Drawn again, every pixel comes back: the joins were not inverted twice.
    Polyline(canvas.dc(), pts, 4);
    EXPECT_TRUE(canvas.Ink().empty()) << canvas.Art();
    SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
}

}  // namespace
