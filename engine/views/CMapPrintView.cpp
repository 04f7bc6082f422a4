#include "engine/views/CMapPrintView.h"

#include "platform/gdi/framework/CBitmap.h"
#include "platform/gdi/framework/CClientDC.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/ui/framework/CWaitCursor.h"

IMPLEMENT_DYNCREATE(CMapPrintView, CLayerView)

BEGIN_MESSAGE_MAP(CMapPrintView, CLayerView)
    ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// A resize that arrives while one runs (a scroll bar shown or hidden) is
// ignored; shared by all views.
bool s_sizing = false;

} // namespace

CMapPrintView::CMapPrintView() = default;

CMapPrintView::~CMapPrintView()
{
    delete m_pBackBuffer;
    delete m_pMemDC;
}

void CMapPrintView::OnInitialUpdate()
{
    {
        CClientDC dc(this);
        m_pMemDC = new CDC;
        m_pMemDC->CreateCompatibleDC(&dc);
        m_pMemDC->SetBkMode(TRANSPARENT);
    }
    CLayerView::OnInitialUpdate();
    m_lineDev = CSize(8, 8);
    m_pageDev = CSize(800, 600);
}

void CMapPrintView::OnDraw(CDC* pDC) { CLayerView::OnDraw(pDC); }

void CMapPrintView::Refresh()
{
    MarkVisibleObjects(nullptr);
    RedrawBackBuffer();
    Invalidate(FALSE);
}

void CMapPrintView::CreateBackBuffer()
{
    delete m_pBackBuffer;
    m_pBackBuffer = new CBitmap;
    CClientDC dc(this);
    m_pBackBuffer->CreateCompatibleBitmap(&dc, static_cast<int>(m_rcClient.Width()),
                                          static_cast<int>(m_rcClient.Height()));
}

void CMapPrintView::RedrawBackBuffer()
{
    if (!m_pMemDC || !m_pBackBuffer || !m_pBackBuffer->m_hObject)
        return;
    CWaitCursor wait;
    CBitmap* old = m_pMemDC->SelectObject(m_pBackBuffer);
    m_pMemDC->PatBlt(static_cast<int>(m_rcClient.left), static_cast<int>(m_rcClient.top),
                     static_cast<int>(m_rcClient.Width()), static_cast<int>(m_rcClient.Height()), WHITENESS);
    DrawLayer(m_pMemDC, GetDocument());
    m_pMemDC->SelectObject(old);
}

void CMapPrintView::BlitBackBuffer()
{
    if (!m_pMemDC || !m_pBackBuffer || !m_pBackBuffer->m_hObject)
        return;
    CBitmap* old = m_pMemDC->SelectObject(m_pBackBuffer);
    CClientDC dc(this);
    const int left = static_cast<int>(m_rcClient.left);
    const int top = static_cast<int>(m_rcClient.top);
    dc.BitBlt(left, top, static_cast<int>(m_rcClient.Width()), static_cast<int>(m_rcClient.Height()), m_pMemDC, left,
              top, SRCCOPY);
    m_pMemDC->SelectObject(old);
}

void CMapPrintView::OnSize(UINT nType, int cx, int cy)
{
    if (s_sizing)
        return;
    s_sizing = true;
    CScrollView::OnSize(nType, cx, cy);
    if (nType != SIZE_MINIMIZED) {
        CWaitCursor wait;
        // The bars are sized against the client area they will leave, decided
        // against the area without them (bars shown now must not keep
        // themselves). Showing or hiding one changes that area again, and the
        // WM_SIZE saying so is ignored while this one runs: the bars are sized
        // once more against what they leave, until it holds still.
        CSize size = SettledClientSize(cx, cy);
        for (int pass = 0; pass < 3; ++pass) {
            FollowClientSize(size.cx, size.cy);
            CRect client;
            GetClientRect(&client);
            if (client.Size() == size)
                break;
            size = client.Size();
        }
        SyncScrollPositions();
        MarkVisibleObjects(nullptr);
        CreateBackBuffer();
        Refresh();
    }
    s_sizing = false;
}
