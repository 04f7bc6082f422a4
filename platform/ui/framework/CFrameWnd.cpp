/*
 * Runs a frame window from its creation until it deletes itself. LoadFrame loads the menu and
 * keys, then Create leads through OnCreate to the view and the first layout; InitialUpdateFrame
 * picks the active view, shows the frame and sets the title. The active view is the shared centre:
 * commands, focus, caption and closing start from it. The second half moves control bars between
 * dock bars and floating frames; a bar remembers its last docked place, and this is saved and
 * restored with the rest of its placement.
 */
#include "platform/ui/framework/CFrameWnd.h"

#include "platform/base/resources.h"
#include "platform/ui/framework/CCreateContext.h"
#include "platform/base/AppProfile.h"
#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/framework/CDockBar.h"
#include "platform/ui/framework/CDocument.h"
#include "platform/ui/framework/CMiniDockFrameWnd.h"
#include "platform/ui/framework/CMenu.h"
#include "platform/ui/winapi/accelerators.h"
#include "platform/ui/winapi/cursors.h"
#include "platform/ui/framework/CView.h"
#include "platform/ui/framework/CWinApp.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/winapi/windowclasses.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
    ON_MESSAGE(WM_SETMESSAGESTRING, OnSetMessageString)
    ON_WM_INITMENUPOPUP()
    ON_WM_MENUSELECT()
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, OnUpdateControlBarMenu)
END_MESSAGE_MAP()

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

CFrameWnd::CFrameWnd() = default;

CFrameWnd::~CFrameWnd() = default;

BOOL CFrameWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                       CWnd* pParentWnd, LPCSTR, DWORD dwExStyle, CCreateContext* pContext)
{
    // Kept as the fixed part of the caption; UpdateFrameTitleForDocument joins the document's name
    // to it later.
    m_strTitle = lpszWindowName;
    int x = CW_USEDEFAULT;
    int y = CW_USEDEFAULT;
    int cx = CW_USEDEFAULT;
    int cy = CW_USEDEFAULT;
    // The default rectangle's corners are not coordinates: its size is not
    // worked out from them.
    if (rect.left != CW_USEDEFAULT) {
        // The rectangle holds corners while CreateEx takes a size: (10, 20, 110, 220) becomes x
        // 10, y 20, width 100, height 200.
        x = rect.left;
        y = rect.top;
        cx = rect.right - rect.left;
        cy = rect.bottom - rect.top;
    }
    HWND parent = HwndOf(pParentWnd);
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, x, y, cx, cy, parent, nullptr, pContext);
}

void CFrameWnd::SetIconFromResource(UINT nIDResource)
{
    if (HICON icon = ::LoadIcon(AfxGetResourceHandle(), MAKEINTRESOURCE(nIDResource))) {
        SendMessage(WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
        SendMessage(WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
    }
}

BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    // The frame's string resource begins with its title.
    CString title;
    // Only the text before the first newline is the title: "Tovrin\nHue" gives "Tovrin". Without a
    // string the title stays empty.
    if (const char* text = FindStringResource(nIDResource)) {
        title = text;
        int newline = title.Find('\n');
        if (newline >= 0)
            title = title.Left(newline);
    }
    // The frame's menu and keys stand under its resource id too; a child
    // window has no menu bar of its own.
    if (!(dwDefaultStyle & WS_CHILD)) {
        m_hMenuDefault = ::LoadMenu(AfxGetInstanceHandle(), MAKEINTRESOURCE(nIDResource));
        LoadAccelTable(MAKEINTRESOURCE(nIDResource));
    }
    // A failed creation can end in PostNcDestroy, which deletes the frame, so no member may be
    // used after this return.
    if (!Create(nullptr, title, dwDefaultStyle, rectDefault, pParentWnd, nullptr, 0, pContext))
        return FALSE;
    SetIconFromResource(nIDResource);
    if (m_hMenuDefault && ::IsWindow(m_hWnd) && !::GetMenu(m_hWnd))
        OnUpdateFrameMenu(nullptr);
    // With a context, the initial update is left to InitialUpdateFrame, which the creator calls
    // once the document is ready; sending it here as well would update the views too early.
    if (!pContext)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

BOOL CFrameWnd::LoadAccelTable(LPCSTR lpszResourceName)
{
    // A second table is refused, so the handle of the first one is not overwritten and lost.
    if (m_hAccelTable)
        return FALSE;
    m_hAccelTable = ::LoadAccelerators(AfxGetInstanceHandle(), lpszResourceName);
    return m_hAccelTable != nullptr;
}

void CFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    HMENU menu = hMenuAlt ? hMenuAlt : m_hMenuDefault;
    if (::GetMenu(m_hWnd) != menu)
        ::SetMenu(m_hWnd, menu);
}

BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass)
        cs.lpszClass = AFX_WNDFRAMEORVIEW_CLASS;
    // The platform's captions name the document first: "Hue.QLM - Tovrin".
    if (cs.style & FWS_ADDTOTITLE)
        cs.style |= FWS_PREFIXTITLE;
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    return OnCreateHelper(lpCreateStruct, static_cast<CCreateContext*>(lpCreateStruct->lpCreateParams));
}

int CFrameWnd::OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    // The client comes before the layout, which needs the pane to exist so that it can be placed.
    // The -1 makes the window's creation fail.
    if (!OnCreateClient(lpcs, pContext))
        return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    // A frame without a view class is valid and goes on with no pane.
    if (pContext && pContext->m_pNewViewClass)
        return CreateView(pContext, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    if (!pContext || !pContext->m_pNewViewClass)
        return nullptr;
    CObject* object = pContext->m_pNewViewClass->CreateObject();
    if (!object)
        return nullptr;
    // The runtime class may make any CObject, so its kind is checked before the cast below; one
    // that is no window is deleted here because nothing else owns it.
    if (!object->IsKindOf(RUNTIME_CLASS(CWnd))) {
        delete object;
        return nullptr;
    }
    auto* view = static_cast<CWnd*>(object);
    // The view deletes itself (PostNcDestroy) when its creation fails.
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, nID, pContext))
        return nullptr;
    return view;
}

void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* old = m_pViewActive;
    if (pViewNew == old)
        return;
    // While the old view hears that it is losing its place, the frame has no active view, so
    // commands sent meanwhile do not reach it. The new view is set before its own notice, so
    // GetActiveView already answers with it.
    m_pViewActive = nullptr;
    if (bNotify && old)
        old->OnActivateView(FALSE, pViewNew, old);
    m_pViewActive = pViewNew;
    if (bNotify && pViewNew)
        pViewNew->OnActivateView(TRUE, pViewNew, old);
}

CDocument* CFrameWnd::GetActiveDocument()
{
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

CFrameWnd* CFrameWnd::GetActiveFrame()
{
    return this;
}

void CFrameWnd::ActivateFrame(int nCmdShow)
{
    // -1 means choose by the present state: a hidden frame is shown, a minimised one is restored,
    // and one already open keeps -1 and is neither shown again nor raised.
    if (nCmdShow == -1) {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    if (nCmdShow != -1) {
        ShowWindow(nCmdShow);
        BringWindowToTop();
    }
    if (!(GetStyle() & WS_CHILD))
        SetActiveWindow();
}

void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    CView* view = nullptr;
    // The local view stays null when the frame already has an active view, so the activation
    // notices further down go only to a view picked here.
    if (!GetActiveView()) {
        CWnd* pane = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (pane && pane->IsKindOf(RUNTIME_CLASS(CView))) {
            view = static_cast<CView*>(pane);
            // No notice yet: the view has not had its initial update. It is told at the end, once
            // the frame is on the screen.
            SetActiveView(view, FALSE);
        }
    }

    if (bMakeVisible) {
        // The handle is copied because a handler may destroy the window, and PostNcDestroy then
        // deletes this object; after that m_hWnd could not be read.
        HWND self = m_hWnd;
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        if (!::IsWindow(self))
            return;
        if (view)
            view->OnActivateFrame(WA_INACTIVE, this);

        int nCmdShow = -1;
        CWinApp* app = AfxGetApp();
        if (app && app->m_pMainWnd == this) {
            // The show command the application was started with is used up by the main frame's
            // first showing. Setting it to -1 lets later calls choose by state again.
            nCmdShow = app->m_nCmdShow;
            app->m_nCmdShow = -1;
        }
        ActivateFrame(nCmdShow);
        if (!::IsWindow(self))
            return;
        if (view)
            view->OnActivateView(TRUE, view, view);
    }

    if (pDoc)
        pDoc->UpdateFrameCounts();
    // Last, because the title is taken from the active view's document and the active view is
    // settled only above.
    OnUpdateFrameTitle(TRUE);
}

void CFrameWnd::RecalcLayout(BOOL)
{
    // Moving the children can bring a size message or another layout request back here; the flag
    // turns such a nested call into nothing.
    if (m_bInRecalcLayout)
        return;
    m_bInRecalcLayout = TRUE;
    // The range 0 to 0xFFFF takes in the ids of all the children; the bars take their edges and
    // the first pane gets the space that is left.
    RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposDefault);
    m_bInRecalcLayout = FALSE;
}

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if (!(GetStyle() & FWS_ADDTOTITLE))
        return;
    CDocument* doc = GetActiveDocument();
    UpdateFrameTitleForDocument(bAddToTitle && doc ? doc->GetTitle().GetString() : nullptr);
}

void CFrameWnd::UpdateFrameTitleForDocument(LPCSTR lpszDocName)
{
    CString title;
    // With the title "Tovrin", the document "Hue.QLM" and m_nWindow 2, the prefix style gives
    // "Hue.QLM:2 - Tovrin" and the other order "Tovrin - Hue.QLM:2". A number of 0 or -1 adds
    // nothing, and an empty name leaves the title alone.
    if (lpszDocName && *lpszDocName) {
        CString doc = lpszDocName;
        if (m_nWindow > 0) {
            CString number;
            number.Format(":%d", m_nWindow);
            doc += number;
        }
        if (GetStyle() & FWS_PREFIXTITLE)
            title = doc + " - " + m_strTitle;
        else
            title = m_strTitle.IsEmpty() ? doc : m_strTitle + " - " + doc;
    } else {
        title = m_strTitle;
    }
    CString current;
    GetWindowText(current);
    // The idle update can come here often; an unchanged caption is not set again, which would
    // redraw it.
    if (current != title)
        SetWindowText(title);
}

CWnd* CFrameWnd::GetMessageBar()
{
    return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE);
}

void CFrameWnd::SetMessageText(LPCSTR lpszText)
{
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText));
}

LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    // A text in lParam wins over a command id in wParam. With both zero the text stays empty and
    // the bar is cleared.
    CWnd* bar = GetMessageBar();
    if (!bar)
        return 0;
    CString text;
    if (lParam)
        text = reinterpret_cast<LPCSTR>(lParam);
    else if (wParam)
        GetMessageString(static_cast<UINT>(wParam), text);
    bar->SetWindowText(text);
    return 0;
}

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const
{
    rMessage.Empty();
    if (const char* s = FindStringResource(nID)) {
        rMessage = s;
        const int newline = rMessage.Find('\n');
        if (newline >= 0)
            rMessage = rMessage.Left(newline);
    }
}

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CView* view = GetActiveView())
        if (view->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
            return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // TranslateAccelerator sends the command to this frame itself, so TRUE has to stop the key
    // from being dispatched as well. Other keys fall through to the base class.
    if (pMsg->message >= WM_KEYDOWN && pMsg->message <= WM_SYSCHAR && m_hAccelTable &&
        ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg))
        return TRUE;
    return CWnd::PreTranslateMessage(pMsg);
}

void CFrameWnd::OnDestroy()
{
    // Cleared first, since the views are destroyed after this message and focus or commands must
    // not be passed to them any more.
    m_pViewActive = nullptr;
    // The frame's own menu and keys go with it; a shared menu shown in its
    // bar belongs to the document template.
    if (::GetMenu(m_hWnd))
        ::SetMenu(m_hWnd, nullptr);
    // The menu had to be taken off the window above, because Windows destroys a menu still
    // attached to a window: a shared one would be lost to its other users, and this one would be
    // destroyed twice.
    if (m_hMenuDefault) {
        ::DestroyMenu(m_hMenuDefault);
        m_hMenuDefault = nullptr;
    }
    if (m_hAccelTable && !m_bSharedAccelTable)
        ::DestroyAcceleratorTable(m_hAccelTable);
    m_hAccelTable = nullptr;
    CWnd::OnDestroy();
}

void CFrameWnd::OnInitMenuPopup(CMenu* pPopupMenu, UINT, BOOL bSysMenu)
{
    if (bSysMenu || !pPopupMenu)
        return;
    CCmdUI state;
    state.m_pMenu = pPopupMenu;
    state.m_nIndexMax = pPopupMenu->GetMenuItemCount();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        state.m_nID = pPopupMenu->GetMenuItemID(static_cast<int>(state.m_nIndex));
        if (state.m_nID == 0)
            continue; // a separator
        if (state.m_nID == static_cast<UINT>(-1)) {
            // A popup is enabled or not by the command of its first item;
            // popups are never disabled for want of a handler.
            state.m_pSubMenu = pPopupMenu->GetSubMenu(static_cast<int>(state.m_nIndex));
            if (!state.m_pSubMenu)
                continue;
            state.m_nID = state.m_pSubMenu->GetMenuItemID(0);
            if (state.m_nID == 0 || state.m_nID == static_cast<UINT>(-1))
                continue;
            state.DoUpdate(this, FALSE);
        } else {
            state.m_pSubMenu = nullptr;
            // Ids from 0xF000 up are not disabled for want of a handler, even while
            // m_bAutoMenuEnable is set.
            state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        }
        // An update may have added items (the recent files) or taken some away.
        UINT count = pPopupMenu->GetMenuItemCount();
        // When items have gone, the index steps back by as many, so that items that moved up are
        // still visited. With ten items, index 4 and two removed, it goes to 2 and the loop
        // continues at 3; items that carry the id just handled are passed over. Added items only
        // raise the limit, so they are visited in their turn.
        if (count < state.m_nIndexMax) {
            state.m_nIndex -= state.m_nIndexMax - count;
            while (state.m_nIndex < count &&
                   pPopupMenu->GetMenuItemID(static_cast<int>(state.m_nIndex)) == state.m_nID)
                ++state.m_nIndex;
        }
        state.m_nIndexMax = count;
    }
}

void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
{
    // The menu closed: the idle prompt comes back.
    if (nFlags == 0xFFFF && !hSysMenu) {
        SetMessageText(reinterpret_cast<LPCSTR>(FindStringResource(AFX_IDS_IDLEMESSAGE)));
        return;
    }
    // For a popup nItemID is a position in the menu, not a command id, so it cannot be used to
    // find a prompt.
    if (nFlags & (MF_POPUP | MF_SEPARATOR))
        return;
    // The zero lParam makes OnSetMessageString look the text up by the id.
    SendMessage(WM_SETMESSAGESTRING, nItemID, 0);
}

void CFrameWnd::OnClose()
{
    // The active view's document decides whether this frame may go (it
    // offers its changes for saving when this is its last frame).
    CDocument* doc = GetActiveDocument();
    if (doc && !doc->CanCloseFrame(this))
        return;

    CWinApp* app = AfxGetApp();
    if (app && app->m_pMainWnd == this) {
        if (!doc && !app->SaveAllModified())
            return;
        app->HideApplication();
        app->CloseAllDocuments(FALSE);
        if (!::IsWindow(m_hWnd))
            return;
    }

    // The last frame of a document closes the document, which takes the
    // frame with it.
    if (doc && doc->m_bAutoDelete) {
        // Looks for a view of the document in another frame. With two frames open, only this
        // window is destroyed and the document lives on; with one, the document is closed instead.
        // A document without m_bAutoDelete skips this and outlives its frame.
        bool otherFrame = false;
        POSITION pos = doc->GetFirstViewPosition();
        while (pos) {
            CView* view = doc->GetNextView(pos);
            if (view && view->GetParentFrame() != this) {
                otherFrame = true;
                break;
            }
        }
        if (!otherFrame) {
            doc->OnCloseDocument();
            return;
        }
        doc->PreCloseFrame(this);
    }
    DestroyWindow();
}

void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    // A minimised frame has no client area to share out, and the restore brings another size
    // message.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    // The frame takes no keys itself: focus that lands on it, as when the window is activated, is
    // handed on to the view.
    if (m_pViewActive)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM)
{
    // Floating bars stand in windows of their own, outside the frame's children.
    std::vector<CControlBar*> bars = m_listControlBars;
    // Walks a copy, since an update handler may dock, float or remove bars and so change the list.
    // A bar is looked up in the live list before it is touched, because it may have been removed,
    // or even deleted, by an earlier one.
    for (CControlBar* bar : bars)
        if (std::find(m_listControlBars.begin(), m_listControlBars.end(), bar) != m_listControlBars.end() &&
            bar->IsFloating() && ::IsWindow(bar->m_hWnd))
            bar->SendMessage(WM_IDLEUPDATECMDUI, wParam, 0);
    if (m_nIdleFlags & idleLayout)
        RecalcLayout((m_nIdleFlags & idleNotify) != 0);
    if (m_nIdleFlags & idleTitle)
        OnUpdateFrameTitle(TRUE);
    m_nIdleFlags = 0;
    return 0;
}

void CFrameWnd::PostNcDestroy()
{
    delete this;
}

// ---- Control bars and docking ---------------------------------------------------

namespace {

struct DockSide {
    DWORD align;
    UINT id;
};
// The order matters: docking with id 0 tries the sides in this order, so a bar allowed at the left
// and at the top goes to the top.
const DockSide kDockSides[] = {{CBRS_ALIGN_TOP, AFX_IDW_DOCKBAR_TOP},
                               {CBRS_ALIGN_BOTTOM, AFX_IDW_DOCKBAR_BOTTOM},
                               {CBRS_ALIGN_LEFT, AFX_IDW_DOCKBAR_LEFT},
                               {CBRS_ALIGN_RIGHT, AFX_IDW_DOCKBAR_RIGHT}};

// Used on ids read from a saved record, which may hold anything.
bool IsDockBarID(UINT id)
{
    for (const DockSide& side : kDockSides)
        if (side.id == id)
            return true;
    return false;
}

// Null for a bar that is docked or has no place yet, so callers also use the result as the test
// for floating.
CMiniDockFrameWnd* FloatingFrameOf(CControlBar* bar)
{
    if (!bar->IsFloating())
        return nullptr;
    CWnd* parent = bar->m_pDockBar->GetParent();
    return parent && parent->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)) ? static_cast<CMiniDockFrameWnd*>(parent)
                                                                         : nullptr;
}

} // namespace

// A bar already listed is not added twice, so docking and floating can call this each time.
void CFrameWnd::AddControlBar(CControlBar* pBar)
{
    if (std::find(m_listControlBars.begin(), m_listControlBars.end(), pBar) == m_listControlBars.end())
        m_listControlBars.push_back(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar)
{
    m_listControlBars.erase(std::remove(m_listControlBars.begin(), m_listControlBars.end(), pBar),
                            m_listControlBars.end());
}

// Bars whose window is not there are passed over, because their id cannot be asked for.
CControlBar* CFrameWnd::GetControlBar(UINT nID) const
{
    for (CControlBar* bar : m_listControlBars)
        if (::IsWindow(bar->m_hWnd) && static_cast<UINT>(bar->GetDlgCtrlID()) == nID)
            return bar;
    return nullptr;
}

void CFrameWnd::EnableDocking(DWORD dwDockStyle)
{
    for (const DockSide& side : kDockSides) {
        // A side that already has its dock bar is skipped, so further calls only add what is
        // missing.
        if (!(dwDockStyle & side.align) || GetControlBar(side.id))
            continue;
        auto* dockBar = new CDockBar;
        dockBar->m_bAutoDelete = TRUE;
        if (!dockBar->Create(this, side.align, side.id))
            delete dockBar;
    }
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect)
{
    CControlBar* dockBar = nullptr;
    if (nDockBarID) {
        dockBar = GetControlBar(nDockBarID);
    } else {
        for (const DockSide& side : kDockSides)
            if (pBar->m_dwDockStyle & side.align)
                if ((dockBar = GetControlBar(side.id)) != nullptr)
                    break;
    }
    // The id may belong to an ordinary bar, so the kind is checked before the cast.
    if (dockBar && dockBar->IsDockBar())
        DockControlBar(pBar, static_cast<CDockBar*>(dockBar), lpRect);
}

void CFrameWnd::DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect)
{
    if (!pBar || !pDockBar || !::IsWindow(pBar->m_hWnd))
        return;
    pDockBar->DockControlBar(pBar, lpRect);
    pBar->m_pDockSite = this;
    AddControlBar(pBar);
    RecalcLayout();
    // The place is read back after the layout instead of being taken from lpRect, since the dock
    // bar decides the row and position. It is kept so that the bar can return there after
    // floating.
    int row = 0;
    int pos = 0;
    if (pDockBar->FindBar(pBar, &row, &pos)) {
        pBar->m_nMRUDockBarID = static_cast<UINT>(pDockBar->GetDlgCtrlID());
        pBar->m_nMRURow = row;
        pBar->m_nMRUPos = pos;
    }
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle)
{
    if (!pBar || !::IsWindow(pBar->m_hWnd))
        return;
    DWORD align = dwStyle & CBRS_ALIGN_ANY;
    if (!align)
        align = CBRS_ALIGN_TOP;
    // A bar that already floats keeps its floating frame, which is moved and laid out again for
    // the new alignment. Its remembered docked place is left as it was.
    if (CMiniDockFrameWnd* mini = FloatingFrameOf(pBar)) {
        pBar->m_dwStyle = (pBar->m_dwStyle & ~CBRS_ALIGN_ANY) | align;
        CRect window;
        mini->GetWindowRect(&window);
        mini->MoveWindow(point.x, point.y, window.Width(), window.Height());
        mini->RecalcLayout();
        pBar->m_ptMRUFloatPos = point;
        return;
    }
    // Where it was docked, to dock it back there later.
    if (pBar->m_pDockBar) {
        int row = 0;
        int pos = 0;
        if (pBar->m_pDockBar->FindBar(pBar, &row, &pos)) {
            pBar->m_nMRUDockBarID = static_cast<UINT>(pBar->m_pDockBar->GetDlgCtrlID());
            pBar->m_nMRURow = row;
            pBar->m_nMRUPos = pos;
        }
    }
    // The floating frame is made before the bar is moved, so if this fails the bar stays docked.
    auto* mini = new CMiniDockFrameWnd;
    if (!mini->Create(this, point))
        return;
    pBar->m_dwStyle = (pBar->m_dwStyle & ~CBRS_ALIGN_ANY) | align;
    mini->m_wndDockBar.DockControlBar(pBar);
    pBar->m_pDockSite = this;
    AddControlBar(pBar);
    // The floating frame fits itself to the bar first; the layout of this frame below then closes
    // the gap the bar left.
    mini->RecalcLayout();
    pBar->m_ptMRUFloatPos = point;
    RecalcLayout();
}

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    if (!pBar || !::IsWindow(pBar->m_hWnd))
        return;
    pBar->ShowWindow(bShow ? SW_SHOWNOACTIVATE : SW_HIDE);
    // A floating bar stands in a window that this frame's own layout does not reach, so that
    // window is laid out separately.
    if (CMiniDockFrameWnd* mini = FloatingFrameOf(pBar))
        mini->RecalcLayout();
    if (bDelay)
        DelayRecalcLayout();
    else
        RecalcLayout();
}

BarPlacement CFrameWnd::GetBarPlacement(CControlBar* pBar) const
{
    BarPlacement p;
    p.visible = pBar->IsVisible();
    p.horz = pBar->IsHorz();
    p.mruDockBarID = pBar->m_nMRUDockBarID;
    p.mruRow = pBar->m_nMRURow;
    p.mruPos = pBar->m_nMRUPos;
    if (CMiniDockFrameWnd* mini = FloatingFrameOf(pBar)) {
        CRect window;
        mini->GetWindowRect(&window);
        p.floating = TRUE;
        p.floatPoint = window.TopLeft();
    } else if (pBar->m_pDockBar) {
        p.dockBarID = static_cast<UINT>(pBar->m_pDockBar->GetDlgCtrlID());
        pBar->m_pDockBar->FindBar(pBar, &p.row, &p.pos);
    }
    return p;
}

void CFrameWnd::SetBarPlacement(CControlBar* pBar, const BarPlacement& placement)
{
    if (!pBar || !::IsWindow(pBar->m_hWnd))
        return;
    // The remembered place is taken only if its id is a dock bar's, and is held in range: row 70
    // becomes 64 and position -5 becomes 0.
    if (IsDockBarID(placement.mruDockBarID)) {
        pBar->m_nMRUDockBarID = placement.mruDockBarID;
        pBar->m_nMRURow = std::clamp(placement.mruRow, 0, 64);
        pBar->m_nMRUPos = std::clamp(placement.mruPos, 0, 16384);
    }
    if (placement.floating) {
        // Kept where a part of its caption can still be reached.
        CPoint point = placement.floatPoint;
        // On a screen of 1920 by 1080 the corner is held to x 0 to 1880 and y 0 to 1060, so a
        // place saved on a larger screen comes back into view. The inner max keeps the upper limit
        // from going below the lower one.
        point.x = ClampByValue(point.x, 0, std::max(0, ::GetSystemMetrics(SM_CXSCREEN) - 40));
        point.y = ClampByValue(point.y, 0, std::max(0, ::GetSystemMetrics(SM_CYSCREEN) - 20));
        FloatControlBar(pBar, point, placement.horz ? CBRS_ALIGN_TOP : CBRS_ALIGN_LEFT);
    } else if (IsDockBarID(placement.dockBarID)) {
        CControlBar* dockBar = GetControlBar(placement.dockBarID);
        DWORD side = dockBar ? (dockBar->m_dwStyle & CBRS_ALIGN_ANY) : 0;
        // A side that has no dock bar, or that the bar may not dock at, leaves the bar where it
        // is; it is still shown or hidden below.
        if (dockBar && dockBar->IsDockBar() && (pBar->m_dwDockStyle & side)) {
            static_cast<CDockBar*>(dockBar)->PlaceControlBar(pBar, placement.row, placement.pos);
            pBar->m_pDockSite = this;
        }
    }
    pBar->ShowWindow(placement.visible ? SW_SHOWNOACTIVATE : SW_HIDE);
    if (CMiniDockFrameWnd* mini = FloatingFrameOf(pBar))
        mini->RecalcLayout();
    RecalcLayout();
}

void CFrameWnd::SaveBarState(LPCSTR lpszProfileName) const
{
    CString profile = lpszProfileName ? lpszProfileName : "";
    int count = 0;
    for (CControlBar* bar : m_listControlBars) {
        // Dock bars are not saved, as EnableDocking makes them. The number rises only for bars
        // that are written, so the sections run from 0 without gaps.
        if (bar->IsDockBar() || !::IsWindow(bar->m_hWnd))
            continue;
        CString section;
        section.Format("%s-Bar%d", profile.GetString(), count++);
        // The null name clears the section, so that no entry of an earlier save is mixed with the
        // new ones.
        AppProfile::WriteString(section, nullptr, nullptr);
        AppProfile::WriteInt(section, "BarID", bar->GetDlgCtrlID());
        WriteBarPlacement(GetBarPlacement(bar),
                          [&section](const char* name, int value) { AppProfile::WriteInt(section, name, value); });
    }
    CString summary = profile + "-Summary";
    int old = static_cast<int>(AppProfile::GetInt(summary, "Bars", 0));
    // Sections left by a longer earlier save are cleared: with 5 bars then and 3 now, those
    // numbered 3 and 4 go. The limit of 256 matches what LoadBarState reads.
    for (int i = count; i < old && i < 256; ++i) {
        CString section;
        section.Format("%s-Bar%d", profile.GetString(), i);
        AppProfile::WriteString(section, nullptr, nullptr);
    }
    AppProfile::WriteInt(summary, "Bars", count);
}

void CFrameWnd::LoadBarState(LPCSTR lpszProfileName)
{
    CString profile = lpszProfileName ? lpszProfileName : "";
    int count = static_cast<int>(AppProfile::GetInt(profile + "-Summary", "Bars", 0));
    count = std::clamp(count, 0, 256);
    // Stands for an entry that is absent, so that 0 and -1 can still be read as real values.
    constexpr int kMissing = -0x7FFFFFFF;
    for (int i = 0; i < count; ++i) {
        CString section;
        section.Format("%s-Bar%d", profile.GetString(), i);
        int id = static_cast<int>(AppProfile::GetInt(section, "BarID", kMissing));
        if (id == kMissing)
            continue;
        // Bars are matched by id and not by number, so the order in which the frame made them may
        // differ from the saved one.
        CControlBar* bar = GetControlBar(static_cast<UINT>(id));
        if (!bar || bar->IsDockBar())
            continue;
        // Starts from where the bar stands now; an entry that is absent leaves its value
        // untouched.
        BarPlacement placement = GetBarPlacement(bar);
        bool read = ReadBarPlacement(placement, [&section](const char* name, int& value) {
            int v = static_cast<int>(AppProfile::GetInt(section, name, kMissing));
            if (v == kMissing)
                return false;
            value = v;
            return true;
        });
        if (read)
            SetBarPlacement(bar, placement);
    }
    RecalcLayout();
}

BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    CControlBar* bar = GetControlBar(nID);
    if (!bar)
        return FALSE;
    ShowControlBar(bar, !bar->IsVisible(), FALSE);
    return TRUE;
}

void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* bar = GetControlBar(pCmdUI->m_nID);
    if (!bar) {
        // Passes the update on, so that another target in the command route may answer for this
        // id.
        pCmdUI->ContinueRouting();
        return;
    }
    pCmdUI->SetCheck(bar->IsVisible() ? 1 : 0);
}
