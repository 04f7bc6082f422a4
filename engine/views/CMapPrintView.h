#pragma once

// The map view with an off-screen copy of the drawn map, so that painting,
// drag feedback and live panning never draw the layers again. The layers
// are drawn into the back buffer only when the view is refreshed after a
// change, a zoom, a scroll or a resize; a paint only copies the buffer to
// the window (the edit view's OnDraw does the copy and draws its overlays
// over it; this level's OnDraw draws nothing).
//
// The back buffer is a bitmap compatible with the window, as large as the
// client area, white where no layer covers it. It is selected into the
// memory DC only while a draw or a copy runs. Both exist from the first
// resize and the initial update on, and go with the view.

#include "engine/views/CLayerView.h"

class CBitmap;
class CDC;

class CMapPrintView : public CLayerView {
    DECLARE_DYNCREATE(CMapPrintView)
public:
    ~CMapPrintView() override;

    // Copies the back buffer over the client area of the window.
    virtual void BlitBackBuffer();
    // A new back buffer of the client size (the old one goes).
    virtual void CreateBackBuffer();
    // The map drawn into the back buffer over white; nothing before the
    // initial update has made the memory DC.
    virtual void RedrawBackBuffer();

    // MarkVisibleObjects with NULL, RedrawBackBuffer, then the window
    // invalidated without erasing (the paint covers it all).
    void Refresh() override;
    // The memory DC, the scroll map view's initial update, then line steps
    // of 8 and page steps of 800 x 600 pixels.
    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;

    CBitmap* m_pBackBuffer = nullptr;
    CDC* m_pMemDC = nullptr;

protected:
    CMapPrintView();

    // The world window follows the new size, the bars are sized, the client
    // rectangle is read again (the bars may have changed it) and the back
    // buffer made anew and drawn. A minimised window changes nothing.
    void OnSize(UINT nType, int cx, int cy);

    DECLARE_MESSAGE_MAP()
};
