// The framework's DC: wrappers of handles, separate output and attribute
// contexts, virtual mapping setters that a derived DC changes, the solid and
// 3-D rectangle helpers, and window DCs through the window layer's provider.
#include "platform/gdi/framework/CDC.h"

#include "platform/gdi/framework/CBrush.h"
#include "platform/gdi/framework/CClientDC.h"
#include "platform/gdi/framework/CFont.h"
#include "platform/gdi/framework/CPaintDC.h"
#include "platform/gdi/framework/CPen.h"
#include "platform/gdi/framework/CRgn.h"
#include "platform/gdi/winapi/GdiObject.h"
#include "platform/gdi/qt/qtgdi.h"
#include "platform/gdi/winapi/windowdc.h"

#include "tests/platform/gdi/TestCanvas.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A handle has at most one wrapper at a time: the CDC that owns it, or a temporary one that
// FromHandle makes and then hands out again for the same handle.
TEST(CDC, FromHandleGivesTheAttachedWrapperOrOneTemporaryWrapper)
{
    HDC raw = CreateCompatibleDC(nullptr);
    CDC* temp = CDC::FromHandle(raw);
    ASSERT_NE(temp, nullptr);
    EXPECT_EQ(temp, CDC::FromHandle(raw));
    EXPECT_EQ(temp->GetSafeHdc(), raw);
    DeleteDC(raw);   // the temporary wrapper goes with its handle

    CDC owner;
    ASSERT_TRUE(owner.CreateCompatibleDC(nullptr));
    EXPECT_EQ(CDC::FromHandle(owner.m_hDC), &owner);
    EXPECT_EQ(owner.m_hAttribDC, owner.m_hDC);
    // Detach gives the handle up without deleting it, so the test must delete it. From then on
    // FromHandle no longer finds `owner`.
    HDC kept = owner.Detach();
    EXPECT_EQ(owner.m_hDC, nullptr);
    EXPECT_NE(CDC::FromHandle(kept), &owner);
    DeleteDC(kept);
    EXPECT_EQ(CDC::FromHandle(nullptr), nullptr);
}

TEST(CDC, SelectObjectReturnsTheWrapperOfThePreviousObject)
{
    TestCanvas canvas(4, 4);
    CDC* dc = CDC::FromHandle(canvas.dc());
    // Counted after the canvas has made its own objects, so only the pen and brush below can
    // change the number.
    const std::size_t before = GdiObjectCount();
    {
        CPen pen(PS_SOLID, 1, kRed);
        CBrush brush(kBlue);
        CPen* oldPen = dc->SelectObject(&pen);
        CBrush* oldBrush = dc->SelectObject(&brush);
        ASSERT_NE(oldPen, nullptr);
        // A new DC starts with the stock black pen, which is therefore the first "previous"
        // object.
        EXPECT_EQ(oldPen->m_hObject, GetStockObject(BLACK_PEN));
        EXPECT_EQ(dc->GetCurrentPen(), &pen);
        // The old objects go back before the block ends, because `pen` and `brush` delete their
        // handles there and must not still be selected.
        EXPECT_EQ(dc->SelectObject(oldPen), &pen);
        dc->SelectObject(oldBrush);
        EXPECT_EQ(GdiObjectCount(), before + 2);
    }
    EXPECT_EQ(GdiObjectCount(), before) << "wrappers delete the handles they own";
}

TEST(CDC, OutputAndAttributeContextsAreKeptApart)
{
    // Drawing goes to the output context; measuring reads the attribute
    // context; setters go to both.
    TestCanvas out(20, 20);
    HDC attrib = CreateCompatibleDC(nullptr);
    CDC dc;
    dc.m_hDC = out.dc();
    dc.SetAttribDC(attrib);
    dc.SetMapMode(MM_ANISOTROPIC);
    dc.SetWindowExt(1, 1);
    dc.SetViewportExt(2, 2);
    EXPECT_EQ(GetMapMode(out.dc()), MM_ANISOTROPIC);
    EXPECT_EQ(GetMapMode(attrib), MM_ANISOTROPIC);
    // From here the scales differ: 4 in the attribute context, 2 in the output context. Logical
    // (1, 1) therefore converts to 4 but is drawn at pixel (2, 2).
    SetViewportExtEx(attrib, 4, 4, nullptr);   // the attribute context alone
    EXPECT_EQ(dc.GetViewportExt().cx, 4);
    POINT p{1, 1};
    dc.LPtoDP(&p);
    EXPECT_EQ(p.x, 4) << "conversions read the attribute context";
    dc.SetPixel(1, 1, kRed);
    EXPECT_EQ(out.At(2, 2), kRed) << "drawing uses the output context's mapping";
    dc.MoveTo(3, 4);
    POINT cp;
    // MoveTo must reach the attribute context too, or a position read there would lag behind the
    // drawing.
    GetCurrentPositionEx(attrib, &cp);
    EXPECT_EQ(cp.x, 3);
    // `dc` only borrowed these handles. It lets go of both before its destructor runs, since the
    // canvas deletes one and the test the other.
    dc.m_hDC = nullptr;
    dc.m_hAttribDC = nullptr;
    DeleteDC(attrib);
}

// A DC that scales every viewport origin it is given, as the print preview's does.
class DoublingDC : public CDC {
public:
    CPoint SetViewportOrg(int x, int y) override { return CDC::SetViewportOrg(2 * x, 2 * y); }
};

TEST(CDC, DerivedDcsChangeTheVirtualMappingSetters)
{
    TestCanvas canvas(20, 20);
    DoublingDC scaled;
    scaled.Attach(canvas.dc());
    // Called through the base type on purpose: only a virtual setter gets to the override, which
    // turns (3, 4) into (6, 8).
    CDC* dc = &scaled;
    dc->SetViewportOrg(3, 4);
    POINT org;
    GetViewportOrgEx(canvas.dc(), &org);
    EXPECT_EQ(org.x, 6);
    EXPECT_EQ(org.y, 8);
    // The canvas owns the DC, so the wrapper must release it before being destroyed.
    scaled.Detach();
}

TEST(CDC, FillSolidRectLeavesTheBackgroundColourSet)
{
    TestCanvas canvas(10, 10);
    CDC* dc = CDC::FromHandle(canvas.dc());
    dc->FillSolidRect(2, 3, 4, 2, kRed);
    // Width 4 and height 2 give 8 pixels, columns 2 to 5 and rows 3 to 4. Column 6 is the first
    // one outside.
    EXPECT_EQ(canvas.Count(kRed), 8);
    EXPECT_EQ(canvas.At(2, 3), kRed);
    EXPECT_EQ(canvas.At(6, 3), kWhite);
    EXPECT_EQ(dc->GetBkColor(), kRed);
}

TEST(CDC, Draw3dRectPaintsTopLeftAndBottomRightEdges)
{
    TestCanvas canvas(10, 10);
    CDC* dc = CDC::FromHandle(canvas.dc());
    // Right and bottom are exclusive, so the frame covers columns 1 to 5 and rows 1 to 4. The
    // bottom-right colour takes the two corners where the colours meet, (5, 1) and (1, 4).
    const CRect r(1, 1, 6, 5);
    dc->Draw3dRect(&r, kRed, kBlue);
    for (int x = 1; x < 5; ++x)
        EXPECT_EQ(canvas.At(x, 1), kRed) << x;
    for (int y = 1; y < 4; ++y)
        EXPECT_EQ(canvas.At(1, y), kRed) << y;
    for (int y = 1; y < 5; ++y)
        EXPECT_EQ(canvas.At(5, y), kBlue) << y;
    for (int x = 1; x < 6; ++x)
        EXPECT_EQ(canvas.At(x, 4), kBlue) << x;
    EXPECT_EQ(canvas.At(3, 2), kWhite);
    // Red has 4 + 3 - 1 = 6 pixels and blue 4 + 5 - 1 = 8, each shared corner counted once: 14 in
    // all.
    EXPECT_EQ(canvas.Ink().size(), 14u);
}

TEST(CFont, PointFontsFollowTheDeviceResolution)
{
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(100, "VNI-times"));
    LOGFONT lf;
    font.GetLogFont(&lf);
    // The size is given in tenths of a point: 10 * 96 / 72 = 13.3, rounded to 13. The minus sign
    // asks for the character height, not the cell height.
    EXPECT_EQ(lf.lfHeight, -13) << "10 points at 96 dpi";
    EXPECT_STREQ(lf.lfFaceName, "VNI-times");
}

TEST(CRgn, RegionFromAPath)
{
    TestCanvas canvas(20, 20);
    CDC* dc = CDC::FromHandle(canvas.dc());
    dc->BeginPath();
    dc->MoveTo(2, 2);
    dc->LineTo(12, 2);
    dc->LineTo(12, 8);
    // Closing adds the slanted side from (12, 8) back to (2, 2). At x = 10 that side is at y =
    // 6.8, so (10, 3) is inside; at x = 3 it is at 2.6, so (3, 7) is outside.
    dc->CloseFigure();
    dc->EndPath();
    CRgn rgn;
    ASSERT_TRUE(rgn.CreateFromPath(dc));
    EXPECT_TRUE(rgn.PtInRegion(10, 3));
    EXPECT_FALSE(rgn.PtInRegion(3, 7));
}

// A stand-in window layer: one window whose client DC draws on a surface.
QImage g_surface;
// Counts the DCs given back through the provider, to show that a CClientDC releases its DC exactly
// once.
int g_released = 0;

// Every DC is a new surface DC on the same image, and the window arguments are ignored. The
// made-up window handle only has to be non-null.
const WindowDcProvider kProvider = {
    [](CWnd*) { return reinterpret_cast<HWND>(1); },
    [](HWND) { return CreateSurfaceDC(&g_surface); },
    [](HWND) { return CreateSurfaceDC(&g_surface); },
    [](HWND, HDC hdc) {
        ++g_released;
        return static_cast<int>(DeleteDC(hdc));
    },
    [](HWND, PAINTSTRUCT* ps) {
        ps->rcPaint = RECT{0, 0, g_surface.width(), g_surface.height()};
        return CreateSurfaceDC(&g_surface);
    },
    [](HWND, const PAINTSTRUCT* ps) { return DeleteDC(ps->hdc); },
};

TEST(WindowDCs, ClientDcDrawsOnTheWindowSurfaceAtOnce)
{
    g_surface = QImage(30, 20, QImage::Format_RGB32);
    g_surface.fill(Qt::white);
    g_released = 0;
    const WindowDcProvider* previous = GetWindowDcProvider();
    SetWindowDcProvider(&kProvider);
    // Never a real window: the provider's first function doesn't look at the pointer, so any
    // non-null address will do.
    auto* window = reinterpret_cast<CWnd*>(&g_surface);
    {
        CClientDC dc(window);
        // R2_NOT inverts what is there and ignores the pen colour: white turns black, and a second
        // pass turns it white again.
        dc.SetROP2(R2_NOT);
        dc.MoveTo(0, 5);
        // LineTo leaves out its end point, so ending at 30 covers columns 0 to 29, the whole
        // width.
        dc.LineTo(30, 5);
        EXPECT_EQ(g_surface.pixel(10, 5), 0xFF000000u) << "visible before the DC goes";
    }
    EXPECT_EQ(g_released, 1);
    {
        // An XOR band drawn again in a later DC reads what is there and restores it.
        CClientDC dc(window);
        dc.SetROP2(R2_NOT);
        dc.MoveTo(0, 5);
        dc.LineTo(30, 5);
    }
    EXPECT_EQ(g_surface.pixel(10, 5), 0xFFFFFFFFu);
    {
        CPaintDC paint(window);
        EXPECT_EQ(paint.m_ps.rcPaint.right, 30);
        paint.FillSolidRect(0, 0, 2, 2, kRed);
        // A client DC made while painting draws on the same surface.
        CClientDC client(window);
        client.TextOut(5, 5, "x", 1);
        paint.SetPixel(3, 3, kBlue);
    }
    EXPECT_EQ(g_surface.pixel(1, 1), 0xFFFF0000u);
    EXPECT_EQ(g_surface.pixel(3, 3), 0xFF0000FFu);
    // The provider is global, so the earlier one has to come back or later tests would draw on
    // this surface.
    SetWindowDcProvider(previous);
}

TEST(WindowDCs, WithoutAWindowLayerTheyMeasureButDrawNowhere)
{
    // A null window still gets a usable DC, so code that only measures text needs no window.
    // Drawing calls report success as well.
    CClientDC dc(nullptr);
    ASSERT_NE(dc.m_hDC, nullptr);
    EXPECT_GT(dc.GetTextExtent("abc", 3).cx, 0);
    EXPECT_TRUE(dc.LineTo(5, 5));
}

}  // namespace
