/*
 * Runs the print view in a hosted window and checks the back buffer it draws the map into. Open
 * creates the view and its host, and the initial update then brings the memory DC and the first
 * drawing. From there the tests zoom, resize, minimise or copy, let pending events run, and
 * compare the buffer with the client area, the world window and the map's colours. Map points are
 * turned into pixels with the view's own scale and origin, so the checks hold after a zoom or a
 * scroll.
 */
#include "engine/views/CMapPrintView.h"

#include "engine/documents/CEditLayerDoc.h"
#include "engine/views/renderers.h"

#include "tests/engine/ViewFixture.h"
#include "tests/support/LayerFixture.h"

#include "platform/gdi/framework/CBitmap.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/ui/winapi/windowapi.h"

#include <memory>

namespace {

constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Red = RGB(255, 0, 0);

class TestPrintView : public CMapPrintView {
public:
    TestPrintView() = default;
};

class MapPrintViewTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A blue line across the map and a red point at (180, 130), in a map
        // of 400 x 300 units.
        m_layer.Doc().m_header.lineStyle = LINE_STYLE{0, RGB(0, 0, 255), 0, 1, 1.0f};
        m_layer.Doc().m_header.pointStyle.crColor = Red;
        m_layer.Doc().m_header.pointStyle.nSize = 2;
        m_layer.AddLine({{0, 150}, {400, 150}});
        m_layer.AddPoint(180, 130);
        // A point in the far corner, at the limits of the extent set below.
        m_layer.AddPoint(400, 300);
        m_layer.Doc().SetExtent(0, 0, 400, 300);
    }
    // With false the view stays in the state between creation and its first update. The raw
    // pointer kept here is for use while the host lives; the fixture does not delete the view
    // itself.
    void Open(bool initialUpdate = true)
    {
        m_view = new TestPrintView;
        m_host = std::make_unique<ViewHost>(m_view, &m_layer.Doc(), 400, 300);
        if (initialUpdate)
            m_view->OnInitialUpdate();
        ProcessEvents();
    }
    void TearDown() override { m_host.reset(); }

    SIZE BufferSize() const
    {
        BITMAP bm{};
        m_view->m_pBackBuffer->GetBitmap(&bm);
        return SIZE{bm.bmWidth, bm.bmHeight};
    }
    // A pixel of the back buffer.
    COLORREF BufferPixel(int x, int y) const
    {
        // Pixels can be read just while the bitmap is selected into a DC. The old bitmap goes back
        // afterwards, because GDI lets a bitmap be selected into one DC at a time and the view
        // selects this one for its own work. The memory DC has to exist, so the initial update
        // must have run.
        CBitmap* old = m_view->m_pMemDC->SelectObject(m_view->m_pBackBuffer);
        const COLORREF c = m_view->m_pMemDC->GetPixel(x, y);
        m_view->m_pMemDC->SelectObject(old);
        return c;
    }
    // The pixel of the back buffer where a map point lies.
    COLORREF MapPixel(double x, double y, int dx = 0) const
    {
        const double scale = m_view->GetScale();
        // The offset dx is added after the conversion, so it counts pixels at any scale.
        return BufferPixel(WorldToDevice(x, m_view->m_rcWorld.left, scale) + dx,
                           WorldToDevice(y, m_view->m_rcWorld.top, scale));
    }
    // Pixels of the back buffer that are not white.
    int Inked() const
    {
        const SIZE size = BufferSize();
        CBitmap* old = m_view->m_pMemDC->SelectObject(m_view->m_pBackBuffer);
        int n = 0;
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x)
                n += m_view->m_pMemDC->GetPixel(x, y) != White;
        m_view->m_pMemDC->SelectObject(old);
        return n;
    }
    void PaintBuffer(COLORREF colour)
    {
        CBitmap* old = m_view->m_pMemDC->SelectObject(m_view->m_pBackBuffer);
        const SIZE size = BufferSize();
        m_view->m_pMemDC->FillSolidRect(0, 0, size.cx, size.cy, colour);
        m_view->m_pMemDC->SelectObject(old);
    }
    void ExpectBufferIsClientSized() const
    {
        const CRect client = m_host->Client();
        const SIZE size = BufferSize();
        EXPECT_EQ(size.cx, client.Width());
        EXPECT_EQ(size.cy, client.Height());
        EXPECT_EQ(m_view->m_rcClient.Width(), client.Width());
        EXPECT_EQ(m_view->m_rcClient.Height(), client.Height());
    }

    LayerFixture m_layer;
    std::unique_ptr<ViewHost> m_host;
    TestPrintView* m_view = nullptr;
};

TEST_F(MapPrintViewTest, BeforeTheInitialUpdateThereIsABufferButNothingIsDrawn)
{
    Open(false);
    EXPECT_EQ(m_view->m_pMemDC, nullptr);
    ASSERT_NE(m_view->m_pBackBuffer, nullptr);
    // Without a memory DC both calls have to return quietly and must not create one.
    m_view->RedrawBackBuffer();
    m_view->BlitBackBuffer();
    EXPECT_EQ(m_view->m_pMemDC, nullptr);
}

TEST_F(MapPrintViewTest, TheInitialUpdateDrawsTheMapOverWhite)
{
    Open();
    ASSERT_NE(m_view->m_pMemDC, nullptr);
    EXPECT_EQ(m_view->m_pMemDC->GetBkMode(), TRANSPARENT);
    ExpectBufferIsClientSized();
    EXPECT_EQ(MapPixel(100, 150), RGB(0, 0, 255));
    EXPECT_EQ(MapPixel(180, 130), Red);
    EXPECT_EQ(MapPixel(200, 100), White);
    EXPECT_EQ(m_view->m_lineDev, CSize(8, 8));
    EXPECT_EQ(m_view->m_pageDev, CSize(800, 600));
}

TEST_F(MapPrintViewTest, ObjectsLandWhereTheWorldWindowPutsThem)
{
    Open();
    m_view->SendMessage(WM_COMMAND, ID_VIEW_ZOOM_IN, 0);
    m_view->SendMessage(WM_COMMAND, ID_VIEW_ZOOM_IN, 0);
    ProcessEvents();
    // The point has to stay right of and below the window's corner, or its pixel would have a
    // negative position outside the buffer.
    ASSERT_LT(m_view->m_rcWorld.left, 180.0);
    ASSERT_LT(m_view->m_rcWorld.top, 130.0);
    EXPECT_EQ(MapPixel(180, 130), Red);
    // Twelve pixels to the right is clear of the point, so the red pixel above belongs to a small
    // mark in the right place and not to a large red area.
    EXPECT_EQ(MapPixel(180, 130, 12), White);
    EXPECT_EQ(MapPixel(180, 150), RGB(0, 0, 255));
}

TEST_F(MapPrintViewTest, AResizeMakesAWhiteBufferOfTheNewClientSize)
{
    Open();
    // Green occurs nowhere in the map, so any of it that survives the resize shows up as ink.
    PaintBuffer(RGB(0, 255, 0));
    m_host->Resize(320, 180);
    ProcessEvents();
    ExpectBufferIsClientSized();
    EXPECT_EQ(BufferPixel(5, 100), White);
    EXPECT_EQ(MapPixel(180, 130), Red);
    // Nothing of the old contents is left: white and the layer only.
    const SIZE size = BufferSize();
    const int ink = Inked();
    EXPECT_GT(ink, 0);
    // A level line and small points cover far less than a tenth of the buffer. Left-over green
    // would go well over that limit.
    EXPECT_LT(ink, size.cx * size.cy / 10);
}

TEST_F(MapPrintViewTest, TheBarsFollowTheClientAreaTheResizeLeaves)
{
    // The map of 400 x 300 pixels fits the window it opened in.
    Open();
    // The bars are read from the window style, which tells whether they are shown, while the page
    // size comes from the scroll information.
    auto hasBar = [this](DWORD style) { return (m_view->GetStyle() & style) != 0; };
    auto page = [this](int bar) {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        m_view->GetScrollInfo(bar, &info, SIF_PAGE);
        return static_cast<int>(info.nPage);
    };
    ASSERT_FALSE(hasBar(WS_HSCROLL) || hasBar(WS_VSCROLL));

    // Smaller: both bars, each page the part of the map the window shows.
    m_host->Resize(200, 150);
    ProcessEvents();
    ASSERT_TRUE(hasBar(WS_HSCROLL));
    ASSERT_TRUE(hasBar(WS_VSCROLL));
    // The client area is measured after the bars have taken their room, so it is smaller than the
    // 200 x 150 asked for. Page, world window and buffer must follow this smaller size.
    const CRect shrunk = m_host->Client();
    EXPECT_EQ(page(SB_HORZ), shrunk.Width());
    EXPECT_EQ(page(SB_VERT), shrunk.Height());
    EXPECT_EQ(m_view->m_rcWorld.Width(), shrunk.Width() / m_view->GetScale());
    ExpectBufferIsClientSized();

    // Back to the size the map fits exactly: no bar, though the bars that
    // are there leave less than the map.
    m_host->Resize(400, 300);
    ProcessEvents();
    EXPECT_FALSE(hasBar(WS_HSCROLL));
    EXPECT_FALSE(hasBar(WS_VSCROLL));
    EXPECT_EQ(m_host->Client().Width(), 400);
    EXPECT_EQ(m_host->Client().Height(), 300);
    ExpectBufferIsClientSized();

    // Larger than the map: no bar.
    m_host->Resize(500, 400);
    ProcessEvents();
    EXPECT_FALSE(hasBar(WS_HSCROLL));
    EXPECT_FALSE(hasBar(WS_VSCROLL));
    EXPECT_EQ(m_host->Client().Width(), 500);
    ExpectBufferIsClientSized();
}

TEST_F(MapPrintViewTest, MinimisingKeepsTheBuffer)
{
    Open();
    CBitmap* buffer = m_view->m_pBackBuffer;
    const SIZE size = BufferSize();
    const CDoubleRect world = m_view->m_rcWorld;
    // The message is sent straight to the view, with no real change of size. The buffer must be
    // the same object, not a new one of equal size, and the world window must stay as it was.
    m_view->SendMessage(WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_EQ(m_view->m_pBackBuffer, buffer);
    EXPECT_EQ(BufferSize().cx, size.cx);
    EXPECT_EQ(BufferSize().cy, size.cy);
    EXPECT_EQ(m_view->m_rcWorld.right, world.right);
}

TEST_F(MapPrintViewTest, TheCopyPutsTheBufferOnTheWindow)
{
    Open();
    m_view->BlitBackBuffer();
    const double scale = m_view->GetScale();
    const int x = WorldToDevice(180, m_view->m_rcWorld.left, scale);
    const int y = WorldToDevice(130, m_view->m_rcWorld.top, scale);
    // Reads from the window itself and not from the buffer, so the copy is what is being checked.
    // The second pixel, twelve rows above the point, must be white.
    HDC dc = ::GetDC(m_view->m_hWnd);
    EXPECT_EQ(::GetPixel(dc, x, y), Red);
    EXPECT_EQ(::GetPixel(dc, x, y - 12), White);
    ::ReleaseDC(m_view->m_hWnd, dc);
}

} // namespace
