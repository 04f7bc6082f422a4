#pragma once

// The framework's view: the child window of a frame that shows a document.
// It joins its document when it is created (from the frame's creation
// context), leaves it when it is destroyed, gets OnInitialUpdate once the
// frame is complete, OnUpdate when the document changes, OnActivateView when
// its frame makes it (in)active, and paints through OnDraw. Commands reach
// the view first and go on to its document.
//
// Kept: the document link and UpdateAllViews' OnUpdate, WM_INITIALUPDATE,
// activation by a mouse click in the view (WM_MOUSEACTIVATE) and through the
// frame, painting through OnPrepareDC and OnDraw, the printing overridables
// as hooks for the print engine, deleting itself after destruction. A
// WS_BORDER style becomes the sunken client edge of the platform's views.
// Left out: splitter panes, OLE, drag scrolling.

#include "platform/ui/framework/CWnd.h"

class CDC;
class CDocument;
class CPrintInfo;

class CView : public CWnd {
    DECLARE_DYNAMIC(CView)
public:
    ~CView() override;

    CDocument* GetDocument() const { return m_pDocument; }

    virtual void OnDraw(CDC* pDC) = 0;
    virtual void OnInitialUpdate();
    // The document changed (UpdateAllViews); the whole view is invalidated here.
    virtual void OnUpdate(CView* pSender, LPARAM lHint, CObject* pHint);
    virtual void OnActivateView(BOOL bActivate, CView* pActivateView, CView* pDeactiveView);
    virtual void OnActivateFrame(UINT nState, CFrameWnd* pFrameWnd);
    virtual void OnPrepareDC(CDC* pDC, CPrintInfo* pInfo = nullptr);
    virtual BOOL OnPreparePrinting(CPrintInfo* pInfo);
    virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
    virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
    virtual BOOL IsSelected(const CObject* pDocItem) const;

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;

    CDocument* m_pDocument = nullptr;

protected:
    CView();
    void PostNcDestroy() override;

    int OnCreate(LPCREATESTRUCT lpCreateStruct);
    void OnDestroy();
    void OnPaint();
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    void OnInitialUpdateMessage();

    DECLARE_MESSAGE_MAP()
};
