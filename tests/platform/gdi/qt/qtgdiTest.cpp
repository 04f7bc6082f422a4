// DCs on Qt targets: a device DC drawing through a painter (as printers do)
// and a surface DC on a window's image that another DC's painter shares.
#include "platform/gdi/qt/qtgdi.h"

#include "tests/platform/gdi/TestCanvas.h"

#include <gtest/gtest.h>

namespace {

// QRect's bottom() and right() are the last row and column inside it, hence the <= in both loops.
// The area must lie within the image.
int CountNotWhite(const QImage& img, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            n += img.pixel(x, y) != 0xFFFFFFFFu;
    return n;
}

// A device DC has capabilities and a clip box from the start but no surface. Its drawing calls
// succeed with no effect until a painter is attached.
TEST(DeviceDC, DrawsThroughTheAttachedPainterOnly)
{
    DeviceCaps caps;
    caps.width = 200;
    caps.height = 100;
    caps.dpiX = caps.dpiY = 600;
    caps.technology = DT_RASPRINTER;
    HDC dc = CreateDeviceDC(caps);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
    // 200 / 600 * 25.4 = 8.47 millimetres, reported as a whole 8.
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 8);   // 200 pixels at 600 dpi
    RECT box;
    GetClipBox(dc, &box);
    EXPECT_EQ(box.right, 200);

    QImage page(200, 100, QImage::Format_RGB32);
    page.fill(Qt::white);
    EXPECT_TRUE(Rectangle(dc, 10, 10, 50, 50)) << "without a painter nothing is drawn";
    EXPECT_EQ(CountNotWhite(page, page.rect()), 0);

    QPainter painter(&page);
    AttachDcPainter(dc, &painter);
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(dc, brush);
    Rectangle(dc, 10, 10, 50, 50);
    Ellipse(dc, 60, 10, 100, 50);
    const POINT tri[] = {{110, 10}, {150, 10}, {130, 50}};
    Polygon(dc, tri, 3);
    MoveToEx(dc, 0, 80, nullptr);
    LineTo(dc, 200, 80);
    TextOut(dc, 160, 10, "Page", 4);
    // The clip leaves only the 5 by 5 corner, so the black fill over the whole page reaches (2, 2)
    // but not (7, 2).
    IntersectClipRect(dc, 0, 0, 5, 5);
    PatBlt(dc, 0, 0, 200, 100, BLACKNESS);
    painter.end();
    // The painter is a local object, so the DC has to drop its pointer before the painter goes out
    // of scope.
    AttachDcPainter(dc, nullptr);

    EXPECT_EQ(page.pixel(30, 30), 0xFFFF0000u);
    EXPECT_EQ(page.pixel(80, 30), 0xFFFF0000u);
    EXPECT_EQ(page.pixel(130, 20), 0xFFFF0000u);
    EXPECT_EQ(page.pixel(100, 80), 0xFF000000u);
    // Only a minimum is asked for, since the exact number of inked pixels depends on the installed
    // font.
    EXPECT_GT(CountNotWhite(page, QRect(160, 10, 40, 30)), 10);
    EXPECT_EQ(page.pixel(2, 2), 0xFF000000u);
    EXPECT_EQ(page.pixel(7, 2), 0xFFFFFFFFu) << "the clip holds on the painter too";
    // The brush is still selected, so a stock brush takes its place before it is deleted.
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
    DeleteDC(dc);
}

// QImage allows one active painter at a time, so two DCs on one image have to pass it between them
// without losing what either has drawn.
TEST(SurfaceDC, TwoDcsOnOneSurfaceTakeTurnsWithThePainter)
{
    QImage surface(60, 30, QImage::Format_RGB32);
    surface.fill(Qt::white);
    HDC a = CreateSurfaceDC(&surface);
    HDC b = CreateSurfaceDC(&surface);
    TextOut(a, 2, 2, "A", 1);   // a opens a painter on the surface
    TextOut(b, 30, 2, "B", 1);  // b takes it over
    SetROP2(a, R2_NOT);
    MoveToEx(a, 0, 25, nullptr);
    LineTo(a, 60, 25);
    // `a` draws text again after `b` had the painter, so the handover has to work in both
    // directions.
    TextOut(a, 15, 2, "C", 1);
    DeleteDC(a);
    DeleteDC(b);
    EXPECT_GT(CountNotWhite(surface, QRect(0, 0, 14, 20)), 5);
    EXPECT_GT(CountNotWhite(surface, QRect(14, 0, 14, 20)), 5);
    EXPECT_GT(CountNotWhite(surface, QRect(28, 0, 20, 20)), 5);
    // The inverted line turns white to black across the surface, including the columns where `b`
    // drew its text higher up.
    EXPECT_EQ(surface.pixel(40, 25), 0xFF000000u);
}

// QImage copies share their pixels until one is written to. The DC must therefore separate the
// surface from its copies before it writes, with or without an open painter.
TEST(SurfaceDC, DrawingNeverChangesACopyTakenOfTheSurface)
{
    QImage surface(20, 20, QImage::Format_RGB32);
    surface.fill(Qt::white);
    HDC dc = CreateSurfaceDC(&surface);
    SetPixel(dc, 1, 18, RGB(0, 255, 0));
    const QImage shared = surface;   // shares the pixels, as a paint event's copy might
    SetPixel(dc, 3, 18, RGB(255, 0, 0));
    TextOut(dc, 0, 0, "x", 1);       // now with a painter open on the surface
    const QImage copied = surface;
    SetPixel(dc, 5, 18, RGB(255, 0, 0));
    TextOut(dc, 10, 0, "y", 1);
    EXPECT_EQ(shared.pixel(1, 18), 0xFF00FF00u);
    // Pixel (3, 18) was set after the first copy, so that copy still shows white there while the
    // second one shows red.
    EXPECT_EQ(shared.pixel(3, 18), 0xFFFFFFFFu);
    EXPECT_EQ(copied.pixel(3, 18), 0xFFFF0000u);
    EXPECT_EQ(copied.pixel(5, 18), 0xFFFFFFFFu);
    EXPECT_EQ(surface.pixel(5, 18), 0xFFFF0000u);
    DeleteDC(dc);
}

// The caller's own image changes format: once the DC has drawn, `surface` itself is RGB32, so
// nobody may rely on its earlier layout of three bytes per pixel.
TEST(SurfaceDC, OtherImageFormatsAreTakenAs32Bit)
{
    QImage surface(10, 10, QImage::Format_RGB888);
    surface.fill(Qt::white);
    HDC dc = CreateSurfaceDC(&surface);
    SetPixel(dc, 1, 1, RGB(0, 0, 255));
    EXPECT_EQ(surface.format(), QImage::Format_RGB32);
    EXPECT_EQ(surface.pixel(1, 1), 0xFF0000FFu);
    DeleteDC(dc);
}

}  // namespace
