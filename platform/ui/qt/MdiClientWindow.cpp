#include "platform/ui/qt/MdiClientWindow.h"

#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/winapi/frameworkhooks.h"
#include "platform/ui/winapi/mdiclient.h"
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
        ActivateNext();
        return true;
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
    auto deactivated = reinterpret_cast<WPARAM>(old);
    auto activated = reinterpret_cast<LPARAM>(hWndChild);
    if (old)
        ::SendMessage(old, WM_MDIACTIVATE, deactivated, activated);
    if (hWndChild && ::IsWindow(hWndChild) && m_active == hWndChild)
        ::SendMessage(hWndChild, WM_MDIACTIVATE, deactivated, activated);
}

void MdiClientWindow::ActivateNext()
{
    std::vector<HWND> children = ChildrenByActivation();
    if (children.size() > 1)
        Activate(children.back());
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
    // DestroyWindow is what sent this message.
    if (::IsWindow(hWndChild) && ::GetParent(hWndChild) == m_hWnd)
        ::DestroyPlatformWindow(hWndChild);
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
