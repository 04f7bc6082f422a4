#pragma once

// The framework's MDI child frame: a document window inside the MDI frame's
// MDI client (mdiclient.h), with its view. Becoming active or
// inactive (WM_MDIACTIVATE) makes its active view active or inactive
// (OnActivateView); its caption is the document's title, numbered when the
// document has more than one window.
//
// A child frame is made hidden and shown when the framework activates it
// after its views' first update (InitialUpdateFrame); with WS_MAXIMIZE it
// has the MDI client's whole area from the start, so its view has its final
// size at that first update.
//
// Its document template's menu and keys (m_hMenuShared, m_hAccelTable)
// stand in the MDI frame while it is the active child.
//
// Kept: Create and LoadFrame under the application's main MDI frame,
// ActivateFrame (maximised when asked or when the active child is),
// MDIActivate, MDIMaximize, MDIRestore, MDIDestroy, GetMDIFrame, activation
// by a click, closing through the document.

#include "platform/ui/framework/CFrameWnd.h"

class CMDIFrameWnd;

class CMDIChildWnd : public CFrameWnd {
    DECLARE_DYNCREATE(CMDIChildWnd)
public:
    CMDIChildWnd();

    virtual BOOL Create(LPCSTR lpszClassName, LPCSTR lpszWindowName,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                        CMDIFrameWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    BOOL DestroyWindow() override;
    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    BOOL PreTranslateMessage(MSG* pMsg) override;

    CMDIFrameWnd* GetMDIFrame() const;
    void MDIActivate();
    void MDIMaximize();
    void MDIRestore();
    void MDIDestroy();

    // The document template's menu, shown while this child is active (not owned).
    HMENU m_hMenuShared = nullptr;

protected:
    void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);
    int OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message);
    void OnSize(UINT nType, int cx, int cy);

    friend class CMDIFrameWnd;

    DECLARE_MESSAGE_MAP()
};
