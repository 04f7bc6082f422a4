#include "platform/ui/winapi/windowobjects.h"

#include "platform/base/msgbox.h"
#include "platform/ui/winapi/WindowClassProc.h"
#include "platform/ui/winapi/dialogapi.h"
#include "platform/ui/winapi/frameworkhooks.h"
#include "platform/ui/qt/DisabledInput.h"
#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/winapi/windowclasses.h"
#include "platform/ui/qt/windowhandle.h"
#include "platform/ui/qt/windowsystem.h"

#include <QGuiApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QTimer>

#include <algorithm>

namespace {

QWidget* WidgetOfWindow(HWND hwnd)
{
    HWND__* w = LookupWindow(hwnd);
    return w ? w->m_widget : nullptr;
}

HWND MainWindowHandle()
{
    auto mainWindow = GetFrameworkHooks().mainWindow;
    return mainWindow ? mainWindow() : nullptr;
}

// A box that names no owner belongs to the dialog the user works in, when a
// dialog is the active window, so that the window manager gives that dialog
// the keyboard back when the box closes; otherwise to the main window.
HWND OwnerOfUnownedBox()
{
    HWND active = ::GetActiveWindow();
    if (active && ::IsDialogWindow(active) && ::IsWindowVisible(active) && ::IsWindowEnabled(active))
        return active;
    return MainWindowHandle();
}

// Message boxes of the base layer find their owner's widget and the owner
// of a box that names none through the window layer.
const bool g_messageBoxesWired = [] {
    SetMessageBoxWindows(&WidgetOfWindow, &OwnerOfUnownedBox);
    return true;
}();

QRect DefaultTopLevelRect()
{
    QRect screen(0, 0, 1024, 768);
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* s = app->primaryScreen())
            screen = s->availableGeometry();
    return QRect(screen.left() + screen.width() / 8, screen.top() + screen.height() / 8, screen.width() * 3 / 4,
                 screen.height() * 3 / 4);
}

// Sends WM_DESTROY to a window, then to its children: a parent hears of
// its destruction first, as on the platform.
void SendDestroy(HWND hwnd)
{
    HWND__* w = LookupWindow(hwnd);
    if (!w)
        return;
    ::SendMessage(hwnd, WM_DESTROY);
    if (!LookupWindow(hwnd))
        return;
    std::vector<HWND> children = w->m_children;
    for (HWND child : children)
        if (HWND__* c = LookupWindow(child)) {
            c->m_destroying = true;
            SendDestroy(child);
        }
}

// Ends a window's life: children first, then WM_NCDESTROY, after which the
// framework object lets go of it (and may delete itself in PostNcDestroy).
void FinishDestroy(HWND hwnd)
{
    HWND__* w = LookupWindow(hwnd);
    if (!w)
        return;
    std::vector<HWND> children = w->m_children;
    for (HWND child : children)
        FinishDestroy(child);

    for (auto& timer : w->m_timers) {
        timer->timer->stop();
        timer->timer->deleteLater();
    }
    w->m_timers.clear();
    windowsystem::WindowGone(w);

    WindowObject* wnd = w->m_pWnd;
    bool ownsWnd = w->m_ownsWnd;
    ::SendMessage(hwnd, WM_NCDESTROY);
    // A WM_NCDESTROY handler that did not pass the message on leaves the
    // window attached; it is let go of here all the same.
    if (LookupWindow(hwnd) && w->m_pWnd == wnd && wnd) {
        wnd->SetWindowHandle(nullptr);
        w->m_pWnd = nullptr;
    }
    if (LookupWindow(hwnd))
        windowsystem::ReleaseWindowRecord(w);
    // The objects the window layer made for the controls of a dialog
    // template go with their windows.
    if (ownsWnd)
        delete wnd;
}

} // namespace

// ---- The record behind a handle ---------------------------------------------

void windowsystem::ReleaseWindowRecord(HWND__* w)
{
    if (!LookupWindow(w))
        return;
    if (HWND__* parent = LookupWindow(w->m_hParent))
        parent->m_children.erase(std::remove(parent->m_children.begin(), parent->m_children.end(), w),
                                 parent->m_children.end());
    UnregisterWindow(w);
    if (w->m_widget)
        w->m_widget->Detach();
    if (QWidget* outer = w->m_outer) {
        outer->hide();
        outer->deleteLater();
    }
    delete w;
}

// ---- The object behind a window ------------------------------------------------

WindowObject* GetWindowObject(HWND hWnd)
{
    HWND__* w = LookupWindow(hWnd);
    return w ? w->m_pWnd : nullptr;
}

void SetWindowObject(HWND hWnd, WindowObject* pWnd, bool owned)
{
    if (HWND__* w = LookupWindow(hWnd)) {
        w->m_pWnd = pWnd;
        w->m_ownsWnd = owned;
    }
}

bool IsWindowObjectOwned(HWND hWnd)
{
    HWND__* w = LookupWindow(hWnd);
    return w && w->m_ownsWnd;
}

void SetClassHandlingOnly(HWND hWnd, bool bOn)
{
    if (HWND__* w = LookupWindow(hWnd))
        w->m_preSubclass = bOn;
}

std::shared_ptr<WindowClassProc> GetWindowClassProc(HWND hWnd)
{
    HWND__* w = LookupWindow(hWnd);
    return w ? w->m_classProc : nullptr;
}

// ---- Creation --------------------------------------------------------------------

HWND CreatePlatformWindow(WindowObject* pWnd, const CREATESTRUCT& cs)
{
    DWORD style = static_cast<DWORD>(cs.style);
    bool child = (style & WS_CHILD) != 0;
    HWND__* parent = LookupWindow(cs.hwndParent);
    if (child && !parent)
        return nullptr;

    auto* w = new HWND__;
    WindowClass wc = FindWindowClass(cs.lpszClass);
    w->m_classStyle = wc.style;
    w->m_classCursor = wc.cursor;
    w->m_hasBackground = wc.hasBackground;
    w->m_background = wc.background;
    w->m_style = style & ~WS_VISIBLE;
    w->m_exStyle = cs.dwExStyle;
    w->m_text = cs.lpszName ? cs.lpszName : "";
    if (child) {
        w->m_hParent = parent;
        w->m_id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(cs.hMenu));
    } else {
        w->m_hOwner = parent;
    }

    // The widget: inside the parent's client area, as an MDI sub-window of
    // an MDI client, or a top-level window of its own.
    auto* mdiArea = parent ? qobject_cast<QMdiArea*>(parent->m_hosted) : nullptr;
    if (child && mdiArea && (cs.dwExStyle & WS_EX_MDICHILD)) {
        w->m_widget = new WindowWidget(w, nullptr, {});
        QMdiSubWindow* frame = mdiArea->addSubWindow(w->m_widget);
        frame->setAttribute(Qt::WA_DeleteOnClose, false);
        // Qt gives the keyboard to a sub-window it activates (the main
        // window coming forward, a click on a caption); the document window
        // takes it and passes it on to its view, as on the platform.
        frame->setFocusProxy(w->m_widget);
        frame->hide();
        w->m_mdiFrame = frame;
        w->m_outer = frame;
    } else if (child) {
        w->m_widget = new WindowWidget(w, windowsystem::ChildHost(parent), {});
        w->m_outer = w->m_widget;
    } else {
        Qt::WindowFlags flags = Qt::Window;
        if ((style & WS_POPUP) && (style & WS_CAPTION) != WS_CAPTION)
            flags |= Qt::FramelessWindowHint;
        if (cs.dwExStyle & WS_EX_TOOLWINDOW)
            flags |= Qt::Tool;
        // A layered, transparent window lets the mouse through to the
        // windows under it.
        if ((cs.dwExStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT)) == (WS_EX_LAYERED | WS_EX_TRANSPARENT))
            flags |= Qt::WindowTransparentForInput;
        QWidget* ownerWidget = parent ? parent->m_widget : nullptr;
        w->m_widget = new WindowWidget(w, ownerWidget, flags);
        w->m_outer = w->m_widget;
    }
    if (!child || w->m_mdiFrame)
        (w->m_mdiFrame ? static_cast<QWidget*>(w->m_mdiFrame) : w->m_widget)
            ->setWindowTitle(windowsystem::TextToQt(w->m_text));
    w->m_outer->hide();
    // A window made disabled refuses input from the start, as after
    // EnableWindow; a control shows it once its widget is hosted.
    if (style & WS_DISABLED)
        disabledinput::Watch();

    RegisterWindow(w);
    if (child)
        parent->m_children.push_back(w);
    w->m_pWnd = pWnd;
    pWnd->SetWindowHandle(w);

    // Geometry: the platform chooses what CW_USEDEFAULT leaves open.
    QRect defaults = child ? QRect(0, 0, 0, 0) : DefaultTopLevelRect();
    int x = cs.x == CW_USEDEFAULT ? defaults.x() : cs.x;
    int y = cs.x == CW_USEDEFAULT ? defaults.y() : cs.y;
    int cx = cs.cx == CW_USEDEFAULT ? defaults.width() : cs.cx;
    int cy = cs.cx == CW_USEDEFAULT ? defaults.height() : cs.cy;
    QPoint origin = child ? windowsystem::ChildOrigin(parent) : QPoint(0, 0);
    w->m_outer->setGeometry(origin.x() + x, origin.y() + y, std::max(cx, 0), std::max(cy, 0));
    if (w->m_mdiFrame && w->m_mdiFrame->layout())
        w->m_mdiFrame->layout()->activate();
    QRect client = windowsystem::ClientRectInWidget(w);
    w->m_surface = QImage(client.size(), QImage::Format_RGB32);
    w->m_surface.fill(QColor(GetRValue(w->m_background), GetGValue(w->m_background), GetBValue(w->m_background)));
    w->m_lastPos = POINT{x, y};
    return w;
}

void SetWindowClassBehaviour(HWND hWnd, LPCSTR lpszClassName)
{
    if (HWND__* w = LookupWindow(hWnd))
        w->m_classProc = CreateWindowClassProc(lpszClassName, w);
}

void FinishWindowCreation(HWND hWnd)
{
    HWND__* w = LookupWindow(hWnd);
    if (!w)
        return;
    w->m_created = true;
    windowsystem::Invalidate(w, QRegion(w->m_surface.rect()), true);
    windowsystem::SyncClientArea(w);
    if (LookupWindow(hWnd)) {
        POINT pos = w->m_lastPos;
        ::SendMessage(hWnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(pos.x), static_cast<WORD>(pos.y)));
    }
}

// ---- Destruction -------------------------------------------------------------------

BOOL DestroyPlatformWindow(HWND hWnd)
{
    HWND__* w = LookupWindow(hWnd);
    if (!w)
        return FALSE;
    if (w->m_destroying)
        return TRUE;
    w->m_destroying = true;

    // Owned windows go with their owner.
    for (HWND other : LiveWindows())
        if (HWND__* o = LookupWindow(other); o && o != w && !(o->m_style & WS_CHILD) && o->m_hOwner == w)
            ::DestroyWindow(other);

    if (w->m_outer && (w->m_style & WS_VISIBLE)) {
        w->m_style &= ~WS_VISIBLE;
        w->m_outer->hide();
    }
    if (::GetActiveWindow() == hWnd)
        ::SetActiveWindow(nullptr);

    SendDestroy(hWnd);
    FinishDestroy(hWnd);
    return TRUE;
}

void ReleasePlatformWindow(HWND hWnd)
{
    if (HWND__* w = LookupWindow(hWnd)) {
        w->m_pWnd = nullptr;
        windowsystem::ReleaseWindowRecord(w);
    }
}
