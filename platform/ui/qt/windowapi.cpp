/*
 * Provides the platform's window calls on top of Qt widgets: messages, show state, hierarchy,
 * geometry, painting, focus and input state. A handle leads to a record with the window's style,
 * text, children and drawing surface; calls look it up first, and often again after a message,
 * since a handler may destroy the window. Sent messages run at once through the window's
 * WindowProc, posted ones wait in Qt's queue for MessageDispatcher. Drawing goes to m_surface,
 * what still needs painting is kept in m_update, and windowsystem brings the surface to the
 * screen.
 */
#include "platform/ui/winapi/windowapi.h"

#include "platform/base/textbuffer.h"
#include "platform/gdi/qt/DeviceContext.h"
#include "platform/gdi/qt/qtgdi.h"
#include "platform/ui/winapi/WindowClassProc.h"
#include "platform/ui/qt/ControlWindow.h"
#include "platform/ui/qt/DisabledInput.h"
#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/winapi/cursors.h"
#include "platform/ui/winapi/messageloop.h"
#include "platform/ui/winapi/scrollbars.h"
#include "platform/ui/winapi/windowobjects.h"
#include "platform/ui/qt/windowhandle.h"
#include "platform/ui/qt/windowsystem.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QPixmap>
#include <QLayout>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>
#include <QStyleHints>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>

using windowsystem::ClientRectInWidget;

namespace {

// A record may still be found when its m_pWnd is null. Such a window cannot take messages, so it
// does not count as a window here.
bool Alive(HWND hwnd)
{
    HWND__* w = LookupWindow(hwnd);
    return w && w->m_pWnd;
}

// ---- Posted messages ---------------------------------------------------------

const QEvent::Type kPostedMessageEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// Carries the window's serial beside its handle, because the handle may belong to another window
// by the time the message is delivered. A null handle makes it a message to the thread.
class PostedMessage : public QEvent {
public:
    PostedMessage(HWND hwnd, std::uint64_t serial, UINT message, WPARAM wParam, LPARAM lParam)
        : QEvent(kPostedMessageEvent), m_hwnd(hwnd), m_serial(serial), m_message(message), m_wParam(wParam),
          m_lParam(lParam)
    {
    }
    HWND m_hwnd;
    std::uint64_t m_serial;
    UINT m_message;
    WPARAM m_wParam;
    LPARAM m_lParam;
};

// Receives the posted messages from Qt's queue and hands each to its window
// when that window is still the one it was posted to.
class MessageDispatcher : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() != kPostedMessageEvent)
            return QObject::event(e);
        auto* m = static_cast<PostedMessage*>(e);
        NoteMessageForIdle();
        // Without a window there is no procedure to call: WM_QUIT ends the event loop with its
        // exit code, and other messages are only offered to PreTranslate.
        if (!m->m_hwnd) {
            if (m->m_message == WM_QUIT)
                QCoreApplication::exit(static_cast<int>(m->m_wParam));
            else
                windowsystem::PreTranslate(nullptr, m->m_message, m->m_wParam, m->m_lParam);
            return true;
        }
        if (WindowSerial(m->m_hwnd) != m->m_serial || !Alive(m->m_hwnd))
            return true;
        // A true result means that PreTranslate has used the message up. It may also have
        // destroyed the window, so Alive is asked once more before sending.
        if (!windowsystem::PreTranslate(m->m_hwnd, m->m_message, m->m_wParam, m->m_lParam) && Alive(m->m_hwnd))
            ::SendMessage(m->m_hwnd, m->m_message, m->m_wParam, m->m_lParam);
        return true;
    }
};

MessageDispatcher* Dispatcher()
{
    static MessageDispatcher* dispatcher = nullptr;
    if (!dispatcher && QCoreApplication::instance()) {
        // It goes with the application, which outlives every window.
        dispatcher = new MessageDispatcher;
        dispatcher->setParent(QCoreApplication::instance());
        // Clearing the pointer lets an application created later in the same process get a
        // dispatcher of its own, where the old pointer would lead to a deleted object.
        QObject::connect(QCoreApplication::instance(), &QObject::destroyed, [] { dispatcher = nullptr; });
    }
    return dispatcher;
}

// ---- The desktop ---------------------------------------------------------------

HWND__* Desktop()
{
    // The desktop is recognised by this record's address; the geometry calls compare with it, so
    // they work for it without a widget.
    static HWND__ desktop;
    return &desktop;
}

// Covers the primary screen only. Without a GUI application or a screen, a fixed size lets layout
// calculations go on.
QRect ScreenRect()
{
    if (QGuiApplication* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        if (QScreen* screen = app->primaryScreen())
            return screen->geometry();
    return QRect(0, 0, 1024, 768);
}

// WS_CHILD decides which link counts: a child has a parent, any other window at most an owner.
HWND ParentOf(HWND__* w)
{
    return (w->m_style & WS_CHILD) ? w->m_hParent : w->m_hOwner;
}

// Null for a window that is not a child or whose parent has gone. The result points into the
// parent's own list, so changes to that list show through it.
std::vector<HWND>* Siblings(HWND__* w)
{
    HWND__* parent = LookupWindow(w->m_hParent);
    return (parent && (w->m_style & WS_CHILD)) ? &parent->m_children : nullptr;
}

} // namespace

// ---- Messages ---------------------------------------------------------------

LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The handler has run by the time this returns. A window that has gone gives 0, which the
    // caller cannot tell from a handler's own 0.
    HWND__* w = LookupWindow(hWnd);
    if (!w || !w->m_pWnd)
        return 0;
    windowsystem::MessageScope scope(hWnd, message, wParam, lParam);
    // While m_preSubclass is set, the window object's own procedure is passed over and only the
    // default handling runs.
    if (w->m_preSubclass)
        return ::DefWindowProc(hWnd, message, wParam, lParam);
    return w->m_pWnd->WindowProc(message, wParam, lParam);
}

BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    // A null handle is accepted and posts to the thread; a handle whose window has gone is
    // refused.
    if (hWnd && !Alive(hWnd))
        return FALSE;
    MessageDispatcher* dispatcher = Dispatcher();
    if (!dispatcher)
        return FALSE;
    // Qt owns the event from here and deletes it after delivery.
    QCoreApplication::postEvent(dispatcher, new PostedMessage(hWnd, WindowSerial(hWnd), message, wParam, lParam));
    return TRUE;
}

void PostQuitMessage(int nExitCode)
{
    // Goes into the same queue, so messages posted earlier are delivered before the event loop
    // ends.
    PostMessage(nullptr, WM_QUIT, static_cast<WPARAM>(nExitCode), 0);
}

// The same name gets the same number for as long as the process runs, whatever the case of its
// ASCII letters: the first name registered gets 0xC000, and so does its upper-case spelling. The
// numbers end at 0xFFFF; after that, new names get 0.
UINT RegisterWindowMessage(LPCSTR lpString)
{
    static std::map<std::string, UINT> registered;
    static UINT next = 0xC000;
    if (!lpString || !*lpString)
        return 0;
    std::string key = lpString;
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    auto it = registered.find(key);
    if (it != registered.end())
        return it->second;
    if (next > 0xFFFF)
        return 0;
    registered[key] = next;
    return next++;
}

LRESULT DefWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND__* w = LookupWindow(hWnd);
    if (!w)
        return 0;

    // Dialogs and controls: their class's behaviour comes first.
    if (std::shared_ptr<WindowClassProc> proc = w->m_classProc) {
        // The shared pointer keeps the class's procedure alive even if handling the message
        // destroys the window. When DefProc returns true, its result is final; otherwise the
        // general handling below follows, provided the window still exists.
        LRESULT result = 0;
        if (proc->DefProc(hWnd, message, wParam, lParam, &result))
            return result;
        if (!LookupWindow(hWnd))
            return result;
    }

    switch (message) {
    case WM_CLOSE:
        ::DestroyWindow(hWnd);
        return 0;

    // Painting nothing still takes over the update region and erases the background; without this
    // the region would stay pending.
    case WM_PAINT: {
        PAINTSTRUCT ps;
        ::BeginPaint(hWnd, &ps);
        ::EndPaint(hWnd, &ps);
        return 0;
    }

    // Between BeginPaint and EndPaint only the region being painted is erased; at other times that
    // region is empty and the whole surface is. Returning 0 tells BeginPaint that the background
    // is still to be filled.
    case WM_ERASEBKGND:
        if (!w->m_hasBackground)
            return 0;
        windowsystem::EraseSurface(w, w->m_paintRegion.isEmpty() ? QRegion(w->m_surface.rect()) : w->m_paintRegion);
        return 1;

    // The parent is asked first, and through it its own parents, so any of them can decide the
    // cursor for a child by answering nonzero. Only then does this window set its class cursor, or
    // the arrow outside the client area.
    case WM_SETCURSOR: {
        HWND parent = (w->m_style & WS_CHILD) ? w->m_hParent : nullptr;
        if (parent && ::SendMessage(parent, WM_SETCURSOR, wParam, lParam))
            return TRUE;
        // LOWORD is unsigned; the cast restores negative hit codes, so that 0xFFFE compares equal
        // to HTERROR (-2).
        int hit = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)));
        if (hit == HTCLIENT) {
            if (w->m_classCursor)
                ::SetCursor(w->m_classCursor);
        } else if (hit != HTERROR) {
            ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
        }
        return FALSE;
    }

    // The point comes in screen coordinates, which can be negative on a screen left of the primary
    // one, so it is read with its sign. What lies inside the widget but in neither the client area
    // nor a bar counts as border.
    case WM_NCHITTEST: {
        if (!w->m_widget)
            return HTNOWHERE;
        QPoint p = w->m_widget->mapFromGlobal(QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
        if (!w->m_widget->rect().contains(p))
            return HTNOWHERE;
        if (ClientRectInWidget(w).contains(p))
            return HTCLIENT;
        if (windowsystem::ScrollBarRect(w, SB_VERT).contains(p))
            return HTVSCROLL;
        if (windowsystem::ScrollBarRect(w, SB_HORZ).contains(p))
            return HTHSCROLL;
        return HTBORDER;
    }

    // A nonzero answer from the parent is final, so a parent can keep a click on its child from
    // activating the window.
    case WM_MOUSEACTIVATE: {
        HWND parent = (w->m_style & WS_CHILD) ? w->m_hParent : nullptr;
        if (parent)
            if (LRESULT r = ::SendMessage(parent, WM_MOUSEACTIVATE, wParam, lParam))
                return r;
        return MA_ACTIVATE;
    }

    // The hit code in wParam names the bar. BeginTracking expects widget coordinates, so the
    // screen point is converted first.
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        if ((wParam == HTHSCROLL || wParam == HTVSCROLL) && w->m_widget) {
            QPoint p = w->m_widget->mapFromGlobal(QPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
            scrollbarinput::BeginTracking(w, wParam == HTHSCROLL ? SB_HORZ : SB_VERT, p);
        }
        return 0;

    // What a child leaves unhandled climbs to its parent, and so on up to the first window that is
    // not a child.
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
        if ((w->m_style & WS_CHILD) && w->m_hParent)
            return ::SendMessage(w->m_hParent, message, wParam, lParam);
        return 0;

    // An ordinary child keeps the text in its record only. A title is shown for top-level windows
    // and for MDI children, whose title belongs to the frame around them.
    case WM_SETTEXT:
        w->m_text = reinterpret_cast<LPCSTR>(lParam);
        if (!(w->m_style & WS_CHILD) || w->m_mdiFrame) {
            QWidget* titled = w->m_mdiFrame ? static_cast<QWidget*>(w->m_mdiFrame) : w->m_widget;
            if (titled)
                titled->setWindowTitle(windowsystem::TextToQt(w->m_text));
        }
        return TRUE;

    // Hands the previous icon back to the sender; nothing is deleted here. One icon is kept,
    // whichever size wParam names.
    case WM_SETICON: {
        HICON previous = w->m_icon;
        w->m_icon = reinterpret_cast<HICON>(lParam);
        QWidget* titled = w->m_mdiFrame ? static_cast<QWidget*>(w->m_mdiFrame) : w->m_widget;
        if (titled && (!(w->m_style & WS_CHILD) || w->m_mdiFrame)) {
            const QPixmap picture = IconPixmap(w->m_icon);
            titled->setWindowIcon(picture.isNull() ? QIcon() : QIcon(picture));
            // The first icon of an unowned top-level window (the program's
            // main window) stands for the program: the task bar and the
            // dialogs show it rather than the toolkit's own.
            if (!(w->m_style & WS_CHILD) && !w->m_hOwner && !picture.isNull() && QApplication::windowIcon().isNull())
                QApplication::setWindowIcon(QIcon(picture));
        }
        return reinterpret_cast<LRESULT>(previous);
    }

    case WM_GETICON:
        return reinterpret_cast<LRESULT>(w->m_icon);

    case WM_GETTEXT:
        return CopyTextToBuffer(w->m_text.str(), reinterpret_cast<LPSTR>(lParam), static_cast<int>(wParam));

    case WM_GETTEXTLENGTH:
        return w->m_text.GetLength();

    case WM_TIMER:
        if (lParam) {
            auto proc = reinterpret_cast<TIMERPROC>(lParam);
            proc(hWnd, WM_TIMER, static_cast<UINT_PTR>(wParam), 0);
        }
        return 0;

    // An activated window takes the focus itself, unless the high word says that it is minimized.
    // A window that wants the focus elsewhere handles the message before it gets here.
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam))
            ::SetFocus(hWnd);
        return 0;

    default:
        return 0;
    }
}

// ---- Windows ----------------------------------------------------------------

BOOL IsWindow(HWND hWnd)
{
    return Alive(hWnd) ? TRUE : FALSE;
}

BOOL DestroyWindow(HWND hWnd)
{
    HWND__* w = LookupWindow(hWnd);
    if (!w || !w->m_pWnd)
        return FALSE;
    return w->m_pWnd->DestroyWindow();
}

// Reads the style bits of the window and its ancestors up to the first non-child. One hidden
// ancestor is enough for FALSE, while being covered or minimized makes no difference.
BOOL IsWindowVisible(HWND hWnd)
{
    for (HWND__* w = LookupWindow(hWnd); w; w = (w->m_style & WS_CHILD) ? LookupWindow(w->m_hParent) : nullptr) {
        if (!(w->m_style & WS_VISIBLE))
            return FALSE;
        if (!(w->m_style & WS_CHILD))
            return TRUE;
    }
    // Reached by a handle without a window, which gives FALSE, or by a child whose chain ends at a
    // missing parent with each window so far visible, which gives TRUE.
    return hWnd && LookupWindow(hWnd) ? TRUE : FALSE;
}

BOOL ShowWindow(HWND hWnd, int nCmdShow)
{
    // The result tells whether the window was visible before, not whether the call succeeded.
    HWND__* w = LookupWindow(hWnd);
    if (!w || !w->m_outer)
        return FALSE;
    BOOL wasVisible = (w->m_style & WS_VISIBLE) ? TRUE : FALSE;
    bool show = nCmdShow != SW_HIDE;
    // WM_SHOWWINDOW is sent only when visibility changes, and before the style and the widget do.
    if (show != static_cast<bool>(wasVisible)) {
        ::SendMessage(hWnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        if (!LookupWindow(hWnd))
            return wasVisible;
    }

    QWidget* outer = w->m_outer;
    // An MDI child carries WS_CHILD, yet its frame can be maximized and minimized like a top-level
    // window. Other children can only be shown or hidden.
    bool topLevel = !(w->m_style & WS_CHILD) || w->m_mdiFrame;
    bool waitForSize = false;
    QSize sizeBefore;
    // In each case the style bits are written before the Qt call, since showing a widget can run
    // handlers that ask for the window's state.
    switch (nCmdShow) {
    case SW_HIDE:
        w->m_style &= ~WS_VISIBLE;
        outer->hide();
        break;
    case SW_SHOWMAXIMIZED:
        w->m_style |= WS_VISIBLE;
        if (topLevel) {
            w->m_style |= WS_MAXIMIZE;
            w->m_style &= ~WS_MINIMIZE;
            // The window manager may carry out the maximizing later. The size is noted beforehand,
            // so that WaitForNewSize below has something to compare with; an already maximized
            // visible window would never change and is not waited for.
            waitForSize = !(outer->isMaximized() && wasVisible) && !w->m_mdiFrame;
            sizeBefore = outer->size();
            outer->showMaximized();
        } else {
            outer->show();
        }
        break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
        w->m_style |= WS_VISIBLE;
        if (topLevel) {
            w->m_style |= WS_MINIMIZE;
            w->m_style &= ~WS_MAXIMIZE;
            outer->showMinimized();
        } else {
            outer->show();
        }
        break;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
        w->m_style |= WS_VISIBLE;
        w->m_style &= ~(WS_MAXIMIZE | WS_MINIMIZE);
        if (topLevel)
            outer->showNormal();
        else
            outer->show();
        break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWNA:
        w->m_style |= WS_VISIBLE;
        if (topLevel)
            windowsystem::ShowWithoutActivating(outer);
        else
            outer->show();
        break;
    default:
        w->m_style |= WS_VISIBLE;
        outer->show();
        break;
    }
    // Showing or hiding can deliver events at once, and their handlers may have destroyed the
    // window. Neither w nor outer may be used before this test.
    if (!LookupWindow(hWnd))
        return wasVisible;
    // Its owned windows go over it as it comes on the screen, not after it
    // has covered them for a while.
    if (show && !wasVisible && !(w->m_style & WS_CHILD))
        windowsystem::KeepOwnedWindowsAbove(w);
    if (waitForSize && LookupWindow(hWnd))
        windowsystem::WaitForNewSize(outer, sizeBefore);
    if (LookupWindow(hWnd))
        windowsystem::SyncClientArea(w);
    return wasVisible;
}

BOOL IsWindowEnabled(HWND hWnd)
{
    HWND__* w = LookupWindow(hWnd);
    return w && !(w->m_style & WS_DISABLED) ? TRUE : FALSE;
}

BOOL EnableWindow(HWND hWnd, BOOL bEnable)
{
    HWND__* w = LookupWindow(hWnd);
    if (!w)
        return FALSE;
    // The result is the earlier state: TRUE when the window was disabled before.
    BOOL wasDisabled = (w->m_style & WS_DISABLED) ? TRUE : FALSE;
    // Nothing is done or sent when the state stays the same: enabling a window that is not
    // disabled compares true with true and returns.
    if (static_cast<bool>(bEnable) == !wasDisabled)
        return wasDisabled;
    if (bEnable)
        w->m_style &= ~WS_DISABLED;
    else
        w->m_style |= WS_DISABLED;
    // A control shows its own state; any other window only refuses input,
    // its children drawn as they are (a dialog's owner is not greyed).
    if (ControlWindow* control = ControlWindow::Of(hWnd); control && control->Widget())
        control->Widget()->setEnabled(bEnable != FALSE);
    if (!bEnable)
        disabledinput::Watch();
    // A disabled window must not keep the focus, or typed keys would still go to it.
    if (!bEnable && ::GetFocus() == hWnd)
        windowsystem::ChangeFocus(nullptr);
    ::SendMessage(hWnd, WM_ENABLE, bEnable, 0);
    return wasDisabled;
}

BOOL IsIconic(HWND hWnd)
{
    HWND__* w = LookupWindow(hWnd);
    return w && windowsystem::IsMinimized(w) ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hWnd)
{
    HWND__* w = LookupWindow(hWnd);
    return w && windowsystem::IsMaximized(w) ? TRUE : FALSE;
}

// Climbs from hWnd through parents as long as WS_CHILD is set. Owned windows are therefore not
// children, and a window is not its own child.
BOOL IsChild(HWND hWndParent, HWND hWnd)
{
    for (HWND__* w = LookupWindow(hWnd); w && (w->m_style & WS_CHILD); w = LookupWindow(w->m_hParent))
        if (w->m_hParent == hWndParent)
            return TRUE;
    return FALSE;
}

HWND GetParent(HWND hWnd)
{
    HWND__* w = LookupWindow(hWnd);
    return w ? LookupWindow(ParentOf(w)) : nullptr;
}

HWND SetParent(HWND hWndChild, HWND hWndNewParent)
{
    HWND__* w = LookupWindow(hWndChild);
    HWND__* parent = LookupWindow(hWndNewParent);
    // Only an ordinary child can move, and only to a parent that exists. In other cases the result
    // is null and nothing changes.
    if (!w || !(w->m_style & WS_CHILD) || !parent || w->m_mdiFrame)
        return nullptr;
    HWND old = w->m_hParent;
    if (HWND__* p = LookupWindow(old))
        p->m_children.erase(std::remove(p->m_children.begin(), p->m_children.end(), w), p->m_children.end());
    // The child leaves the old parent's list before it joins the new one, so it is listed once
    // even when both are the same window; it then comes last.
    w->m_hParent = parent;
    parent->m_children.push_back(w);
    // QWidget::setParent hides the widget and resets its position, so the position is saved and
    // applied again, now relative to the new parent, and a visible child is shown again.
    QPoint pos = w->m_outer->pos();
    w->m_outer->setParent(windowsystem::ChildHost(parent));
    w->m_outer->move(pos);
    if (w->m_style & WS_VISIBLE)
        w->m_outer->show();
    return old;
}

void SetWindowOwner(HWND hWnd, HWND hWndOwner)
{
    if (HWND__* w = LookupWindow(hWnd))
        w->m_hOwner = hWndOwner;
}

HWND GetWindow(HWND hWnd, UINT uCmd)
{
    HWND__* w = LookupWindow(hWnd);
    if (!w)
        return nullptr;
    if (uCmd == GW_CHILD)
        return w->m_children.empty() ? nullptr : w->m_children.front();
    if (uCmd == GW_OWNER)
        return LookupWindow(w->m_hOwner);
    std::vector<HWND>* siblings = Siblings(w);
    // A window without a list of siblings is its own first and last, and has no next or previous
    // one.
    if (!siblings || siblings->empty())
        return uCmd == GW_HWNDFIRST || uCmd == GW_HWNDLAST ? hWnd : nullptr;
    auto it = std::find(siblings->begin(), siblings->end(), hWnd);
    switch (uCmd) {
    case GW_HWNDFIRST: return siblings->front();
    case GW_HWNDLAST: return siblings->back();
    // find gives end() for a window that is not listed, which may be neither advanced nor read;
    // hence the tests before stepping either way.
    case GW_HWNDNEXT: return it != siblings->end() && it + 1 != siblings->end() ? *(it + 1) : nullptr;
    case GW_HWNDPREV: return it != siblings->begin() && it != siblings->end() ? *(it - 1) : nullptr;
    default: return nullptr;
    }
}

HWND GetDlgItem(HWND hDlg, int nIDDlgItem)
{
    HWND__* w = LookupWindow(hDlg);
    if (!w)
        return nullptr;
    // Looks at direct children only. When several have the same id, the first in the list is
    // returned.
    for (HWND child : w->m_children)
        if (static_cast<int>(child->m_id) == nIDDlgItem)
            return child;
    return nullptr;
}

int GetDlgCtrlID(HWND hWnd)
{
    HWND__* w = LookupWindow(hWnd);
    return w ? static_cast<int>(w->m_id) : 0;
}

HWND GetDesktopWindow()
{
    return Desktop();
}

LONG GetWindowLong(HWND hWnd, int nIndex)
{
    HWND__* w = LookupWindow(hWnd);
    if (!w)
        return 0;
    switch (nIndex) {
    case GWL_STYLE: return static_cast<LONG>(w->m_style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->m_exStyle);
    case GWL_ID: return static_cast<LONG>(w->m_id);
    default: return 0;
    }
}

LONG SetWindowLong(HWND hWnd, int nIndex, LONG dwNewLong)
{
    HWND__* w = LookupWindow(hWnd);
    if (!w)
        return 0;
    LONG old = GetWindowLong(hWnd, nIndex);
    const DWORD frameBits = WS_HSCROLL | WS_VSCROLL | WS_BORDER | WS_CAPTION;
    switch (nIndex) {
    case GWL_STYLE: {
        // The XOR leaves just the bits that differ: only when a border, caption or scroll-bar bit
        // is among them does the frame have to be laid out again.
        DWORD changed = (w->m_style ^ static_cast<DWORD>(dwNewLong));
        // Visibility and the enabled state keep going through their own calls.
        w->m_style = (static_cast<DWORD>(dwNewLong) & ~(WS_VISIBLE | WS_DISABLED)) |
                     (w->m_style & (WS_VISIBLE | WS_DISABLED));
        if (changed & frameBits)
            windowsystem::NonClientChanged(w);
        break;
    }
    case GWL_EXSTYLE: {
        DWORD changed = w->m_exStyle ^ static_cast<DWORD>(dwNewLong);
        w->m_exStyle = static_cast<DWORD>(dwNewLong);
        if (changed & WS_EX_CLIENTEDGE)
            windowsystem::NonClientChanged(w);
        break;
    }
    case GWL_ID:
        w->m_id = static_cast<UINT>(dwNewLong);
        break;
    default:
        break;
    }
    return old;
}

int GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount)
{
    // Asked by message and not read from the record, so that a control can answer with the text it
    // holds itself.
    return static_cast<int>(::SendMessage(hWnd, WM_GETTEXT, static_cast<WPARAM>(nMaxCount),
                                          reinterpret_cast<LPARAM>(lpString)));
}

int GetWindowTextLength(HWND hWnd)
{
    return static_cast<int>(::SendMessage(hWnd, WM_GETTEXTLENGTH));
}

BOOL SetWindowText(HWND hWnd, LPCSTR lpString)
{
    if (!Alive(hWnd))
        return FALSE;
    // A null text is sent as an empty one, because the default handling assigns whatever pointer
    // arrives.
    return ::SendMessage(hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(lpString ? lpString : "")) ? TRUE : FALSE;
}

HWND WindowFromPoint(POINT point)
{
    // Qt finds the innermost widget, which can be an inner part of a control. The climb ends at
    // the nearest widget that stands for a window; null means that the point lies over none of
    // them.
    QWidget* widget = QApplication::widgetAt(point.x, point.y);
    for (; widget; widget = widget->parentWidget())
        if (auto* ww = dynamic_cast<WindowWidget*>(widget))
            if (HWND__* w = ww->Window())
                return w;
    return nullptr;
}

// ---- Geometry ---------------------------------------------------------------

BOOL GetClientRect(HWND hWnd, LPRECT lpRect)
{
    if (!lpRect)
        return FALSE;
    if (hWnd == Desktop()) {
        QRect s = ScreenRect();
        ::SetRect(lpRect, 0, 0, s.width(), s.height());
        return TRUE;
    }
    HWND__* w = LookupWindow(hWnd);
    if (!w)
        return FALSE;
    // Client coordinates start at (0, 0), so right and bottom are simply the width and the height.
    QRect client = ClientRectInWidget(w);
    ::SetRect(lpRect, 0, 0, client.width(), client.height());
    return TRUE;
}

BOOL GetWindowRect(HWND hWnd, LPRECT lpRect)
{
    if (!lpRect)
        return FALSE;
    if (hWnd == Desktop()) {
        QRect s = ScreenRect();
        ::SetRect(lpRect, s.left(), s.top(), s.left() + s.width(), s.top() + s.height());
        return TRUE;
    }
    HWND__* w = LookupWindow(hWnd);
    if (!w || !w->m_outer)
        return FALSE;
    // The outer widget includes an MDI child's frame. The far edges are origin plus size, because
    // a RECT excludes them while QRect::right() and bottom() name the last pixel inside.
    QPoint origin = w->m_outer->mapToGlobal(QPoint(0, 0));
    ::SetRect(lpRect, origin.x(), origin.y(), origin.x() + w->m_outer->width(), origin.y() + w->m_outer->height());
    return TRUE;
}

BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint)
{
    HWND__* w = LookupWindow(hWnd);
    if (!lpPoint || (!w && hWnd != Desktop()))
        return FALSE;
    // For the desktop, client and screen coordinates are the same, so the point stays as it is and
    // the call succeeds.
    if (w) {
        QPoint origin = windowsystem::ClientOriginOnScreen(w);
        lpPoint->x += origin.x();
        lpPoint->y += origin.y();
    }
    return TRUE;
}

BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint)
{
    HWND__* w = LookupWindow(hWnd);
    if (!lpPoint || (!w && hWnd != Desktop()))
        return FALSE;
    if (w) {
        QPoint origin = windowsystem::ClientOriginOnScreen(w);
        lpPoint->x -= origin.x();
        lpPoint->y -= origin.y();
    }
    return TRUE;
}

int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints)
{
    // A window that is null or not found counts as the screen. From an origin of (100, 50) to one
    // of (30, 20), each point moves by (70, 30). The result packs the same shift into two signed
    // 16-bit halves.
    QPoint from = LookupWindow(hWndFrom) ? windowsystem::ClientOriginOnScreen(hWndFrom) : QPoint(0, 0);
    QPoint to = LookupWindow(hWndTo) ? windowsystem::ClientOriginOnScreen(hWndTo) : QPoint(0, 0);
    QPoint delta = from - to;
    for (UINT i = 0; i < cPoints; ++i) {
        lpPoints[i].x += delta.x();
        lpPoints[i].y += delta.y();
    }
    return MAKELONG(static_cast<WORD>(static_cast<SHORT>(delta.x())), static_cast<WORD>(static_cast<SHORT>(delta.y())));
}

BOOL MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint)
{
    return ::SetWindowPos(hWnd, nullptr, x, y, nWidth, nHeight, SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags)
{
    HWND__* w = LookupWindow(hWnd);
    if (!w || !w->m_outer)
        return FALSE;
    QWidget* outer = w->m_outer;
    bool child = (w->m_style & WS_CHILD) != 0;

    if (!(uFlags & SWP_NOMOVE)) {
        QPoint target(x, y);
        // A child's position is given in its parent's client area, while Qt counts from the widget
        // that holds it; ChildOrigin is the shift between the two.
        if (child) {
            if (HWND__* parent = LookupWindow(w->m_hParent))
                target += windowsystem::ChildOrigin(parent);
        }
        outer->move(target);
    }
    if (!(uFlags & SWP_NOSIZE)) {
        // The window's class hears of the requested size before the widget gets it. Negative sizes
        // become 0 below.
        if (std::shared_ptr<WindowClassProc> proc = w->m_classProc)
            proc->SizeRequested(cx, cy);
        outer->resize(std::max(cx, 0), std::max(cy, 0));
    }
    if (!(uFlags & SWP_NOZORDER)) {
        // Null is HWND_TOP and 1 is HWND_BOTTOM, so they are values with a meaning and not windows
        // to look up.
        if (hWndInsertAfter == nullptr)
            outer->raise();
        else if (hWndInsertAfter == reinterpret_cast<HWND>(1))
            outer->lower();
    }
    // A sub-window lays its widget out only when it gets to it; the window
    // needs its new client size now.
    if (w->m_mdiFrame && w->m_mdiFrame->layout())
        w->m_mdiFrame->layout()->activate();

    // Shown only after it has been moved and sized, so it does not flash up at its old place.
    // SW_SHOWNA leaves the active window alone.
    if (uFlags & SWP_SHOWWINDOW)
        ::ShowWindow(hWnd, SW_SHOWNA);
    else if (uFlags & SWP_HIDEWINDOW)
        ::ShowWindow(hWnd, SW_HIDE);
    if (!LookupWindow(hWnd))
        return TRUE;
    windowsystem::SyncClientArea(w);
    // Bringing the client area up to date can run a size handler that destroys the window, so it
    // is looked up again before its position is handled.
    if (LookupWindow(hWnd))
        windowsystem::SyncPosition(w);
    return TRUE;
}

BOOL BringWindowToTop(HWND hWnd)
{
    HWND__* w = LookupWindow(hWnd);
    if (!w || !w->m_outer)
        return FALSE;
    w->m_outer->raise();
    return TRUE;
}

// ---- Painting ---------------------------------------------------------------

BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase)
{
    HWND__* w = LookupWindow(hWnd);
    if (!w)
        return FALSE;
    // A RECT excludes its right and bottom edges, a QRect built from two points includes both,
    // hence the -1: 0 to 10 becomes the pixels 0 to 9. A null rectangle means the whole surface.
    QRegion region = lpRect ? QRegion(QRect(QPoint(lpRect->left, lpRect->top), QPoint(lpRect->right - 1, lpRect->bottom - 1)))
                            : QRegion(w->m_surface.rect());
    windowsystem::Invalidate(w, region, bErase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND hWnd, const RECT* lpRect)
{
    HWND__* w = LookupWindow(hWnd);
    if (!w)
        return FALSE;
    if (lpRect)
        w->m_update -= QRegion(QRect(QPoint(lpRect->left, lpRect->top), QPoint(lpRect->right - 1, lpRect->bottom - 1)));
    else
        w->m_update = QRegion();
    // With nothing left to paint, a pending erase is dropped too; otherwise it would take effect
    // at a later invalidation that did not ask for it.
    if (w->m_update.isEmpty())
        w->m_erase = false;
    return TRUE;
}

BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase)
{
    HWND__* w = LookupWindow(hWnd);
    if (!w)
        return FALSE;
    // Reports the bounding box of what is pending and leaves the region itself as it is, so the
    // paint still comes.
    QRect r = w->m_update.boundingRect();
    if (lpRect) {
        if (r.isEmpty())
            ::SetRectEmpty(lpRect);
        else
            ::SetRect(lpRect, r.left(), r.top(), r.right() + 1, r.bottom() + 1);
    }
    if (bErase && w->m_erase && !r.isEmpty()) {
        // Cleared before the message goes out, so the coming BeginPaint does not erase a second
        // time and a handler that calls this again does not loop.
        w->m_erase = false;
        HDC dc = ::GetDC(hWnd);
        ::SendMessage(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        ::ReleaseDC(hWnd, dc);
    }
    return r.isEmpty() ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND hWnd)
{
    HWND__* w = LookupWindow(hWnd);
    if (!w)
        return FALSE;
    // The handlers run now and not from the queue, and one of them may destroy the window; only if
    // it is still there is the result shown.
    windowsystem::PaintNow(w);
    if (LookupWindow(hWnd))
        windowsystem::ShowNow(w);
    return TRUE;
}

BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN, UINT flags)
{
    HWND__* w = LookupWindow(hWnd);
    if (!w)
        return FALSE;
    if (flags & RDW_INVALIDATE)
        ::InvalidateRect(hWnd, lprcUpdate, (flags & RDW_ERASE) && !(flags & RDW_NOERASE));
    if (flags & RDW_VALIDATE)
        ::ValidateRect(hWnd, lprcUpdate);
    if (flags & RDW_ALLCHILDREN) {
        // Works on a copy, since the calls below can run handlers that add or destroy children.
        // The children only have their areas marked here, without RDW_UPDATENOW; the painting
        // comes further down, this window first and then its children.
        std::vector<HWND> children = w->m_children;
        for (HWND child : children)
            if (LookupWindow(child))
                ::RedrawWindow(child, nullptr, nullptr, flags & ~RDW_UPDATENOW);
    }
    if (flags & RDW_FRAME)
        windowsystem::Show(w);
    if ((flags & RDW_UPDATENOW) && LookupWindow(hWnd)) {
        ::UpdateWindow(hWnd);
        if (flags & RDW_ALLCHILDREN) {
            std::vector<HWND> children = w->m_children;
            for (HWND child : children)
                if (LookupWindow(child))
                    ::UpdateWindow(child);
        }
    }
    return TRUE;
}

HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint)
{
    HWND__* w = LookupWindow(hWnd);
    if (!w || !lpPaint)
        return nullptr;
    std::memset(lpPaint, 0, sizeof(*lpPaint));
    w->m_beganPaint = true;
    // The pending region is taken over and cleared before any handler runs. An InvalidateRect made
    // while painting therefore collects in m_update for another paint and is not lost.
    w->m_paintRegion = w->m_update & QRegion(w->m_surface.rect());
    w->m_update = QRegion();
    bool erase = w->m_erase;
    w->m_erase = false;

    HDC dc = ::GetDC(hWnd);
    lpPaint->hdc = dc;
    // Confines the drawing to what was invalid, even when the handler paints its whole window.
    if (DeviceContext* d = DeviceContext::From(dc))
        d->SelectClip(&w->m_paintRegion, RGN_COPY);
    QRect bounds = w->m_paintRegion.boundingRect();
    if (!bounds.isEmpty())
        ::SetRect(&lpPaint->rcPaint, bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1);
    // Ends up TRUE only when an erase was due and WM_ERASEBKGND returned 0; the painting code then
    // has to fill the background itself.
    lpPaint->fErase = FALSE;
    if (erase)
        lpPaint->fErase = ::SendMessage(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint)
{
    HWND__* w = LookupWindow(hWnd);
    if (!w)
        return FALSE;
    if (lpPaint && lpPaint->hdc)
        ::ReleaseDC(hWnd, lpPaint->hdc);
    // Closes what BeginPaint opened. An empty paint region is also how the default WM_ERASEBKGND
    // knows that no painting is under way.
    w->m_paintRegion = QRegion();
    windowsystem::Show(w);
    return TRUE;
}

HDC GetDC(HWND hWnd)
{
    HWND__* w = LookupWindow(hWnd);
    if (!w)
        return nullptr;
    // The context draws straight onto the window's surface and stays listed with the window until
    // ReleaseDC, which also brings the drawing to the screen. Each GetDC therefore needs its
    // ReleaseDC.
    HDC dc = ::CreateSurfaceDC(&w->m_surface);
    if (dc)
        w->m_surfaceDCs.push_back(dc);
    return dc;
}

HDC GetWindowDC(HWND hWnd)
{
    return ::GetDC(hWnd);
}

int ReleaseDC(HWND hWnd, HDC hDC)
{
    if (!hDC)
        return 0;
    // The area drawn on has to be asked for before the context is deleted below. The deletion
    // happens even if the window has gone.
    if (HWND__* w = LookupWindow(hWnd)) {
        auto& dcs = w->m_surfaceDCs;
        dcs.erase(std::remove(dcs.begin(), dcs.end(), hDC), dcs.end());
        // What the DC drew is on the screen with the next paint of the window;
        // the rest of the window stays as it is there.
        if (const DeviceContext* d = DeviceContext::From(hDC))
            windowsystem::ShowArea(w, d->ReachedArea());
        else
            windowsystem::Show(w);
    }
    ::DeleteDC(hDC);
    return 1;
}

BOOL ScrollWindow(HWND hWnd, int dx, int dy, const RECT* lpRect, const RECT* lpClipRect)
{
    HWND__* w = LookupWindow(hWnd);
    if (!w || w->m_surface.isNull())
        return FALSE;
    QRect area = w->m_surface.rect();
    if (lpRect)
        area &= QRect(QPoint(lpRect->left, lpRect->top), QPoint(lpRect->right - 1, lpRect->bottom - 1));
    QRect clip = w->m_surface.rect();
    if (lpClipRect)
        clip &= QRect(QPoint(lpClipRect->left, lpClipRect->top), QPoint(lpClipRect->right - 1, lpClipRect->bottom - 1));

    windowsystem::SettleSurface(w);
    // Source and target overlap, so the pixels are read from a copy; read from the surface itself,
    // rows already overwritten would be moved a second time.
    QImage before = w->m_surface.copy(area);
    // Only pixels that land inside the clip are written. Scrolling an area of rows 0 to 99 by a dy
    // of -10 fills rows 0 to 89, with row 0 taken from row 10 of the copy.
    QRect moved = area.translated(dx, dy) & clip;
    QImage& s = w->m_surface;
    for (int y = moved.top(); y <= moved.bottom(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(before.constScanLine(y - dy - area.top()));
        QRgb* dst = reinterpret_cast<QRgb*>(s.scanLine(y));
        for (int x = moved.left(); x <= moved.right(); ++x)
            dst[x] = src[x - dx - area.left()];
    }
    // What lies in the area but received no moved pixels has to be painted anew: rows 90 to 99 in
    // that example.
    QRegion uncovered = QRegion(area & clip) - QRegion(moved);
    windowsystem::Invalidate(w, uncovered, true);

    // Children of the window move with its contents.
    if (!lpRect) {
        for (HWND child : w->m_children)
            if (HWND__* c = LookupWindow(child); c && c->m_outer)
                c->m_outer->move(c->m_outer->pos() + QPoint(dx, dy));
    }
    windowsystem::Show(w);
    return TRUE;
}

// ---- Focus, activation, capture --------------------------------------------

HWND SetFocus(HWND hWnd)
{
    // Null is accepted and takes the focus away; a window that has gone is refused and the focus
    // stays where it was.
    if (hWnd && !Alive(hWnd))
        return nullptr;
    return windowsystem::ChangeFocus(hWnd);
}

HWND GetFocus()
{
    return windowsystem::FocusWindow();
}

namespace {
// May name a window destroyed since, so it is read through LookupWindow.
HWND g_active = nullptr;
}

HWND GetActiveWindow()
{
    return LookupWindow(g_active);
}

HWND SetActiveWindow(HWND hWnd)
{
    HWND__* w = LookupWindow(hWnd);
    HWND old = LookupWindow(g_active);
    if (!w || old == hWnd)
        return old;
    // Recorded before any message, so that handlers asking for the active window already get the
    // new one. The old window is told first.
    g_active = hWnd;
    if (old)
        ::SendMessage(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 0), reinterpret_cast<LPARAM>(hWnd));
    // The old window's handler may have destroyed the new window or activated yet another; this
    // activation is then dropped. The 1 in the high word marks a minimized window, which the
    // default handling does not give the focus.
    if (LookupWindow(hWnd) && g_active == hWnd) {
        if (w->m_outer && w->m_outer->isVisible() && !(w->m_style & WS_CHILD))
            w->m_outer->activateWindow();
        ::SendMessage(hWnd, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, IsIconic(hWnd) ? 1 : 0), reinterpret_cast<LPARAM>(old));
    }
    return old;
}

HWND SetCapture(HWND hWnd)
{
    // A window that has gone leaves the capture as it is; the result is then its present holder.
    if (!Alive(hWnd))
        return windowsystem::CaptureWindow();
    return windowsystem::ChangeCapture(hWnd);
}

BOOL ReleaseCapture()
{
    windowsystem::ChangeCapture(nullptr);
    return TRUE;
}

HWND GetCapture()
{
    return windowsystem::CaptureWindow();
}

// ---- Input state and metrics ------------------------------------------------

SHORT GetKeyState(int nVirtKey)
{
    UINT vk = static_cast<UINT>(nVirtKey);
    // Two separate facts share the result: KEY_DOWN_BIT while the key is held, and bit 0 while a
    // key such as Caps Lock is switched on.
    SHORT state = windowsystem::IsKeyDown(vk) ? KEY_DOWN_BIT : 0;
    if (windowsystem::IsKeyToggled(vk))
        state = static_cast<SHORT>(state | 1);
    return state;
}

SHORT GetAsyncKeyState(int vKey)
{
    // Reports only whether the key is held, without the toggle bit of GetKeyState.
    return windowsystem::IsKeyDown(static_cast<UINT>(vKey)) ? KEY_DOWN_BIT : 0;
}

BOOL GetCursorPos(LPPOINT lpPoint)
{
    if (!lpPoint)
        return FALSE;
    QPoint p = windowsystem::PointerPosition();
    lpPoint->x = p.x();
    lpPoint->y = p.y();
    return TRUE;
}

BOOL SetCursorPos(int x, int y)
{
    windowsystem::SetPointerPosition(QPoint(x, y));
    return TRUE;
}

BOOL ClipCursor(const RECT* lpRect)
{
    // An empty rectangle stands for no limit, so null sets the pointer free again.
    if (!lpRect)
        windowsystem::SetPointerClip(QRect());
    else
        windowsystem::SetPointerClip(QRect(QPoint(lpRect->left, lpRect->top), QPoint(lpRect->right - 1, lpRect->bottom - 1)));
    return TRUE;
}

int GetSystemMetrics(int nIndex)
{
    // Screen and scroll-bar sizes are asked for at each call, as they can change; the others are
    // fixed, and an index not listed gives 0.
    switch (nIndex) {
    case SM_CXSCREEN: return ScreenRect().width();
    case SM_CYSCREEN: return ScreenRect().height();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL: return windowsystem::ScrollBarExtent();
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CYCAPTION: return 20;
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    default: return 0;
    }
}

UINT GetDoubleClickTime()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return static_cast<UINT>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
    // The platform's usual interval, for programs without a GUI application to ask.
    return 500;
}

BOOL MessageBeep(UINT)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        QApplication::beep();
    return TRUE;
}
