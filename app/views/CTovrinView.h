#pragma once

// The view of every map window. Over the map-list views it adds:
//
// - the first update: the map fitted, the scale multiplied by 8 and the map
//   centred in the window; nothing is drawn before that update has ended;
// - the quick-view link: the view's overview bitmap of the whole map (drawn
//   once, at the first update), the frame that marks the part of the map
//   the window shows, kept in step with every zoom, scroll, pan and resize,
//   and the window moved when the frame is moved in the quick-view bar;
// - the route method taken from the main frame's "Select Method" button
//   whenever the window is activated;
// - the style defaults of new objects: a point added to a layer takes the
//   layer's first point-style override, a typed text the look of the
//   layer's first text (unrotated).
//
// The main frame and the quick-view bar are reached through MapViewHost
// and QuickViewPanel; without them (no main frame yet) the view works
// without an overview.

#include "app/views/CTopoMapListView.h"
#include "app/quickview/QuickViewTarget.h"

#include "platform/base/CRect.h"
#include "platform/gdi/framework/CBitmap.h"
#include "platform/ui/framework/TFXDataTip.h"

class CDC;
class CPrintInfo;
class CScrollBar;

// The titles of the route methods, as the main frame's method button shows them.
inline constexpr UINT IDS_METHOD_SHORTEST_PATH = 32903;
inline constexpr UINT IDS_METHOD_NEAREST_N_TO_ONE = 32904;
inline constexpr UINT IDS_METHOD_NEAREST_ONE_TO_N = 32905;
inline constexpr UINT IDS_METHOD_RELATION = 32906;

// The method titles into the program's string table (titles the program has
// registered itself are kept).
void RegisterMapViewResources();

class CTovrinView : public CTopoMapListView, public QuickViewTarget {
    DECLARE_DYNCREATE(CTovrinView)
public:
    ~CTovrinView() override;

    // ---- overrides ----------------------------------------------------------------

    // Adds a border to the window style.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Nothing until the first update has ended.
    void OnDraw(CDC* pDC) override;
    void OnInitialUpdate() override;
    void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView) override;
    // Printing goes through the print engine; the framework's notifications
    // do nothing.
    void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo) override;
    void RedrawBackBuffer() override;
    // The quick-view bar's target updates its frame after the route view's
    // zoom.
    void UpdateQuickViewFrame() override;

    // ---- the route method and the style defaults -------------------------------------

    // The route method from the text of the main frame's method button: 4,
    // 6, 5 or 3 for the four method titles, 0 for any other text.
    void SyncToolModeFromMethodButton();
    // The current layer's first point-style override becomes the own style
    // of the point being added.
    void CopyLayerDefaultSymbol();
    // The current layer's first text gives the look of the text being typed,
    // unrotated. On a layer without texts the text is typed in a "VNI-" face,
    // as the map's other texts are.
    void CopyLayerDefaultTextStyle();

    // ---- the quick view ---------------------------------------------------------------

    // The overview bitmap, as large as the map at the overview scale that
    // fits it into the bar's overview area; nothing without a bar.
    void CreateQuickViewBitmap();
    // Draws the whole map into the overview bitmap.
    void RenderQuickViewBitmap();
    // The part of the map the window shows, in overview pixels, stored and
    // sent to the quick-view bar.
    void UpdateQuickViewRect();
    // Moves the window to a rectangle of the overview (overview pixels).
    void ScrollToQuickViewRect(int left, int top, int right, int bottom) override;
    CBitmap* GetQuickViewBitmap() override { return m_quickViewBitmap.GetSafeHandle() ? &m_quickViewBitmap : nullptr; }
    CSize GetQuickViewBitmapSize() const override { return m_sizeQuickView; }
    CRect GetQuickViewRect() const override { return m_rcQuickView; }
    double GetQuickViewScale() const { return m_dQuickViewScale; }

    BOOL m_bDrawingEnabled = FALSE;
    TFXDataTip m_dataTip;

protected:
    CTovrinView();

    void OnSize(UINT nType, int cx, int cy);
    void OnLButtonDown(UINT nFlags, CPoint point);
    void OnLButtonUp(UINT nFlags, CPoint point);
    void OnRButtonDown(UINT nFlags, CPoint point);
    void OnRButtonUp(UINT nFlags, CPoint point);
    void OnMouseMove(UINT nFlags, CPoint point);
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
    LRESULT OnUnicodeChar(WPARAM wParam, LPARAM lParam);
    void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
    void OnFitInWindow();
    BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
    void OnZoomIn();
    void OnZoomOut();

    // The tool mode is in the add-object group (add point to add text).
    BOOL IsAddingObject() const;
    BOOL IsAddingText() const;

    // The overview.
    CBitmap m_quickViewBitmap;
    CSize m_sizeQuickView{0, 0};
    CRect m_rcQuickView{0, 0, 0, 0}; // the window's part of the map, overview pixels
    double m_dQuickViewScale = 0.0;  // overview pixels per map unit; 0 until the bitmap exists

    // Back-buffer redraws so far, so that the first update knows whether
    // its last change of the window has been drawn.
    int m_nBackBufferDraws = 0;

    DECLARE_MESSAGE_MAP()
};
