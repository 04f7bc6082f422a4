#include "platform/ui/qt/MdiClientWindow.h"

#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/winapi/frameworkhooks.h"
#include "platform/ui/winapi/mdiclient.h"
#include "platform/ui/winapi/menuapi.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/winapi/windowobjects.h"
#include "platform/ui/qt/windowhandle.h"
#include "platform/ui/qt/windowsystem.h"

#include <QMdiArea>
#include <QMdiSubWindow>

#include <algorithm>

MdiClientWindow::MdiClientWindow(HWND hwnd) : m_hWnd(hwnd)
{
    HWND__* w = LookupWindow(m_hWnd);
    m_area = new QMdiArea(w->m_widget);
    m_area->setBackground(QColor(128, 128, 128));
    w->m_hosted = m_area;
    w->m_childHost = m_area->viewport();
    w->m_hasBackground = false;
    m_area->setGeometry(windowsystem::ClientRectInWidget(w));
    m_area->show();
    // The area outlives this object until Qt deletes the frame's widget; the
    // connection goes with this object.
    m_context = std::make_unique<QObject>();
    QObject::connect(m_area, &QMdiArea::subWindowActivated, m_context.get(),
                     [this](QMdiSubWindow* frame) { SubWindowActivated(frame); });
}

MdiClientWindow::~MdiClientWindow() = default;

HWND CreateMDIClientWindow(HWND hWndFrame, UINT nID)
{
    // The window layer owns the window's object; the client's behaviour is
    // its class's.
    auto create = GetFrameworkHooks().createOwnedWindow;
    return create ? create(WindowCreateStruct(0, WC_MDICLIENT, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0,
                                              0, 0, 0, hWndFrame,
                                              reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(nID))))
                  : nullptr;
}

bool MdiClientWindow::DefProc(HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    *result = 0;
    switch (message) {
    case WM_MDIACTIVATE:
        Activate(reinterpret_cast<HWND>(wParam));
        return true;
    case WM_MDIGETACTIVE: {
        HWND active = ActiveChild();
        if (auto* maximized = reinterpret_cast<BOOL*>(lParam))
            *maximized = active && ::IsZoomed(active);
        *result = reinterpret_cast<LRESULT>(active);
        return true;
    }
    case WM_MDINEXT:
        ActivateNext(lParam != 0);
        return true;
    case WM_MDISETMENU: {
        HMENU previous = m_windowMenu;
        if (lParam)
            m_windowMenu = reinterpret_cast<HMENU>(lParam);
        ListChildrenInWindowMenu();
        *result = reinterpret_cast<LRESULT>(previous);
        return true;
    }
    case WM_COMMAND:
        if (HWND child = ChildOfWindowMenuItem(LOWORD(wParam))) {
            Activate(child);
            return true;
        }
        return false;
    case WM_MDIDESTROY:
        DestroyChild(reinterpret_cast<HWND>(wParam));
        return true;
    case WM_MDICASCADE:
    case WM_MDIICONARRANGE:
        Cascade();
        return true;
    case WM_MDITILE:
        Tile();
        return true;
    default:
        return false;
    }
}

HWND MdiClientWindow::ActiveChild() const
{
    return ::IsWindow(m_active) ? m_active : nullptr;
}

std::vector<HWND> MdiClientWindow::ChildrenByActivation() const
{
    std::vector<HWND> children;
    for (HWND h : m_history)
        if (::IsWindow(h))
            children.push_back(h);
    if (HWND__* w = LookupWindow(m_hWnd))
        for (HWND child : w->m_children)
            if (std::find(children.begin(), children.end(), child) == children.end())
                children.push_back(child);
    return children;
}

void MdiClientWindow::Activate(HWND hWndChild)
{
    HWND__* child = LookupWindow(hWndChild);
    if (hWndChild && (!child || child->m_hParent != m_hWnd))
        return;
    HWND old = ActiveChild();
    if (old == hWndChild)
        return;

    m_active = hWndChild;
    if (hWndChild) {
        m_history.erase(std::remove(m_history.begin(), m_history.end(), hWndChild), m_history.end());
        m_history.insert(m_history.begin(), hWndChild);
        if (child->m_mdiFrame && m_area && m_area->activeSubWindow() != child->m_mdiFrame) {
            m_activating = true;
            m_area->setActiveSubWindow(child->m_mdiFrame);
            m_activating = false;
        }
    }
    ListChildrenInWindowMenu();
    auto deactivated = reinterpret_cast<WPARAM>(old);
    auto activated = reinterpret_cast<LPARAM>(hWndChild);
    if (old)
        ::SendMessage(old, WM_MDIACTIVATE, deactivated, activated);
    if (hWndChild && ::IsWindow(hWndChild) && m_active == hWndChild)
        ::SendMessage(hWndChild, WM_MDIACTIVATE, deactivated, activated);
}

void MdiClientWindow::ActivateNext(bool previous)
{
    std::vector<HWND> children = ChildrenByActivation();
    if (children.size() < 2)
        return;
    if (!previous) {
        Activate(children.back());
        return;
    }
    // The way back: the active child goes to the end of the order.
    HWND active = children.front();
    Activate(children[1]);
    m_history.erase(std::remove(m_history.begin(), m_history.end(), active), m_history.end());
    m_history.push_back(active);
}

void MdiClientWindow::DestroyChild(HWND hWndChild)
{
    m_history.erase(std::remove(m_history.begin(), m_history.end(), hWndChild), m_history.end());
    if (ActiveChild() == hWndChild) {
        HWND next = nullptr;
        for (HWND h : ChildrenByActivation())
            if (h != hWndChild) {
                next = h;
                break;
            }
        Activate(next);
    }
    // The window itself goes as any window does; the child frame's own
    // DestroyWindow is what sent this message. Its sub-window leaves the
    // area first: an area that loses a sub-window later activates one of
    // its own choice (the first one made), and the order in which the
    // children were last active decides instead.
    if (::IsWindow(hWndChild) && ::GetParent(hWndChild) == m_hWnd) {
        const bool activating = m_activating;
        m_activating = true;
        if (HWND__* child = LookupWindow(hWndChild); child && child->m_mdiFrame && m_area)
            m_area->removeSubWindow(child->m_mdiFrame);
        ::DestroyPlatformWindow(hWndChild);
        HWND__* active = LookupWindow(ActiveChild());
        if (active && active->m_mdiFrame && m_area && m_area->activeSubWindow() != active->m_mdiFrame)
            m_area->setActiveSubWindow(active->m_mdiFrame);
        m_activating = activating;
    }
    ListChildrenInWindowMenu();
}

std::vector<HWND> MdiClientWindow::ListedChildren() const
{
    std::vector<HWND> listed;
    if (HWND__* w = LookupWindow(m_hWnd))
        for (HWND child : w->m_children)
            if (::IsWindow(child) && ::IsWindowVisible(child) && listed.size() < MDI_WINDOW_LIST_LENGTH)
                listed.push_back(child);
    return listed;
}

HWND MdiClientWindow::ChildOfWindowMenuItem(UINT nID) const
{
    if (!IsMdiWindowListId(nID))
        return nullptr;
    std::vector<HWND> listed = ListedChildren();
    const std::size_t index = nID - AFX_IDM_FIRST_MDICHILD;
    return index < listed.size() ? listed[index] : nullptr;
}

void MdiClientWindow::ListChildrenInWindowMenu()
{
    if (!::IsMenu(m_windowMenu))
        return;
    // The list made before, with the separator in front of it.
    bool listed = false;
    for (int i = ::GetMenuItemCount(m_windowMenu) - 1; i >= 0; --i) {
        const UINT id = ::GetMenuItemID(m_windowMenu, i);
        if (IsMdiWindowListId(id)) {
            ::DeleteMenu(m_windowMenu, static_cast<UINT>(i), MF_BYPOSITION);
            listed = true;
        }
    }
    const int count = ::GetMenuItemCount(m_windowMenu);
    if (listed && count > 0 && ::GetMenuItemID(m_windowMenu, count - 1) == 0)
        ::DeleteMenu(m_windowMenu, static_cast<UINT>(count - 1), MF_BYPOSITION);

    std::vector<HWND> children = ListedChildren();
    if (children.empty())
        return;
    ::AppendMenu(m_windowMenu, MF_SEPARATOR, 0, nullptr);
    for (std::size_t i = 0; i < children.size(); ++i) {
        char title[256] = {};
        ::GetWindowText(children[i], title, sizeof title);
        CString text;
        text.Format("&%d ", static_cast<int>(i + 1));
        // An ampersand of the title is shown as one, not as a mnemonic.
        for (const char* c = title; *c; ++c)
            text += *c == '&' ? CString("&&") : CString(*c);
        const UINT check = children[i] == ActiveChild() ? MF_CHECKED : MF_UNCHECKED;
        ::AppendMenu(m_windowMenu, MF_STRING | check, AFX_IDM_FIRST_MDICHILD + i, text);
    }
}

BOOL TranslateMDISysAccel(HWND hWndClient, MSG* lpMsg)
{
    if (!lpMsg || !::IsWindow(hWndClient) || (lpMsg->message != WM_KEYDOWN && lpMsg->message != WM_SYSKEYDOWN) ||
        lpMsg->wParam != VK_F6 || ::GetKeyState(VK_CONTROL) >= 0)
        return FALSE;
    const BOOL previous = ::GetKeyState(VK_SHIFT) < 0;
    ::SendMessage(hWndClient, WM_MDINEXT, 0, previous);
    return TRUE;
}

void MdiClientWindow::SubWindowActivated(QMdiSubWindow* frame)
{
    // The user clicked another child (a null frame only means the program
    // lost the keyboard; the active child stays).
    if (m_activating || !frame)
        return;
    for (HWND h : LiveWindows())
        if (HWND__* w = LookupWindow(h); w && w->m_mdiFrame == frame && w->m_hParent == m_hWnd) {
            Activate(h);
            return;
        }
}

void MdiClientWindow::Cascade()
{
    if (!m_area)
        return;
    // As on the platform: the windows that are not minimised are restored
    // and laid one over the other from the back to the front, each a title
    // bar lower and to the right of the one behind it, all of one size that
    // keeps the front one inside the area. (Qt's own cascade sizes each to
    // what its widget asks for, and a map window asks for nothing.)
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : m_area->subWindowList(QMdiArea::StackingOrder))
        if (window->isVisible() && !window->isMinimized())
            windows.push_back(window);
    if (windows.isEmpty())
        return;
    const QRect area = m_area->viewport()->rect();
    const int step = ::GetSystemMetrics(SM_CYCAPTION) + 4;
    const int back = static_cast<int>(windows.size()) - 1;
    const QSize size(std::max(area.width() - back * step, area.width() / 2),
                     std::max(area.height() - back * step, area.height() / 2));
    for (int i = 0; i <= back; ++i) {
        QMdiSubWindow* window = windows[i];
        if (window->isMaximized())
            window->showNormal();
        // Past the area's bottom right the steps start again at the top left.
        const int x = (i * step) % std::max(area.width() - size.width() + 1, 1);
        const int y = (i * step) % std::max(area.height() - size.height() + 1, 1);
        window->setGeometry(QRect(QPoint(x, y), size));
    }
}

void MdiClientWindow::Tile()
{
    if (m_area)
        m_area->tileSubWindows();
}
