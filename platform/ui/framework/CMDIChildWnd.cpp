/*
 * Makes and runs one document window inside the MDI client of a main frame. LoadFrame gathers the
 * title, menu and keys and calls Create, which makes the window hidden; ActivateFrame later shows
 * it and asks the MDI frame to make it active. The MDI client answers with WM_MDIACTIVATE, and
 * OnMDIActivate then switches the view, the frame's menu and the main caption. The frame is not
 * stored: GetMDIFrame looks it up from the window's parents at each use, and callers must cope
 * with a null result.
 */
#include "platform/ui/framework/CMDIChildWnd.h"

#include "platform/base/resources.h"
#include "platform/ui/framework/CDocument.h"
#include "platform/ui/framework/CCreateContext.h"
#include "platform/ui/framework/CMDIFrameWnd.h"
#include "platform/ui/framework/CMultiDocTemplate.h"
#include "platform/ui/framework/CView.h"
#include "platform/ui/framework/CWinApp.h"
#include "platform/ui/winapi/cursors.h"
#include "platform/ui/winapi/mdiclient.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/winapi/windowclasses.h"

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_MDIACTIVATE()
    ON_WM_MOUSEACTIVATE()
    ON_WM_SIZE()
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() = default;

BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    cs.style |= WS_CHILD;
    return CFrameWnd::PreCreateWindow(cs);
}

BOOL CMDIChildWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext)
{
    if (!pParentWnd) {
        CWinApp* app = AfxGetApp();
        CWnd* main = app ? app->m_pMainWnd : nullptr;
        if (main && main->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)))
            pParentWnd = static_cast<CMDIFrameWnd*>(main);
    }
    // The window's direct parent is the MDI client, so the frame must have made its client before
    // any child is created. PostNcDestroy is called by hand on these early exits because no window
    // exists whose end would bring it; if an override deletes the object there, the caller must
    // not touch it after FALSE.
    if (!pParentWnd || !::IsWindow(pParentWnd->m_hWndMDIClient)) {
        PostNcDestroy();
        return FALSE;
    }
    m_strTitle = lpszWindowName;

    CREATESTRUCT cs{};
    cs.lpCreateParams = pContext;
    cs.hwndParent = pParentWnd->m_hWndMDIClient;
    cs.x = rect.left;
    cs.y = rect.top;
    // A rectangle from 10 to 410 gives a width of 400. CW_USEDEFAULT is the lowest int, so it is
    // passed on as a marker instead of being subtracted; rect.left decides for both width and
    // height.
    cs.cx = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.right - rect.left;
    cs.cy = rect.left == CW_USEDEFAULT ? CW_USEDEFAULT : rect.bottom - rect.top;
    cs.style = static_cast<LONG>(dwStyle | WS_CHILD);
    cs.lpszName = lpszWindowName;
    cs.lpszClass = lpszClassName;
    cs.dwExStyle = WS_EX_MDICHILD;
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    // Set again because an override of PreCreateWindow may have replaced the extended style.
    cs.dwExStyle |= WS_EX_MDICHILD;

    // A document window waits hidden for its first update and is shown
    // when the framework activates it; a maximised one takes the whole
    // client area already, so its view is sized for that first update.
    bool visible = (cs.style & WS_VISIBLE) != 0;
    // The caller's wish is kept in visible before the bit is cleared, and is used once the window
    // exists.
    cs.style &= ~static_cast<LONG>(WS_VISIBLE);
    RECT area{0, 0, 0, 0};
    ::GetClientRect(pParentWnd->m_hWndMDIClient, &area);
    if (cs.style & WS_MAXIMIZE) {
        cs.x = 0;
        cs.y = 0;
        cs.cx = area.right;
        cs.cy = area.bottom;
    } else if (cs.x == CW_USEDEFAULT || cs.cx == CW_USEDEFAULT) {
        // Three quarters of the client area from its top left corner: a client of 1000 by 800
        // gives 750 by 600. Either marker is enough to get here, as PreCreateWindow may have
        // changed one of them.
        cs.x = 0;
        cs.y = 0;
        cs.cx = area.right * 3 / 4;
        cs.cy = area.bottom * 3 / 4;
    }

    if (!CreateFromStruct(cs))
        return FALSE;
    // Without a context nobody is expected to activate the window later, so it is shown now. In
    // LoadFrame this comes before WM_INITIALUPDATE is sent.
    if (visible && !pContext)
        ActivateFrame();
    return TRUE;
}

BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    CString title;
    if (const char* text = FindStringResource(nIDResource)) {
        title = text;
        // Only the first line of the resource string is the title: "Map\nMap file" gives "Map". A
        // missing string leaves the title empty.
        int newline = title.Find('\n');
        if (newline >= 0)
            title = title.Left(newline);
    }
    // The menu and keys of the document template; the template owns them.
    if (pContext && pContext->m_pNewDocTemplate &&
        pContext->m_pNewDocTemplate->IsKindOf(RUNTIME_CLASS(CMultiDocTemplate))) {
        // Copied before Create, so the handles are in place by the time OnMDIActivate passes the
        // menu to the frame.
        auto* docTemplate = static_cast<CMultiDocTemplate*>(pContext->m_pNewDocTemplate);
        m_hMenuShared = docTemplate->m_hMenuShared;
        m_hAccelTable = docTemplate->m_hAccelTable;
        m_bSharedAccelTable = TRUE;
    }
    // A parent of another kind is passed on as null, which makes Create fall back to the
    // application's main window.
    CMDIFrameWnd* parent = pParentWnd && pParentWnd->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd))
                               ? static_cast<CMDIFrameWnd*>(pParentWnd)
                               : nullptr;
    if (!Create(nullptr, title, dwDefaultStyle, rectDefault, parent, pContext))
        return FALSE;
    SetIconFromResource(nIDResource);
    // With a context, the first update is left to whoever supplied it.
    if (!pContext)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg)
{
    // The keys are the MDI frame's to translate (with this child's table).
    return CWnd::PreTranslateMessage(pMsg);
}

// Climbs two levels, from this window to the MDI client and from there to the frame. The result is
// null when either is absent or the upper one is not a CMDIFrameWnd.
CMDIFrameWnd* CMDIChildWnd::GetMDIFrame() const
{
    CWnd* client = GetParent();
    CWnd* frame = client ? client->GetParent() : nullptr;
    return frame && frame->IsKindOf(RUNTIME_CLASS(CMDIFrameWnd)) ? static_cast<CMDIFrameWnd*>(frame) : nullptr;
}

BOOL CMDIChildWnd::DestroyWindow()
{
    if (!::IsWindow(m_hWnd))
        return FALSE;
    // The MDI client makes the next document window active before this
    // one goes, and destroys it.
    CMDIFrameWnd* frame = GetMDIFrame();
    // A window that does not sit directly in the frame's MDI client is unknown to that client, so
    // it is destroyed the ordinary way.
    if (!frame || ::GetParent(m_hWnd) != frame->m_hWndMDIClient)
        return CFrameWnd::DestroyWindow();
    ::SendMessage(frame->m_hWndMDIClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
    // WM_MDIDESTROY reports no outcome, so TRUE means only that the request was sent. No member is
    // used after it, since the object may have gone with its window.
    return TRUE;
}

void CMDIChildWnd::MDIDestroy()
{
    DestroyWindow();
}

void CMDIChildWnd::MDIActivate()
{
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->MDIActivate(this);
}

void CMDIChildWnd::MDIMaximize()
{
    ShowWindow(SW_SHOWMAXIMIZED);
}

void CMDIChildWnd::MDIRestore()
{
    ShowWindow(SW_RESTORE);
}

void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    CMDIFrameWnd* frame = GetMDIFrame();
    // With -1 the state is chosen here: maximised if the active child is maximised or this window
    // has that style, else minimised if its style says so. Otherwise -1 goes on to the base class.
    if (nCmdShow == -1) {
        BOOL maximized = FALSE;
        if (frame)
            frame->MDIGetActive(&maximized);
        DWORD style = GetStyle();
        if (maximized || (style & WS_MAXIMIZE))
            nCmdShow = SW_SHOWMAXIMIZED;
        else if (style & WS_MINIMIZE)
            nCmdShow = SW_SHOWMINIMIZED;
    }
    CFrameWnd::ActivateFrame(nCmdShow);
    // Showing the window runs message handlers, which may have destroyed it.
    if (::IsWindow(m_hWnd))
        MDIActivate();
}

// The order matters: the view losing activation is told first, then the frame changes menu and
// caption, and the view gaining activation comes last. When one child replaces another, the
// outgoing one leaves the menu alone, because the incoming one sets its own.
void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd*)
{
    CView* view = GetActiveView();
    if (!bActivate && view)
        view->OnActivateView(FALSE, view, view);
    if (CMDIFrameWnd* frame = GetMDIFrame()) {
        // The menu of the child that is active now, or the frame's own
        // when the last child has gone.
        if (bActivate)
            frame->OnUpdateFrameMenu(m_hMenuShared);
        else if (!pActivateWnd)
            frame->OnUpdateFrameMenu(nullptr);
        frame->OnUpdateFrameTitle(TRUE);
    }
    if (bActivate && view && ::IsWindow(m_hWnd))
        view->OnActivateView(TRUE, view, view);
}

int CMDIChildWnd::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    int result = CFrameWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    // The base class is asked first, and an answer that refuses activation is respected.
    if (result != MA_NOACTIVATE && result != MA_NOACTIVATEANDEAT)
        MDIActivate();
    return result;
}

void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    // The main caption is refreshed even when this window's own style keeps its caption fixed.
    if (CMDIFrameWnd* frame = GetMDIFrame())
        frame->OnUpdateFrameTitle(bAddToTitle);
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* doc = GetActiveDocument();
    if (!bAddToTitle || !doc)
        return;
    CString title = doc->GetTitle();
    // The second window of a document titled "Map" is captioned "Map:2"; zero or less adds no
    // number.
    if (m_nWindow > 0) {
        CString number;
        number.Format(":%d", m_nWindow);
        title += number;
    }
    CString current;
    GetWindowText(current);
    // Setting an unchanged caption would only cause needless repainting.
    if (current != title)
        SetWindowText(title);
}

void CMDIChildWnd::OnSize(UINT nType, int cx, int cy)
{
    // Only the active child refreshes the main caption, so tiling several windows does not make
    // the inactive ones do it too.
    CFrameWnd::OnSize(nType, cx, cy);
    // Maximised or not, the main caption names the active document its own way.
    if (CMDIFrameWnd* frame = GetMDIFrame(); frame && frame->MDIGetActive() == this)
        frame->OnUpdateFrameTitle(TRUE);
}
