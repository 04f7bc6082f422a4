/*
 * Binds a window handle to an object: most calls pass m_hWnd to the window layer's function of the
 * same name, and returned handles become objects through FromHandle. Creation runs from the Create
 * overloads through PreCreateWindow into CreateFromStruct, which sets the window up before
 * WM_CREATE. Messages enter at WindowProc and go through OnWndMsg to a command, notification or
 * message-map handler, or else to DefWindowProc. A control hears its own commands and
 * notifications before the parent's map does, but owner drawing and scrolling only when the parent
 * leaves them. OnNcDestroy ends the binding and calls PostNcDestroy last.
 */
#include "platform/ui/framework/CWnd.h"

#include "platform/base/appinfo.h"
#include "platform/base/msgbox.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/winapi/windowdc.h"
#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/framework/CMenu.h"
#include "platform/gdi/framework/CFont.h"
#include "platform/ui/framework/CDataExchange.h"
#include "platform/ui/framework/CWinApp.h"
#include "platform/ui/winapi/WindowClassProc.h"
#include "platform/ui/winapi/caret.h"
#include "platform/ui/winapi/currentmessage.h"
#include "platform/ui/winapi/cursors.h"
#include "platform/ui/winapi/dialogapi.h"
#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/scrollbars.h"
#include "platform/ui/winapi/timers.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/winapi/windowclasses.h"
#include "platform/ui/winapi/windowobjects.h"

#include <algorithm>
#include <vector>

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
    ON_WM_NCDESTROY()
END_MESSAGE_MAP()

namespace {

// Answers whether a command is enabled, for commands from menus and
// accelerators that arrive as WM_COMMAND.
class EnabledQuery : public CCmdUI {
public:
    // Only stores the answer, so that OnCommand can ask the update handlers about a command
    // without any menu item or button behind the question.
    void Enable(BOOL bOn) override
    {
        m_enabled = bOn;
        m_bEnableChanged = TRUE;
    }
    // Starts as TRUE, so a command whose update handlers never call Enable, or that has none,
    // counts as enabled.
    BOOL m_enabled = TRUE;
};

HWND HandleOfWnd(CWnd* wnd)
{
    return HwndOf(wnd);
}

// The framework's window DCs (CClientDC, CWindowDC, CPaintDC) draw on the
// windows' surfaces through these.
const WindowDcProvider g_windowDcs = {&HandleOfWnd, &::GetDC, &::GetWindowDC, &::ReleaseDC, &::BeginPaint, &::EndPaint};

// The flag exists for its initialiser: the provider is set along with this unit's statics, without
// a start-up call from the program.
const bool g_windowDcsWired = [] {
    SetWindowDcProvider(&g_windowDcs);
    return true;
}();

// The windows of a parent in their order, taken before messages to them
// may make or destroy others.
std::vector<HWND> ChildWindows(HWND hwnd)
{
    // The copy may hold handles that die while the caller works through it, so the loops that send
    // messages test IsWindow before each use.
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

} // namespace

// ---- Construction --------------------------------------------------------------

CWnd::CWnd() = default;

// Destroys the window only while the window layer still names this object as its own; after
// SubclassWindow has handed the window to another object, it is left alone. The derived parts are
// already gone here, so virtual calls reach CWnd's versions, and a class that needs its own
// handlers during destruction must destroy the window earlier.
CWnd::~CWnd()
{
    if (GetWindowObject(m_hWnd) == this)
        DestroyWindow();
}

// Accepts a null object, so optional parents, owners and targets can be passed straight through.
HWND HwndOf(const CWnd* pWnd)
{
    return pWnd ? pWnd->m_hWnd : nullptr;
}

// Makes no temporary objects: a handle without a registered object gives nullptr, which callers
// must expect. The desktop is the one exception and shares a single static object.
CWnd* CWnd::FromHandle(HWND hWnd)
{
    if (CWnd* wnd = FromHandlePermanent(hWnd))
        return wnd;
    if (hWnd && hWnd == ::GetDesktopWindow()) {
        static CWnd desktop;
        // Set on every call, so the shared object follows the desktop handle if that changes.
        desktop.m_hWnd = hWnd;
        return &desktop;
    }
    return nullptr;
}

CWnd* CWnd::FromHandlePermanent(HWND hWnd)
{
    // The framework makes every window's object, so each is a CWnd.
    return static_cast<CWnd*>(GetWindowObject(hWnd));
}

CWnd* CWnd::GetDesktopWindow()
{
    return FromHandle(::GetDesktopWindow());
}

// ---- Creation and destruction ----------------------------------------------------

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext)
{
    // WS_CHILD is added whatever the caller passed, and the control id travels in the menu
    // parameter. Right and bottom are edges, so they become sizes: a rect of 10, 20, 110, 70 is
    // created at 10, 20 with width 100 and height 50.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, HwndOf(pParentWnd),
                    reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(nID)), pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam)
{
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, HwndOf(pParentWnd),
                    reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(nID)), lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam)
{
    // An object that already has a live window is refused without PostNcDestroy, because the
    // object is still in use and must not delete itself.
    if (::IsWindow(m_hWnd))
        return FALSE;

    CREATESTRUCT cs{};
    cs.lpCreateParams = lpParam;
    cs.hInstance = AfxGetInstanceHandle();
    cs.hMenu = nIDorHMenu;
    cs.hwndParent = hWndParent;
    cs.cy = nHeight;
    cs.cx = nWidth;
    cs.y = y;
    cs.x = x;
    cs.style = static_cast<LONG>(dwStyle);
    cs.lpszName = lpszWindowName;
    cs.lpszClass = lpszClassName;
    cs.dwExStyle = dwExStyle;
    // The hook may change any field of cs, and the changed record is what gets created. On refusal
    // PostNcDestroy still runs, so a class that deletes itself there is cleaned up though no
    // window ever existed; no member may be touched after it.
    if (!PreCreateWindow(cs)) {
        PostNcDestroy();
        return FALSE;
    }
    return CreateFromStruct(cs);
}

// Takes the record to a finished, shown window. Several steps run the program's code, which may
// destroy the window and delete this object with it, so after each of them the local hwnd is
// tested and members are used only while the window lives.
BOOL CWnd::CreateFromStruct(CREATESTRUCT& cs)
{
    // The window DCs find the surfaces through the window layer; it puts
    // itself back when nobody else stands in (a test may have taken it out).
    if (!GetWindowDcProvider())
        SetWindowDcProvider(&g_windowDcs);

    // Read after PreCreateWindow, so its style changes count, and kept apart from cs, which the
    // WM_CREATE handler receives by pointer.
    DWORD style = static_cast<DWORD>(cs.style);
    // CallPreSubclassWindow and AttachClassProc work on m_hWnd, not on this local, so the handle
    // must be in the object by the time this call returns.
    HWND hwnd = ::CreatePlatformWindow(this, cs);
    if (!hwnd) {
        PostNcDestroy();
        return FALSE;
    }

    // The object sets its window up first, before the window's class has
    // done anything with it and before its own message map is in place.
    if (!CallPreSubclassWindow())
        return FALSE;

    // Dialogs and controls get their class behaviour (a control's own
    // look and input) before they hear of their creation.
    ::SetWindowClassBehaviour(hwnd, cs.lpszClass);
    // Must come after PreSubclassWindow and before WM_CREATE, so that a creation handler already
    // finds the control's class behaviour in place.
    AttachClassProc();

    // An answer of -1 vetoes the creation. The handler may have destroyed the window itself, hence
    // the test before DestroyWindow. PostNcDestroy is not called here, unlike when no window was
    // made: OnNcDestroy calls it as the window goes.
    if (::SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        if (::IsWindow(hwnd))
            DestroyWindow();
        return FALSE;
    }
    if (!::IsWindow(hwnd))
        return FALSE;

    ::FinishWindowCreation(hwnd);
    if (::IsWindow(hwnd) && (style & WS_VISIBLE)) {
        // Maximised wins when both bits are set: WS_MAXIMIZE with WS_MINIMIZE shows the window as
        // SW_SHOWMAXIMIZED.
        int show = (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED : SW_SHOW;
        ::ShowWindow(hwnd, show);
    }
    // Showing sends messages too, so the window may be gone again by now; the caller then gets
    // FALSE.
    return ::IsWindow(hwnd);
}

BOOL CWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // Fills in the framework's class only when none was named, so an override may set its own
    // class before or after calling this.
    if (!cs.lpszClass)
        cs.lpszClass = AFX_WND_CLASS;
    return TRUE;
}

// The object may no longer exist when this returns: the destruction leads to OnNcDestroy and
// PostNcDestroy, where a derived class may delete itself.
BOOL CWnd::DestroyWindow()
{
    return ::DestroyPlatformWindow(m_hWnd);
}

// Last call on an object whose window has gone, and also made when PreCreateWindow refuses or no
// window could be made. It does nothing here, so objects on the stack or inside others survive; a
// class made with new may override it to delete itself.
void CWnd::PostNcDestroy()
{
}

// ---- Messages ---------------------------------------------------------------

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendMessage(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::PostMessage(m_hWnd, message, wParam, lParam);
}

// Goes depth first: a child gets the message before its own children do. With bDeep FALSE only the
// direct children are reached.
void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm)
{
    for (HWND child : ChildWindows(m_hWnd)) {
        // An earlier sibling's handler may have destroyed this child since the list was taken.
        if (!::IsWindow(child))
            continue;
        ::SendMessage(child, message, wParam, lParam);
        if (bDeep)
            if (CWnd* c = FromHandlePermanent(child))
                c->SendMessageToDescendants(message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

// Offers the message to its target window and then to each parent in turn, until one returns TRUE.
// hWndStop is still asked before the walk ends; if it is null or not among the parents, the walk
// goes on to the top.
BOOL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg)
{
    for (HWND hwnd = pMsg->hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        if (CWnd* wnd = FromHandlePermanent(hwnd))
            if (wnd->PreTranslateMessage(pMsg))
                return TRUE;
        if (hwnd == hWndStop)
            break;
    }
    return FALSE;
}

// Handlers receive decoded arguments, so the raw message is fetched from the window layer's record
// of the current one. Arguments changed by an override therefore do not reach the default
// handling. Outside a message there is nothing to pass on and the answer is 0.
LRESULT CWnd::Default()
{
    MSG m;
    if (!::GetCurrentMessage(&m))
        return 0;
    return DefWindowProc(m.message, m.wParam, m.lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    // FALSE means that nobody took the message, which is the one case where the default handling
    // runs; a handler that wants both must call Default itself.
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        // A command that nobody takes is reported as unhandled, so it still reaches DefWindowProc.
        if (!OnCommand(wParam, lParam))
            return FALSE;
        *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        // OnNotify reads the header without a test of its own, so a null one has to stop here.
        if (!lParam)
            return FALSE;
        LRESULT result = 0;
        if (!OnNotify(wParam, lParam, &result))
            return FALSE;
        *pResult = result;
        return TRUE;
    }
    // Covers the maps of the base classes too, so an object without its own WM_NCDESTROY entry
    // still reaches OnNcDestroy.
    const MessageMapEntry* entry = FindMessageEntry(message);
    if (!entry) {
        // Owner drawing and a control's scrolling that the parent does not
        // handle go to the control they are about.
        return ReflectToControl(message, wParam, lParam, pResult);
    }
    MessageCall call;
    call.message = message;
    call.wParam = wParam;
    call.lParam = lParam;
    entry->pfn(this, call);
    *pResult = call.lResult;
    return TRUE;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::DefWindowProc(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The low word is the command id and the high word the control's notification code: 0x030003E9
    // is code 0x0300 from control 1001.
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    int nCode = HIWORD(wParam);

    if (!hWndCtrl) {
        if (nID == 0)
            return FALSE;
        // A menu or accelerator command whose item has been disabled since
        // it was shown is not carried out.
        EnabledQuery query;
        query.m_nID = nID;
        // The question takes the same OnCmdMsg route as the command itself would, so whichever
        // object along it knows the state can answer.
        OnCmdMsg(nID, CN_UPDATE_COMMAND_UI, &query, nullptr);
        // TRUE reports the disabled command as dealt with, which keeps it from DefWindowProc.
        if (!query.m_enabled)
            return TRUE;
        // Accelerators arrive with 1 in the high word and menus with 0; both become CN_COMMAND so
        // that one map entry serves them.
        nCode = CN_COMMAND;
    } else if (CWnd* control = FromHandlePermanent(hWndCtrl)) {
        LRESULT ignored = 0;
        // The control's own reflected handler comes first; if it takes the notification, the
        // parent's map is not asked.
        if (control->OnChildNotify(WM_COMMAND, wParam, lParam, &ignored))
            return TRUE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult)
{
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    // A sender without an object, or one that does not take the notification, leaves it to this
    // window's map below.
    if (CWnd* control = FromHandlePermanent(header->hwndFrom))
        if (control->OnChildNotify(WM_NOTIFY, 0, lParam, pResult))
            return TRUE;
    // Carries the caller's result pointer to the handler, which can then write the answer to the
    // notification straight into it.
    AFX_NOTIFY notify{pResult, header};
    // Packs the notification code into the low word and WM_NOTIFY into the high word, which keeps
    // it apart from a plain WM_COMMAND code. NM_CLICK is -2, so its low word is 0xFFFE.
    int code = static_cast<int>(MAKELONG(static_cast<WORD>(header->code), static_cast<WORD>(WM_NOTIFY)));
    return OnCmdMsg(static_cast<UINT>(header->idFrom), code, &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return ReflectChildNotify(message, wParam, lParam, pResult);
}

// Runs on the control, not on the parent. Codes and messages are shifted by WM_REFLECT_BASE, so
// the control's entries for its own notifications cannot be confused with entries for those of its
// children.
BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (message == WM_COMMAND) {
        int code = static_cast<int>(MAKELONG(HIWORD(wParam), static_cast<WORD>(WM_REFLECT_BASE + WM_COMMAND)));
        // The id is 0 because the control speaks about itself; reflected map entries are matched
        // by the code alone.
        return OnCmdMsg(0, code, nullptr, nullptr);
    }
    if (message == WM_NOTIFY) {
        if (!lParam)
            return FALSE;
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        AFX_NOTIFY notify{pResult, header};
        int code = static_cast<int>(
            MAKELONG(static_cast<WORD>(header->code), static_cast<WORD>(WM_REFLECT_BASE + WM_NOTIFY)));
        return OnCmdMsg(0, code, &notify, nullptr);
    }
    // Owner drawing and scrolling: the control's _REFLECT entries.
    const MessageMapEntry* entry = FindMessageEntry(WM_REFLECT_BASE + message);
    if (!entry)
        return FALSE;
    MessageCall call;
    call.message = WM_REFLECT_BASE + message;
    call.wParam = wParam;
    call.lParam = lParam;
    entry->pfn(this, call);
    if (pResult)
        *pResult = call.lResult;
    return TRUE;
}

// Finds the control that a message to the parent is about and offers it to that control. FALSE,
// also for a null record or an unknown control, tells the caller to go on with the default
// handling.
BOOL CWnd::ReflectToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    HWND control = nullptr;
    switch (message) {
    case WM_DRAWITEM:
        control = lParam ? reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->hwndItem : nullptr;
        break;
    case WM_MEASUREITEM:
        // The record names the control by id only.
        control = lParam ? ::GetDlgItem(m_hWnd, static_cast<int>(reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->CtlID))
                         : nullptr;
        break;
    case WM_COMPAREITEM:
        control = lParam ? reinterpret_cast<COMPAREITEMSTRUCT*>(lParam)->hwndItem : nullptr;
        break;
    case WM_DELETEITEM:
        control = lParam ? reinterpret_cast<DELETEITEMSTRUCT*>(lParam)->hwndItem : nullptr;
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
        // A window's standard scroll bars send no handle here, so their scrolling is not reflected
        // and stays with the window.
        control = reinterpret_cast<HWND>(lParam);
        break;
    default:
        return FALSE;
    }
    CWnd* wnd = FromHandlePermanent(control);
    // A window named in its own message is not offered it a second time.
    if (!wnd || wnd == this)
        return FALSE;
    LRESULT result = 0;
    if (!wnd->OnChildNotify(message, wParam, lParam, &result))
        return FALSE;
    if (pResult)
        *pResult = result;
    return TRUE;
}

// Tells the class behaviour which object it now serves and whether that object's map has a
// WM_PAINT entry of its own. It must run again whenever the window changes objects. The shared
// pointer keeps the behaviour alive during the call.
void CWnd::AttachClassProc()
{
    if (std::shared_ptr<WindowClassProc> proc = GetWindowClassProc(m_hWnd))
        proc->Attached(this, FindMessageEntry(WM_PAINT) != nullptr);
}

// ---- Family, styles, text --------------------------------------------------------

CWnd* CWnd::GetParent() const
{
    return FromHandle(::GetParent(m_hWnd));
}

CWnd* CWnd::SetParent(CWnd* pWndNewParent)
{
    return FromHandle(::SetParent(m_hWnd, HwndOf(pWndNewParent)));
}

// An owner set in the window layer wins; without one a child answers with its parent, and a pop-up
// with nullptr.
CWnd* CWnd::GetOwner() const
{
    if (!::IsWindow(m_hWnd))
        return nullptr;
    if (HWND owner = ::GetWindow(m_hWnd, GW_OWNER))
        return FromHandle(owner);
    return (GetStyle() & WS_CHILD) ? GetParent() : nullptr;
}

void CWnd::SetOwner(CWnd* pOwnerWnd)
{
    ::SetWindowOwner(m_hWnd, HwndOf(pOwnerWnd));
}

// Climbs only through child windows, so the walk ends at the first pop-up or overlapped window and
// does not go on to its owner. A window that is not a child is its own answer.
CWnd* CWnd::GetTopLevelParent() const
{
    HWND hwnd = m_hWnd;
    if (!::IsWindow(hwnd))
        return nullptr;
    while ((::GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD) && ::GetParent(hwnd))
        hwnd = ::GetParent(hwnd);
    return FromHandle(hwnd);
}

// Starts at the parent, so a frame asked for its parent frame never gets itself.
CFrameWnd* CWnd::GetParentFrame() const
{
    for (CWnd* p = GetParent(); p; p = p->GetParent())
        if (p->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(p);
    return nullptr;
}

// Unlike GetParentFrame this counts the window itself. It then climbs from frame to frame, so a
// child frame inside a main frame leads to the main frame.
CFrameWnd* CWnd::GetTopLevelFrame() const
{
    CFrameWnd* frame = IsKindOf(RUNTIME_CLASS(CFrameWnd)) ? static_cast<CFrameWnd*>(const_cast<CWnd*>(this))
                                                          : GetParentFrame();
    while (frame)
        if (CFrameWnd* up = frame->GetParentFrame())
            frame = up;
        else
            break;
    return frame;
}

CWnd* CWnd::GetWindow(UINT nCmd) const
{
    return FromHandle(::GetWindow(m_hWnd, nCmd));
}

CWnd* CWnd::GetDlgItem(int nID) const
{
    return FromHandle(::GetDlgItem(m_hWnd, nID));
}

// Looks through all direct children before going deeper, so with a repeated id a direct child wins
// over a nested one.
CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const
{
    std::vector<HWND> children = ChildWindows(m_hWnd);
    for (HWND child : children)
        if (::GetDlgCtrlID(child) == nID)
            if (CWnd* c = FromHandlePermanent(child))
                return c;
    for (HWND child : children)
        if (CWnd* c = FromHandlePermanent(child))
            if (CWnd* found = c->GetDescendantWindow(nID, bOnlyPerm))
                return found;
    return nullptr;
}

int CWnd::GetDlgCtrlID() const
{
    return ::GetDlgCtrlID(m_hWnd);
}

int CWnd::SetDlgCtrlID(int nID)
{
    return static_cast<int>(::SetWindowLong(m_hWnd, GWL_ID, nID));
}

DWORD CWnd::GetStyle() const
{
    return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE));
}

DWORD CWnd::GetExStyle() const
{
    return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE));
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT)
{
    DWORD style = GetStyle();
    // Removes first and adds second, so a bit given in both ends up set: style 0x5 with remove 0x3
    // and add 0x2 gives 0x4 and then 0x6.
    DWORD changed = (style & ~dwRemove) | dwAdd;
    // FALSE means that the style was already as asked, not that the change failed.
    if (changed == style)
        return FALSE;
    ::SetWindowLong(m_hWnd, GWL_STYLE, static_cast<LONG>(changed));
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT)
{
    DWORD style = GetExStyle();
    DWORD changed = (style & ~dwRemove) | dwAdd;
    if (changed == style)
        return FALSE;
    ::SetWindowLong(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(changed));
    return TRUE;
}

void CWnd::SetWindowText(LPCSTR lpszString)
{
    ::SetWindowText(m_hWnd, lpszString);
}

int CWnd::GetWindowText(LPSTR lpszStringBuf, int nMaxCount) const
{
    return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount);
}

void CWnd::GetWindowText(CString& rString) const
{
    int length = GetWindowTextLength();
    // GetBuffer leaves room for the terminator beyond the length asked for, which is why length +
    // 1 may be copied. ReleaseBuffer must follow, to set the string's length from the text that
    // arrived.
    char* buffer = rString.GetBuffer(length);
    ::GetWindowText(m_hWnd, buffer, length + 1);
    rString.ReleaseBuffer();
}

int CWnd::GetWindowTextLength() const
{
    return ::GetWindowTextLength(m_hWnd);
}

// ---- Showing, enabling, geometry -----------------------------------------------

BOOL CWnd::ShowWindow(int nCmdShow)
{
    return ::ShowWindow(m_hWnd, nCmdShow);
}

BOOL CWnd::IsWindowVisible() const
{
    return ::IsWindowVisible(m_hWnd);
}

BOOL CWnd::EnableWindow(BOOL bEnable)
{
    return ::EnableWindow(m_hWnd, bEnable);
}

BOOL CWnd::IsWindowEnabled() const
{
    return ::IsWindowEnabled(m_hWnd);
}

BOOL CWnd::IsIconic() const
{
    return ::IsIconic(m_hWnd);
}

BOOL CWnd::IsZoomed() const
{
    return ::IsZoomed(m_hWnd);
}

void CWnd::GetClientRect(LPRECT lpRect) const
{
    ::GetClientRect(m_hWnd, lpRect);
}

void CWnd::GetWindowRect(LPRECT lpRect) const
{
    ::GetWindowRect(m_hWnd, lpRect);
}

void CWnd::ClientToScreen(LPPOINT lpPoint) const
{
    ::ClientToScreen(m_hWnd, lpPoint);
}

// A RECT is laid out as two points, left/top and right/bottom, so each corner is converted as a
// POINT.
void CWnd::ClientToScreen(LPRECT lpRect) const
{
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(lpRect));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(lpRect) + 1);
}

void CWnd::ScreenToClient(LPPOINT lpPoint) const
{
    ::ScreenToClient(m_hWnd, lpPoint);
}

void CWnd::ScreenToClient(LPRECT lpRect) const
{
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(lpRect));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(lpRect) + 1);
}

void CWnd::MapWindowPoints(CWnd* pwndTo, LPPOINT lpPoint, UINT nCount) const
{
    ::MapWindowPoints(m_hWnd, HwndOf(pwndTo), lpPoint, nCount);
}

// The count of 2 stands for the rectangle's two corners, taken as consecutive points.
void CWnd::MapWindowPoints(CWnd* pwndTo, LPRECT lpRect) const
{
    ::MapWindowPoints(m_hWnd, HwndOf(pwndTo), reinterpret_cast<LPPOINT>(lpRect), 2);
}

void CWnd::MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
}

void CWnd::MoveWindow(LPCRECT lpRect, BOOL bRepaint)
{
    ::MoveWindow(m_hWnd, lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top,
                 bRepaint);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags)
{
    return ::SetWindowPos(m_hWnd, pWndInsertAfter ? pWndInsertAfter->m_hWnd : nullptr, x, y, cx, cy, nFlags);
}

// A child is centred in its parent's client area. Other windows are centred over the given window
// or their owner, if that is visible and not minimised, and otherwise over the desktop.
void CWnd::CenterWindow(CWnd* pAlternateOwner)
{
    RECT mine;
    GetWindowRect(&mine);
    RECT around;
    CWnd* center = pAlternateOwner ? pAlternateOwner : GetOwner();
    bool child = (GetStyle() & WS_CHILD) != 0;
    // The parent's client rectangle starts at 0, 0, which matches the client coordinates in which
    // a child is positioned.
    if (child && GetParent())
        GetParent()->GetClientRect(&around);
    else if (center && !center->IsIconic() && center->IsWindowVisible())
        center->GetWindowRect(&around);
    else
        ::GetWindowRect(::GetDesktopWindow(), &around);
    int w = mine.right - mine.left;
    int h = mine.bottom - mine.top;
    // Between 0 and 800 a window 200 wide gets x = 400 - 100 = 300. A window larger than the area
    // gets a position before its start.
    int x = (around.left + around.right) / 2 - w / 2;
    int y = (around.top + around.bottom) / 2 - h / 2;
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::BringWindowToTop()
{
    ::BringWindowToTop(m_hWnd);
}

// ---- Painting ---------------------------------------------------------------

CDC* CWnd::GetDC()
{
    HDC dc = ::GetDC(m_hWnd);
    return dc ? CDC::FromHandle(dc) : nullptr;
}

CDC* CWnd::GetWindowDC()
{
    HDC dc = ::GetWindowDC(m_hWnd);
    return dc ? CDC::FromHandle(dc) : nullptr;
}

// Every context from GetDC or GetWindowDC has to come back through here; a null one, as those
// calls return on failure, is ignored and gives 0.
int CWnd::ReleaseDC(CDC* pDC)
{
    return pDC ? ::ReleaseDC(m_hWnd, pDC->GetSafeHdc()) : 0;
}

CDC* CWnd::BeginPaint(PAINTSTRUCT* lpPaint)
{
    HDC dc = ::BeginPaint(m_hWnd, lpPaint);
    return dc ? CDC::FromHandle(dc) : nullptr;
}

void CWnd::EndPaint(const PAINTSTRUCT* lpPaint)
{
    ::EndPaint(m_hWnd, lpPaint);
}

void CWnd::Invalidate(BOOL bErase)
{
    ::InvalidateRect(m_hWnd, nullptr, bErase);
}

void CWnd::InvalidateRect(LPCRECT lpRect, BOOL bErase)
{
    ::InvalidateRect(m_hWnd, lpRect, bErase);
}

void CWnd::ValidateRect(LPCRECT lpRect)
{
    ::ValidateRect(m_hWnd, lpRect);
}

BOOL CWnd::GetUpdateRect(LPRECT lpRect, BOOL bErase)
{
    return ::GetUpdateRect(m_hWnd, lpRect, bErase);
}

void CWnd::UpdateWindow()
{
    ::UpdateWindow(m_hWnd);
}

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, HRGN hrgnUpdate, UINT flags)
{
    return ::RedrawWindow(m_hWnd, lpRectUpdate, hrgnUpdate, flags);
}

void CWnd::ScrollWindow(int xAmount, int yAmount, LPCRECT lpRect, LPCRECT lpClipRect)
{
    ::ScrollWindow(m_hWnd, xAmount, yAmount, lpRect, lpClipRect);
}

// ---- Focus, activation, capture --------------------------------------------

CWnd* CWnd::SetFocus()
{
    return FromHandle(::SetFocus(m_hWnd));
}

CWnd* CWnd::GetFocus()
{
    return FromHandle(::GetFocus());
}

CWnd* CWnd::SetActiveWindow()
{
    return FromHandle(::SetActiveWindow(m_hWnd));
}

CWnd* CWnd::GetActiveWindow()
{
    return FromHandle(::GetActiveWindow());
}

CWnd* CWnd::SetCapture()
{
    return FromHandle(::SetCapture(m_hWnd));
}

CWnd* CWnd::GetCapture()
{
    return FromHandle(::GetCapture());
}

// ---- Timers and caret -------------------------------------------------------

UINT_PTR CWnd::SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer)
{
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
}

BOOL CWnd::KillTimer(UINT_PTR nIDEvent)
{
    return ::KillTimer(m_hWnd, nIDEvent);
}

void CWnd::CreateSolidCaret(int nWidth, int nHeight)
{
    ::CreateCaret(m_hWnd, nullptr, nWidth, nHeight);
}

// The value 1 is not a bitmap: the window API takes this handle as the request for a gray caret.
void CWnd::CreateGrayCaret(int nWidth, int nHeight)
{
    ::CreateCaret(m_hWnd, reinterpret_cast<HBITMAP>(1), nWidth, nHeight);
}

void CWnd::ShowCaret()
{
    ::ShowCaret(m_hWnd);
}

void CWnd::HideCaret()
{
    ::HideCaret(m_hWnd);
}

void CWnd::SetCaretPos(POINT point)
{
    ::SetCaretPos(point.x, point.y);
}

CPoint CWnd::GetCaretPos()
{
    POINT p{0, 0};
    ::GetCaretPos(&p);
    return CPoint(p);
}

// ---- Scroll bars --------------------------------------------------------------

BOOL CWnd::SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw)
{
    if (!::IsWindow(m_hWnd) || !lpScrollInfo)
        return FALSE;
    // Filled in here so that callers need not set the record's size.
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw);
    return TRUE;
}

BOOL CWnd::GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask)
{
    if (!lpScrollInfo)
        return FALSE;
    lpScrollInfo->cbSize = sizeof(SCROLLINFO);
    // Replaces whatever mask the caller left in the record; nMask alone decides what is asked for.
    lpScrollInfo->fMask = nMask;
    return ::GetScrollInfo(m_hWnd, nBar, lpScrollInfo);
}

int CWnd::SetScrollPos(int nBar, int nPos, BOOL bRedraw)
{
    return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw);
}

int CWnd::GetScrollPos(int nBar) const
{
    return ::GetScrollPos(m_hWnd, nBar);
}

void CWnd::SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw)
{
    ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
}

void CWnd::GetScrollRange(int nBar, LPINT lpMinPos, LPINT lpMaxPos) const
{
    ::GetScrollRange(m_hWnd, nBar, lpMinPos, lpMaxPos);
}

int CWnd::GetScrollLimit(int nBar)
{
    SCROLLINFO info{};
    if (!GetScrollInfo(nBar, &info, SIF_RANGE | SIF_PAGE))
        return 0;
    // The last position the thumb can reach: a range ending at 99 with a page of 10 gives 99 - 9 =
    // 90. With no page the max keeps it at 99. The cast comes before the subtraction because an
    // unsigned 0 - 1 would wrap round.
    return info.nMax - std::max(static_cast<int>(info.nPage) - 1, 0);
}

void CWnd::ShowScrollBar(UINT nBar, BOOL bShow)
{
    ::ShowScrollBar(m_hWnd, static_cast<int>(nBar), bShow);
}

BOOL CWnd::EnableScrollBar(int nSBFlags, UINT nArrowFlags)
{
    return ::EnableScrollBar(m_hWnd, static_cast<UINT>(nSBFlags), nArrowFlags);
}

CScrollBar* CWnd::GetScrollBarCtrl(int) const
{
    // With no control for either direction, EnableScrollBarCtrl goes on to the window's standard
    // scroll bars.
    return nullptr;
}

// Shows or hides the standard bars rather than graying them. SB_BOTH is split, because each
// direction is checked for a control of its own.
void CWnd::EnableScrollBarCtrl(int nBar, BOOL bEnable)
{
    if (nBar == SB_BOTH) {
        EnableScrollBarCtrl(SB_HORZ, bEnable);
        EnableScrollBarCtrl(SB_VERT, bEnable);
        return;
    }
    if (GetScrollBarCtrl(nBar))
        return;
    ShowScrollBar(static_cast<UINT>(nBar), bEnable);
}

// ---- Frames and bars ------------------------------------------------------------

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch)
{
    if (!::IsWindow(m_hWnd))
        return;
    // One record goes to every bar in turn: a bar takes its strip out of rect, so the order of the
    // children decides which bar gets the outer edge.
    AFX_SIZEPARENTPARAMS layout{};
    layout.bStretch = bStretch;
    if (lpRectClient)
        layout.rect = *lpRectClient;
    else
        GetClientRect(&layout.rect);

    HWND leftOver = nullptr;
    for (HWND child : ChildWindows(m_hWnd)) {
        if (!::IsWindow(child))
            continue;
        auto id = static_cast<UINT>(::GetDlgCtrlID(child));
        // Tested before the range, because the left-over window's id may lie between nIDFirst and
        // nIDLast and it must not be laid out as a bar.
        if (id == nIDLeftOver)
            leftOver = child;
        else if (id >= nIDFirst && id <= nIDLast)
            ::SendMessage(child, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }

    // A query ends before the left-over window is moved. It reports the remaining area when
    // stretching, and otherwise the bars' total size as a rectangle from 0, 0.
    if (nFlag == reposQuery) {
        if (lpRectParam) {
            if (bStretch)
                *lpRectParam = layout.rect;
            else
                ::SetRect(lpRectParam, 0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy);
        }
        return;
    }
    RECT rest = layout.rect;
    // Here lpRectParam holds four border widths, not a rectangle: 2, 2, 2, 2 turns a rest of 0,
    // 30, 400, 300 into 2, 32, 398, 298.
    if (nFlag == reposExtra && lpRectParam) {
        rest.left += lpRectParam->left;
        rest.top += lpRectParam->top;
        rest.right -= lpRectParam->right;
        rest.bottom -= lpRectParam->bottom;
    }
    // Covers both a window that was never found and one that a bar's handler destroyed meanwhile.
    if (::IsWindow(leftOver))
        ::MoveWindow(leftOver, rest.left, rest.top, rest.right - rest.left, rest.bottom - rest.top, TRUE);
}

int CWnd::MessageBox(LPCSTR lpszText, LPCSTR lpszCaption, UINT nType)
{
    return ::MessageBox(m_hWnd, lpszText, lpszCaption ? lpszCaption : AfxGetAppName(), nType);
}

// ---- The menu bar ----------------------------------------------------------------

CMenu* CWnd::GetMenu() const
{
    return CMenu::FromHandle(::GetMenu(m_hWnd));
}

BOOL CWnd::SetMenu(CMenu* pMenu)
{
    return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr);
}

void CWnd::DrawMenuBar()
{
    ::DrawMenuBar(m_hWnd);
}

// ---- Message handlers with the platform's default handling -------------------------

int CWnd::OnCreate(LPCREATESTRUCT)
{
    // The answer goes back to CreateFromStruct, where -1 stops the creation, so an override should
    // hand on a -1 it gets from here.
    return static_cast<int>(Default());
}

void CWnd::OnDestroy()
{
    // Like most handlers below, this ignores its arguments and replays the current message, so it
    // has an effect only while that message is being handled.
    Default();
}

void CWnd::OnNcDestroy()
{
    // The main window going ends the program's message loop.
    if (CWinApp* app = AfxGetApp(); app && app->m_pMainWnd == this) {
        ::PostQuitMessage(0);
        // Cleared before PostNcDestroy, which may delete this object, so that the application
        // keeps no pointer to it.
        app->m_pMainWnd = nullptr;
    }
    // The order matters. Default still needs the handle, so it runs before the release. m_hWnd is
    // cleared before PostNcDestroy, so an object that deletes itself there no longer claims the
    // window in its destructor. Nothing may follow PostNcDestroy, as the object may be gone.
    Default();
    ::ReleasePlatformWindow(m_hWnd);
    m_hWnd = nullptr;
    PostNcDestroy();
}

void CWnd::OnClose()
{
    Default();
}

void CWnd::OnSize(UINT, int, int)
{
    Default();
}

void CWnd::OnMove(int, int)
{
    Default();
}

void CWnd::OnPaint()
{
    Default();
}

BOOL CWnd::OnEraseBkgnd(CDC*)
{
    return static_cast<BOOL>(Default());
}

void CWnd::OnShowWindow(BOOL, UINT)
{
    Default();
}

void CWnd::OnTimer(UINT_PTR)
{
    Default();
}

void CWnd::OnLButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnLButtonDblClk(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnRButtonDblClk(UINT, CPoint)
{
    Default();
}

void CWnd::OnMButtonDown(UINT, CPoint)
{
    Default();
}

void CWnd::OnMButtonUp(UINT, CPoint)
{
    Default();
}

void CWnd::OnMouseMove(UINT, CPoint)
{
    Default();
}

BOOL CWnd::OnMouseWheel(UINT, short, CPoint)
{
    return static_cast<BOOL>(Default());
}

BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT)
{
    return static_cast<BOOL>(Default());
}

int CWnd::OnMouseActivate(CWnd*, UINT, UINT)
{
    return static_cast<int>(Default());
}

UINT CWnd::OnNcHitTest(CPoint)
{
    return static_cast<UINT>(Default());
}

void CWnd::OnHScroll(UINT, UINT, CScrollBar*)
{
    Default();
}

void CWnd::OnVScroll(UINT, UINT, CScrollBar*)
{
    Default();
}

void CWnd::OnKeyDown(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnKeyUp(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnChar(UINT, UINT, UINT)
{
    Default();
}

void CWnd::OnSetFocus(CWnd*)
{
    Default();
}

void CWnd::OnKillFocus(CWnd*)
{
    Default();
}

void CWnd::OnCaptureChanged(CWnd*)
{
    Default();
}

void CWnd::OnContextMenu(CWnd*, CPoint)
{
    Default();
}

void CWnd::OnWindowPosChanged(WINDOWPOS*)
{
    Default();
}

void CWnd::OnGetMinMaxInfo(MINMAXINFO*)
{
    Default();
}

void CWnd::OnActivate(UINT, CWnd*, BOOL)
{
    Default();
}

void CWnd::OnMDIActivate(BOOL, CWnd*, CWnd*)
{
    Default();
}

void CWnd::OnEnable(BOOL)
{
    Default();
}

void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL)
{
    Default();
}

void CWnd::OnMenuSelect(UINT, UINT, HMENU)
{
    Default();
}

// OnWndMsg reflects owner drawing only when the map has no entry for it. An override that calls
// this base handler has such an entry, so the reflection is made up for here before the default.
void CWnd::OnDrawItem(int, DRAWITEMSTRUCT* lpDrawItemStruct)
{
    if (!ReflectToControl(WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(lpDrawItemStruct), nullptr))
        Default();
}

void CWnd::OnMeasureItem(int, MEASUREITEMSTRUCT* lpMeasureItemStruct)
{
    // The zero in place of the control id does no harm: ReflectToControl finds the control by the
    // CtlID in the record.
    if (!ReflectToControl(WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(lpMeasureItemStruct), nullptr))
        Default();
}

int CWnd::OnCompareItem(int, COMPAREITEMSTRUCT* lpCompareItemStruct)
{
    // The control's answer is the sort order itself and has to be returned, so a result is passed
    // here where the drawing handlers pass none.
    LRESULT result = 0;
    if (!ReflectToControl(WM_COMPAREITEM, 0, reinterpret_cast<LPARAM>(lpCompareItemStruct), &result))
        result = Default();
    return static_cast<int>(result);
}

void CWnd::OnDeleteItem(int, DELETEITEMSTRUCT* lpDeleteItemStruct)
{
    if (!ReflectToControl(WM_DELETEITEM, 0, reinterpret_cast<LPARAM>(lpDeleteItemStruct), nullptr))
        Default();
}

// ---- Dialog items, fonts and data exchange -------------------------------------------

void CWnd::SetDlgItemText(int nID, LPCSTR lpszString)
{
    ::SetDlgItemText(m_hWnd, nID, lpszString);
}

int CWnd::GetDlgItemText(int nID, LPSTR lpStr, int nMaxCount) const
{
    return static_cast<int>(::GetDlgItemText(m_hWnd, nID, lpStr, nMaxCount));
}

int CWnd::GetDlgItemText(int nID, CString& rString) const
{
    // Emptied first, so a missing control leaves an empty string and a length of 0 instead of the
    // old text.
    rString.Empty();
    HWND item = ::GetDlgItem(m_hWnd, nID);
    if (!item)
        return 0;
    int length = ::GetWindowTextLength(item);
    char* buffer = rString.GetBuffer(length);
    ::GetWindowText(item, buffer, length + 1);
    rString.ReleaseBuffer();
    return rString.GetLength();
}

void CWnd::SetDlgItemInt(int nID, UINT nValue, BOOL bSigned)
{
    ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned);
}

UINT CWnd::GetDlgItemInt(int nID, BOOL* lpTrans, BOOL bSigned) const
{
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
}

void CWnd::CheckDlgButton(int nIDButton, UINT nCheck)
{
    ::CheckDlgButton(m_hWnd, nIDButton, nCheck);
}

UINT CWnd::IsDlgButtonChecked(int nIDButton) const
{
    return ::IsDlgButtonChecked(m_hWnd, nIDButton);
}

void CWnd::CheckRadioButton(int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    ::CheckRadioButton(m_hWnd, nIDFirstButton, nIDLastButton, nIDCheckButton);
}

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton)
{
    // Both ends of the id range are included and ids without a control are skipped. With 1001 to
    // 1003 and 1002 checked the answer is 1002; 0 means that none is checked.
    for (int id = nIDFirstButton; id <= nIDLastButton; ++id)
        if (HWND item = ::GetDlgItem(m_hWnd, id); item && ::SendMessage(item, BM_GETCHECK) == BST_CHECKED)
            return id;
    return 0;
}

LRESULT CWnd::SendDlgItemMessage(int nID, UINT message, WPARAM wParam, LPARAM lParam)
{
    return ::SendDlgItemMessage(m_hWnd, nID, message, wParam, lParam);
}

CWnd* CWnd::GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return FromHandle(::GetNextDlgTabItem(m_hWnd, pWndCtl ? pWndCtl->m_hWnd : nullptr, bPrevious));
}

CWnd* CWnd::GetNextDlgGroupItem(CWnd* pWndCtl, BOOL bPrevious) const
{
    return FromHandle(::GetNextDlgGroupItem(m_hWnd, pWndCtl ? pWndCtl->m_hWnd : nullptr, bPrevious));
}

BOOL CWnd::IsDialogMessage(LPMSG lpMsg)
{
    return ::IsDialogMessage(m_hWnd, lpMsg);
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw)
{
    // A null pFont sends a null handle, which asks the window for its default font.
    SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(pFont ? pFont->m_hObject : nullptr), bRedraw);
}

CFont* CWnd::GetFont() const
{
    auto font = reinterpret_cast<HFONT>(::SendMessage(m_hWnd, WM_GETFONT));
    return font ? CFont::FromHandle(font) : nullptr;
}

void CWnd::SetRedraw(BOOL bRedraw)
{
    SendMessage(WM_SETREDRAW, bRedraw);
}

// Chooses an owner for a pop-up: the given parent, or the main window when that is null or has no
// window, raised to the nearest ancestor that is not a child. A button in a pop-up dialog leads to
// the dialog. With no window at all the result is nullptr.
CWnd* CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop)
{
    HWND hwnd = pParent ? pParent->m_hWnd : nullptr;
    if (!hwnd)
        if (CWnd* main = AfxGetMainWnd())
            hwnd = main->m_hWnd;
    // A pop-up cannot be owned by a child window.
    while (hwnd && (::GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD))
        hwnd = ::GetParent(hwnd);
    if (pWndTop)
        *pWndTop = nullptr;
    return FromHandle(hwnd);
}

// Puts this object in the place of the one that serves an existing window. Later messages go to
// this object's map, while the window itself and its handle stay the same.
BOOL CWnd::SubclassWindow(HWND hWnd)
{
    // The target must live, this object must not already have a window, and it must not be taking
    // over from itself.
    if (!::IsWindow(hWnd) || ::IsWindow(m_hWnd) || GetWindowObject(hWnd) == this)
        return FALSE;
    CWnd* previous = FromHandlePermanent(hWnd);
    // Has to be read before SetWindowObject replaces the entry and its ownership.
    bool ownedPrevious = IsWindowObjectOwned(hWnd);
    // The old object lets go of the handle before it may be deleted; the window has to survive
    // that.
    if (previous)
        previous->m_hWnd = nullptr;
    // The false leaves this object with its caller: the window layer does not own it and a later
    // takeover will not delete it.
    SetWindowObject(hWnd, this, false);
    m_hWnd = hWnd;
    if (ownedPrevious)
        delete previous;
    if (!CallPreSubclassWindow())
        return FALSE;
    // The earlier object's map may have differed in its WM_PAINT entry, so the class behaviour is
    // told again.
    AttachClassProc();
    return TRUE;
}

void CWnd::PreSubclassWindow()
{
}

BOOL CWnd::CallPreSubclassWindow()
{
    // Kept in a local because the hook may destroy the window, and the object with it; the test
    // that follows must not read a member.
    HWND hwnd = m_hWnd;
    // Marks the window as left to class handling while the hook runs, so set-up there does not
    // meet the object's message map half-way. The mark is lifted only if the window is still
    // alive.
    SetClassHandlingOnly(hwnd, true);
    PreSubclassWindow();
    if (!::IsWindow(hwnd))
        return FALSE;
    SetClassHandlingOnly(hwnd, false);
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent)
{
    HWND item = pParent ? ::GetDlgItem(pParent->m_hWnd, static_cast<int>(nID)) : nullptr;
    return item ? SubclassWindow(item) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    HWND hwnd = m_hWnd;
    // An object that no longer serves the window, for instance after another one took it over,
    // must not replace the present one.
    if (GetWindowObject(hwnd) != this)
        return nullptr;
    // A plain object of the window layer keeps the window working until it
    // is destroyed or taken over again.
    auto* plain = new CWnd;
    plain->m_hWnd = hwnd;
    // The true gives the plain object to the window layer, and it is what lets SubclassWindow
    // delete that object on the next takeover. The entry changes before m_hWnd is cleared, so the
    // window is never without an object.
    SetWindowObject(hwnd, plain, true);
    m_hWnd = nullptr;
    // The plain object has no WM_PAINT entry, so the class behaviour must learn that painting is
    // no longer the program's.
    plain->AttachClassProc();
    return hwnd;
}

void CWnd::DoDataExchange(CDataExchange*)
{
}

// Sends one update request per child control, reusing the same CCmdUI with the id and control
// changed each time.
void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    CCmdUI state;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        CWnd* control = FromHandle(child);
        int id = ::GetDlgCtrlID(child);
        // Ids 0 and 0xFFFF name no command, so static texts and the like are passed over.
        if (!control || id == 0 || static_cast<UINT>(id) == 0xFFFF)
            continue;
        state.m_pOther = control;
        state.m_nID = static_cast<UINT>(id);
        // Only push buttons are disabled for want of a handler; check
        // boxes and the other controls keep working on their own.
        DWORD type = ::GetWindowLong(child, GWL_STYLE) & BS_TYPEMASK;
        // The low style bits mean other things in other window classes, and BS_PUSHBUTTON is 0, so
        // the type alone would also match controls that are no buttons. The dialog code confirms
        // that it is one.
        bool pushButton = (::SendMessage(child, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) &&
                          (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
        state.DoUpdate(pTarget, bDisableIfNoHndler && pushButton);
    }
}

// TRUE moves the controls' contents into the members, FALSE the members into the controls.
// Validation fails by throwing, which skips the rest of DoDataExchange, so members exchanged
// before that point may already hold new values. Other exceptions pass on to the caller.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (CUserException&) {
        // The exchange has told the user and put the focus on the control.
        return FALSE;
    }
    return TRUE;
}

// ---- Handles in messages ----------------------------------------------------------

CWnd* msgmap::WndOf(WPARAM value)
{
    return CWnd::FromHandle(reinterpret_cast<HWND>(value));
}

CWnd* msgmap::WndOf(LPARAM value)
{
    return CWnd::FromHandle(reinterpret_cast<HWND>(value));
}

CScrollBar* msgmap::ScrollBarOf(LPARAM value)
{
    // Standard scroll bars send no control; scroll-bar controls come with
    // the controls.
    return value ? reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(value))) : nullptr;
}

// The cast is unchecked, so a message-map entry that needs the window handle may only stand in the
// map of a CWnd class.
HWND msgmap::HandleOf(CCmdTarget* target)
{
    return static_cast<CWnd*>(target)->m_hWnd;
}

// A zero value gives nullptr instead of a CDC object around no context.
CDC* msgmap::DCOf(WPARAM value)
{
    return value ? CDC::FromHandle(reinterpret_cast<HDC>(value)) : nullptr;
}
