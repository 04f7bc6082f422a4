// Text far larger than the device: drawn through a stamp, it leaves exactly
// the pixels that drawing it directly leaves, wherever it lies, turned or
// upright, under a clip region, whether the stamp is made anew or used
// again, and up to the edges of a character that the stamp holds whole.
#include "platform/gdi/qt/TextStamp.h"

#include "platform/gdi/winapi/wingdi.h"

#include "tests/platform/gdi/TestCanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int Size = 200;

struct HugeText {
    const char* name;
    const char* face;
    int height;          // the LOGFONT's
    int escapement;      // tenths of a degree
    double across, down; // where the view lies in the character's cell, as shares of it
    bool clipRegion;
};

// The character drawn at a run of places around one spot, some near enough
// to share a stamp and some not, each in a colour of its own, onto a canvas.
void DrawRun(const TestCanvas& canvas, const HugeText& c)
{
    HDC dc = canvas.dc();
    LOGFONT lf{};
    lf.lfHeight = c.height;
    lf.lfEscapement = c.escapement;
    lf.lfWeight = FW_NORMAL;
    std::strncpy(lf.lfFaceName, c.face, LF_FACESIZE - 1);
    HFONT font = CreateFontIndirect(&lf);
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    HRGN region = CreateEllipticRgn(20, 10, 190, 170);
    if (c.clipRegion)
        SelectClipRgn(dc, region);
    SIZE cell{};
    GetTextExtentPoint32(dc, "G", 1, &cell);
    const int x = static_cast<int>(Size / 2 - c.across * cell.cx), y = static_cast<int>(Size / 2 - c.down * cell.cy);
    const struct {
        int dx, dy;
        COLORREF colour;
    } places[] = {{0, 0, RGB(200, 0, 0)},     {37, -53, RGB(0, 150, 0)}, {150, 90, RGB(0, 0, 220)},
                  {900, 0, RGB(120, 0, 120)}, {0, 0, RGB(0, 120, 120)},  {-5, 3, RGB(90, 90, 0)}};
    for (const auto& p : places) {
        SetTextColor(dc, p.colour);
        TextOut(dc, x + p.dx, y + p.dy, "G", 1);
    }
    SelectClipRgn(dc, nullptr);
    DeleteObject(region);
    SelectObject(dc, old);
    DeleteObject(font);
}

std::vector<COLORREF> PixelsOf(const TestCanvas& canvas)
{
    std::vector<COLORREF> out;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x)
            out.push_back(canvas.At(x, y));
    return out;
}

class TextStampTest : public ::testing::TestWithParam<HugeText> {
protected:
    void TearDown() override { TextStamp::Use(true); }
};

TEST_P(TextStampTest, LeavesThePixelsOfTheTextDrawnDirectly)
{
    TestCanvas stamped(Size, Size), direct(Size, Size);
    DrawRun(stamped, GetParam());
    TextStamp::Use(false);
    DrawRun(direct, GetParam());
    const std::vector<COLORREF> expected = PixelsOf(direct);
    EXPECT_EQ(PixelsOf(stamped), expected);
    // The views show the character's edge: ink beside paper.
    const int paper = static_cast<int>(std::count(expected.begin(), expected.end(), RGB(255, 255, 255)));
    EXPECT_GT(paper, 0);
    EXPECT_LT(paper, Size * Size);
}

const HugeText kHugeTexts[] = {
    {"TurnedByTenDegrees", "Arial", -16470, 100, 0.2, 0.3, false},
    {"TurnedByThirtyDegrees", "Arial", -16470, 300, 0.4, 0.1, false},
    {"Upright", "Arial", -16470, 0, 0.6, 0.5, false},
    {"SymbolFontTurned", "Sorvad2000", -16470, 450, 0.8, 0.0, false},
    {"UnderAClipRegion", "Arial", -16470, 100, 0.2, 0.3, true},
    // Twice the view: the stamp holds the whole character, its edges in view.
    {"TwiceTheViewTurned", "Arial", -400, 300, 0.5, 0.5, false},
    {"TwiceTheViewSymbolFont", "Sorvad2000", -400, 100, 0.5, 0.5, false},
};

INSTANTIATE_TEST_SUITE_P(Texts, TextStampTest, ::testing::ValuesIn(kHugeTexts),
                         [](const ::testing::TestParamInfo<HugeText>& info) { return std::string(info.param.name); });

} // namespace
