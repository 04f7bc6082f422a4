#pragma once

// The root of the map views: the one mapping between map coordinates and
// window pixels that every drawing and mouse operation uses, a scale in
// pixels per map unit and a world window (the part of the map the window
// shows), with the window's scroll bars kept in step with the world window
// over the document's extent, and the view commands Fit in Window, Zoom In
// and Zoom out.
//
//     device x = (x - world left) x scale, device y = (y - world top) x scale
//     map x = device x / scale + world left, map y likewise
//
// There is no axis flip: larger map y lies lower in the window. Every
// operation that changes the scale or the window size keeps
//     world right = world left + client width / scale
//     world bottom = world top + client height / scale.
//
// It draws nothing itself (layers come with CLayerView, the back buffer with
// CMapPrintView). Its document is a CScrollMapDoc, of which it reads only the
// extent.
//
// The scroll bars run from 0 to the document's size in pixels with the
// client size as page. Line, page and thumb scrolling move only the bars;
// the map follows when the scrolling ends (SB_ENDSCROLL), so dragging the
// thumb moves the thumb alone until the button is released. The keyboard and
// the wheel scroll as the framework's scroll view does; Ctrl with the wheel
// zooms instead, by 2 a notch, keeping the map point under the pointer
// where it is (zooming out, an axis on which the whole map fits starts at
// the extent minimum, as Zoom out does).

#include "engine/geometry/CDoubleRect.h"

#include "platform/ui/framework/CScrollView.h"

class CDC;
class CLayerDoc;
class CScrollMapDoc;

// The view commands.
inline constexpr UINT ID_VIEW_FIT_IN_WINDOW = 149;
inline constexpr UINT ID_VIEW_ZOOM_IN = 150;
inline constexpr UINT ID_VIEW_ZOOM_OUT = 151;

class CScrollMapView : public CScrollView {
    DECLARE_DYNCREATE(CScrollMapView)
public:
    ~CScrollMapView() override;

    CScrollMapDoc* GetDocument() const;

    virtual double GetScale();
    // Stores the scale; nothing else.
    virtual void SetScale(double scale);
    // Draws one layer document; nothing here.
    virtual void DrawLayer(CDC* pDC, CLayerDoc* pDoc);
    // Sizes and shows or hides both scroll bars for the current scale.
    virtual void UpdateScrollBars();
    // Both scroll-bar positions from the world window.
    virtual void SyncScrollPositions();
    // Reads the client rectangle, fits the whole extent into it and puts the
    // world window at the extent minimum.
    virtual void ComputeFitScale();
    // Marks the objects inside the world window (NULL: the view's own
    // document); nothing here.
    virtual void MarkVisibleObjects(CLayerDoc* pDoc);
    // MarkVisibleObjects with NULL, then the whole window invalidated with
    // erasing.
    virtual void Refresh();

    void OnInitialUpdate() override;
    void OnDraw(CDC* pDC) override;
    // Moves the bars' positions only; the window's pixels never scroll.
    BOOL OnScrollBy(CSize sizeScroll, BOOL bDoScroll = TRUE) override;

    double m_dScale = 1.0;    // pixels per map unit
    CDoubleRect m_rcWorld{0.0, 0.0, 0.0, 0.0};  // the map rectangle shown
    CDoubleRect m_rcClient{0.0, 0.0, 0.0, 0.0}; // the client area in pixels

protected:
    CScrollMapView();

    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnSize(UINT nType, int cx, int cy);
    void OnFitInWindow();
    void OnZoomIn();
    void OnZoomOut();
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

    // Scale x factor, the map point at the client point staying there (the
    // zoom commands' point is the client area's centre).
    void ZoomAboutPoint(double clientX, double clientY, double factor);
    // After zooming out: each axis on which the whole extent fits starts at
    // the extent minimum.
    void PinFittingAxes();

    // Fit with the stored client rectangle: the scale that shows the whole
    // extent, and the world window at the extent minimum.
    void FitToClient();
    // The world window right and bottom by the invariant.
    void ApplyClientSize();
    // The world window and the client rectangle follow a client area of
    // cx x cy pixels, and the bars are sized against it.
    void FollowClientSize(int cx, int cy);
    // The client area that a resize to cx x cy pixels (with the bars shown
    // now) leaves once the bars are settled: the bars are decided against
    // the area without them, as the framework's scroll views do, so a map
    // that fits exactly shows none.
    CSize SettledClientSize(int cx, int cy);
    // The map after a finished scroll on one bar (SB_HORZ or SB_VERT).
    void FollowScrollBar(int nBar);

    int m_nZoomWheelRest = 0; // Ctrl+wheel movement short of a whole notch

    DECLARE_MESSAGE_MAP()
};
