/*
 * Turns Qt's mouse, wheel, key, focus, size and paint happenings into Win32 messages for the
 * windows behind HWND records, and answers questions about the input state. The input functions
 * first record buttons, modifiers and pointer in one shared State, then choose the target window
 * and offer the message to the framework's pre-translate hook before sending it. Sizes and
 * invalidations meet in the window's surface: SyncClientArea replaces it, Invalidate collects what
 * is stale and PaintNow has it drawn. A handler may destroy its own window, so a record is looked
 * up again after a send before it is used further.
 */
#include "platform/ui/qt/windowsystem.h"
#include "platform/ui/winapi/currentmessage.h"

#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/winapi/frameworkhooks.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/gdi/qt/DeviceContext.h"
#include "platform/base/windows1252.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <array>

namespace windowsystem {

namespace {

// The one input state of the program, reached through S(). Its handles can go stale, so readers
// pass them through LookupWindow, and WindowGone clears those that name a dying window.
struct State {
    // The messages being handled, innermost first, each held by its scope
    // on the stack of the call that handles it.
    const MessageScope* innermost = nullptr;
    HWND capture = nullptr;
    HWND focus = nullptr;
    HWND pointer = nullptr;
    Qt::MouseButtons buttons;
    Qt::KeyboardModifiers modifiers;
    QPoint pointerPos;
    // In screen coordinates; an empty rectangle means the pointer is not confined.
    QRect pointerClip;
    // Indexed by virtual key. The mouse buttons and Shift, Ctrl and Alt are kept here too,
    // rewritten by RecordInputState.
    std::array<bool, 256> keys{};
    // Flips on a fresh press of a key, not on its auto-repeat.
    std::array<bool, 256> toggled{};
};

State& S()
{
    // Built at the first call, so code that runs during static initialisation finds it ready.
    static State state;
    return state;
}

// Whether the platform can hold the pointer for one widget (the offscreen
// and minimal platforms of tests cannot, and the capture works without).
bool CanGrabMouse()
{
    QString platform = QGuiApplication::platformName();
    return platform != "offscreen" && platform != "minimal";
}

// Gives the activation back to a window once another, shown without
// activation, is activated all the same.
class ActivationReturn : public QObject {
public:
    // Being a child of the shown widget, the filter goes away with it if no activation ever comes.
    ActivationReturn(QWidget* shown, QWidget* active) : QObject(shown), m_active(active) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::WindowActivate)
            return false;
        // The pointer is null once the widget has been deleted while this filter was waiting.
        if (m_active && m_active->isVisible())
            m_active->activateWindow();
        // One activation is answered, then the filter ends. It is running inside its own event
        // call here, so it cannot be deleted directly; returning false lets the widget still get
        // the event.
        deleteLater();
        return false;
    }

private:
    QPointer<QWidget> m_active;
};

// Notes whether the display has shown a top-level window (an expose event
// that leaves it exposed) since the watch was made.
class ExposureWatch : public QObject {
public:
    // With a null window nothing is watched and Exposed() stays false, so a wait on it runs to its
    // time limit.
    explicit ExposureWatch(QWindow* window) : m_window(window)
    {
        if (window)
            window->installEventFilter(this);
    }
    bool Exposed() const { return m_exposed; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Qt also sends an expose event when a window stops being visible, hence the second
        // question. The answer is latched: a later covering does not take it back.
        if (event->type() == QEvent::Expose && m_window && m_window->isExposed())
            m_exposed = true;
        return false;
    }

private:
    QPointer<QWindow> m_window;
    bool m_exposed = false;
};

// Lets the display catch up with a window the program just showed or
// resized, holding input back, until done() holds or half a second has
// passed; the program's own work must not wait for a display that never
// answers.
template <typename Done>
void WaitForDisplay(Done done)
{
    QElapsedTimer waited;
    waited.start();
    // The condition is tested first, so a wait that is already met costs nothing. The events
    // handled here can run timers and handlers of the program, which may destroy the window waited
    // for; conditions passed in must therefore end the wait when their window is gone.
    while (!done() && waited.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
}

// A record can be live with no framework object attached, and then nothing could handle a message.
// The lookup must come first: it compares addresses, so w may be a record already deleted, while
// reading m_pWnd needs a live one.
bool Alive(HWND__* w)
{
    return LookupWindow(w) != nullptr && w->m_pWnd != nullptr;
}

// Puts x in the low word and y in the high word as signed 16-bit values, so points left of or
// above the origin survive: (-5, 10) gives 0x000AFFFB, and a receiver reading the low word as a
// SHORT gets -5 back.
LPARAM PackPoint(QPoint p)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<SHORT>(p.x())), static_cast<WORD>(static_cast<SHORT>(p.y())));
}

// The virtual key of a Qt key; 0 for keys that have none here.
UINT VirtualKey(int key, Qt::KeyboardModifiers modifiers)
{
    const bool keypad = (modifiers & Qt::KeypadModifier) != 0;
    // Letters and digits have their ASCII codes as virtual keys, and Qt numbers them in sequence,
    // so the offset is enough: Key_C is 2 past Key_A and gives 'C'. The function keys work alike
    // from VK_F1.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<UINT>('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<UINT>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return VK_F1 + static_cast<UINT>(key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Backspace: return VK_BACK;
    // Qt reports Shift+Tab as a key of its own; here it is Tab again, and the Shift shows in the
    // key state.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Plus:
    case Qt::Key_Equal: return keypad ? VK_ADD : VK_OEM_PLUS;
    case Qt::Key_Minus:
    case Qt::Key_Underscore: return keypad ? VK_SUBTRACT : VK_OEM_MINUS;
    default: return 0;
    }
}

// Relies on the up and double-click messages following the down message of the same button, as in
// 0x0201, 0x0202 and 0x0203 for the left one. Returns 0 for further buttons, which makes
// MouseInput drop the event.
UINT ClientButtonMessage(Qt::MouseButton button, MouseAction action, bool doubleClicks)
{
    int base;
    switch (button) {
    case Qt::LeftButton: base = WM_LBUTTONDOWN; break;
    case Qt::RightButton: base = WM_RBUTTONDOWN; break;
    case Qt::MiddleButton: base = WM_MBUTTONDOWN; break;
    default: return 0;
    }
    if (action == MouseAction::release)
        return static_cast<UINT>(base + 1);
    // A window class without CS_DBLCLKS gets the second press of a double click as an ordinary
    // button down.
    if (action == MouseAction::doubleClick && doubleClicks)
        return static_cast<UINT>(base + 2);
    return static_cast<UINT>(base);
}

// The non-client message for a client one (only the left and right buttons
// and moves have one here).
UINT NonClientMessage(UINT clientMessage)
{
    switch (clientMessage) {
    case WM_MOUSEMOVE: return WM_NCMOUSEMOVE;
    case WM_LBUTTONDOWN: return WM_NCLBUTTONDOWN;
    case WM_LBUTTONUP: return WM_NCLBUTTONUP;
    case WM_LBUTTONDBLCLK: return WM_NCLBUTTONDBLCLK;
    case WM_RBUTTONDOWN: return WM_NCRBUTTONDOWN;
    case WM_RBUTTONUP: return WM_NCRBUTTONUP;
    default: return 0;
    }
}

// Sends a mouse message in client coordinates, with the button and modifier flags as last
// recorded, so RecordInputState must have run for the event. The hook may destroy the window even
// when it does not take the message.
void SendClientMouse(HWND__* w, UINT message, QPoint global)
{
    QPoint client = global - ClientOriginOnScreen(w);
    WPARAM flags = MouseKeyFlags();
    LPARAM lParam = PackPoint(client);
    if (PreTranslate(w, message, flags, lParam))
        return;
    if (Alive(w))
        ::SendMessage(w, message, flags, lParam);
}

// Climbs through child windows, MDI documents included, and stops at the first window that is not
// a child. An owned pop-up is its own top level, since its owner is not its parent.
HWND TopLevelOf(HWND__* w)
{
    while (w->m_hParent && (w->m_style & WS_CHILD))
        w = w->m_hParent;
    return w;
}

QColor BackgroundColor(const HWND__* w)
{
    COLORREF c = w->m_background;
    return QColor(GetRValue(c), GetGValue(c), GetBValue(c));
}

} // namespace

// ---- Geometry -------------------------------------------------------------------

int BorderWidth(const HWND__* w)
{
    // A caption means the frame is drawn outside the widget, by the window manager or the MDI
    // sub-window. WS_CAPTION contains the WS_BORDER bit, so both of its bits are compared and such
    // a window gets no second line. A child with WS_BORDER and WS_EX_CLIENTEDGE has a border of 3,
    // a captioned top-level window with the same edge 2.
    bool decorated = w->m_mdiFrame || (!(w->m_style & WS_CHILD) && (w->m_style & WS_CAPTION) == WS_CAPTION);
    int border = (!decorated && (w->m_style & WS_BORDER)) ? 1 : 0;
    if (w->m_exStyle & WS_EX_CLIENTEDGE)
        border += 2;
    return border;
}

int ScrollBarExtent()
{
    // Without a QApplication there is no widget style to ask, so a fixed width stands in.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        return QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    return 16;
}

bool HasScrollBar(const HWND__* w, int bar)
{
    if (w->m_barsForClass)
        return false;
    return (w->m_style & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) != 0;
}

int MenuBarHeight(const HWND__* w)
{
    // Asks for the wanted height, not the present one, because SyncClientArea sizes the bar from
    // this value.
    return w->m_menuBar ? w->m_menuBar->sizeHint().height() : 0;
}

// Takes border, menu bar, insets and scroll bars off the widget. With a border of 2, a vertical
// bar of 16 and nothing else, a 200 by 100 widget leaves a client area of 180 by 96 at (2, 2). A
// widget too small for its parts gives a size of 0, never a negative one.
QRect ClientRectInWidget(const HWND__* w)
{
    if (!w->m_widget)
        return QRect();
    int border = BorderWidth(w);
    int extent = ScrollBarExtent();
    int menu = MenuBarHeight(w);
    const RECT& nc = w->m_ncInsets;
    int width = w->m_widget->width() - 2 * border - nc.left - nc.right - (HasScrollBar(w, SB_VERT) ? extent : 0);
    int height = w->m_widget->height() - 2 * border - menu - nc.top - nc.bottom - (HasScrollBar(w, SB_HORZ) ? extent : 0);
    return QRect(border + nc.left, border + menu + nc.top, std::max(width, 0), std::max(height, 0));
}

QRect ScrollBarRect(const HWND__* w, int bar)
{
    if (!w->m_widget || !HasScrollBar(w, bar))
        return QRect();
    QRect client = ClientRectInWidget(w);
    int extent = ScrollBarExtent();
    // QRect::right() is the last column inside, so the bar starts one further. For a client area
    // of 180 columns from column 2, right() is 181 and a bar 16 wide fills columns 182 to 197.
    if (bar == SB_VERT)
        return QRect(client.right() + 1, client.top(), extent, client.height());
    return QRect(client.left(), client.bottom() + 1, client.width(), extent);
}

// The corner left over where both bars meet; empty unless the window has both.
QRect SizeBoxRect(const HWND__* w)
{
    if (!HasScrollBar(w, SB_VERT) || !HasScrollBar(w, SB_HORZ))
        return QRect();
    QRect client = ClientRectInWidget(w);
    int extent = ScrollBarExtent();
    return QRect(client.right() + 1, client.bottom() + 1, extent, extent);
}

QWidget* ChildHost(const HWND__* w)
{
    return w->m_childHost ? w->m_childHost : w->m_widget;
}

// What to add to a child's client position to place its widget. A separate host has its own
// coordinates and needs nothing added; in the window's own widget, children must be moved past the
// border, menu bar and insets.
QPoint ChildOrigin(const HWND__* w)
{
    if (w->m_childHost && w->m_childHost != w->m_widget)
        return QPoint(0, 0);
    return ClientRectInWidget(w).topLeft();
}

QPoint ClientOriginOnScreen(const HWND__* w)
{
    if (!w->m_widget)
        return QPoint(0, 0);
    return w->m_widget->mapToGlobal(ClientRectInWidget(w).topLeft());
}

// An MDI document's state is kept by its sub-window, not by the widget inside it, so the frame is
// asked first. Other child windows are never minimised.
bool IsMinimized(const HWND__* w)
{
    if (w->m_mdiFrame)
        return w->m_mdiFrame->isMinimized();
    if (!(w->m_style & WS_CHILD) && w->m_widget)
        return w->m_widget->isMinimized();
    return false;
}

bool IsMaximized(const HWND__* w)
{
    if (w->m_mdiFrame)
        return w->m_mdiFrame->isMaximized();
    if (!(w->m_style & WS_CHILD) && w->m_widget)
        return w->m_widget->isMaximized();
    return false;
}

// ---- Size, position and surface ------------------------------------------------

void SyncClientArea(HWND__* w)
{
    // Sizes set while the window is being created are not told; FinishWindowCreation sets
    // m_created and then calls this.
    if (!Alive(w) || w->m_destroying || !w->m_created)
        return;

    if (IsMinimized(w)) {
        // Told once for each minimising. The surface and the last told size stay as they were, so
        // the picture is still there on return.
        if (!w->m_minimized) {
            w->m_minimized = true;
            ::SendMessage(w, WM_SIZE, SIZE_MINIMIZED, 0);
        }
        return;
    }
    // Remembered because coming back to the same size must still be told with WM_SIZE.
    bool wasMinimized = w->m_minimized;
    w->m_minimized = false;

    QRect client = ClientRectInWidget(w);
    if (w->m_hosted)
        w->m_hosted->setGeometry(client);
    if (w->m_menuBar) {
        int border = BorderWidth(w);
        w->m_menuBar->setGeometry(border, border, w->m_widget->width() - 2 * border, MenuBarHeight(w));
    }

    QSize size = client.size();
    if (w->m_surface.size() != size) {
        // Painters still open on the old pixels must finish before these are copied and replaced.
        SettleSurface(w);
        QImage old = w->m_surface;
        QImage surface(size, QImage::Format_RGB32);
        surface.fill(BackgroundColor(w));
        // The old picture is kept at the top left corner. A painter cannot work on an empty image,
        // so this is skipped when the client area has no room.
        if (!old.isNull() && !size.isEmpty()) {
            QPainter p(&surface);
            p.drawImage(0, 0, old);
        }
        w->m_surface = surface;
        // The device contexts were bound to the old pixels; those in use across the resize go on
        // drawing into the new surface.
        RebindSurfaceDCs(w, false);

        bool redrawAll = ((w->m_classStyle & CS_HREDRAW) && old.width() != size.width()) ||
                         ((w->m_classStyle & CS_VREDRAW) && old.height() != size.height());
        // Growing from 100 to 120 columns leaves columns 100 to 119 stale. Shrinking leaves
        // nothing, unless the class asks for a full redraw on a change in that direction.
        QRegion exposed = redrawAll ? QRegion(0, 0, size.width(), size.height())
                                    : QRegion(0, 0, size.width(), size.height()) -
                                          QRegion(0, 0, old.width(), old.height());
        Invalidate(w, exposed, true);
    }

    // A new size, or the same size maximised or restored, is told.
    SIZE s{size.width(), size.height()};
    UINT type = IsMaximized(w) ? SIZE_MAXIMIZED : SIZE_RESTORED;
    if (!w->m_sizeKnown || wasMinimized || s.cx != w->m_clientSize.cx || s.cy != w->m_clientSize.cy ||
        type != w->m_sizeType) {
        // Stored before the message goes out: a handler that changes the size comes back in here
        // and must compare with the new values.
        w->m_sizeKnown = true;
        w->m_clientSize = s;
        w->m_sizeType = type;
        ::SendMessage(w, WM_SIZE, type, MAKELPARAM(static_cast<WORD>(s.cx), static_cast<WORD>(s.cy)));
    }
}

// Tells WM_MOVE when the window stands elsewhere than last told: in screen coordinates for
// top-level windows, in the parent's client coordinates for children.
void SyncPosition(HWND__* w)
{
    if (!Alive(w) || w->m_destroying || !w->m_created)
        return;
    RECT r;
    ::GetWindowRect(w, &r);
    POINT p{r.left, r.top};
    if (w->m_hParent && (w->m_style & WS_CHILD))
        ::ScreenToClient(w->m_hParent, &p);
    if (p.x == w->m_lastPos.x && p.y == w->m_lastPos.y)
        return;
    // Stored first, so that a handler which moves the window again is compared with this position.
    w->m_lastPos = p;
    ::SendMessage(w, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
}

// The WM_SIZE sent on the way may end the window, hence the second lookup. The whole widget is
// redrawn because the border parts may have changed while the client size did not.
void NonClientChanged(HWND__* w)
{
    if (!Alive(w))
        return;
    SyncClientArea(w);
    if (LookupWindow(w) && w->m_widget)
        w->m_widget->update();
}

void SetNonClientInsets(HWND__* w, const RECT& insets)
{
    const RECT& now = w->m_ncInsets;
    if (now.left == insets.left && now.top == insets.top && now.right == insets.right && now.bottom == insets.bottom)
        return;
    w->m_ncInsets = insets;
    NonClientChanged(w);
}

// ---- Painting ---------------------------------------------------------------------

void Invalidate(HWND__* w, const QRegion& region, bool erase)
{
    QRegion clipped = region & QRegion(0, 0, w->m_surface.width(), w->m_surface.height());
    if (clipped.isEmpty())
        return;
    w->m_update += clipped;
    if (erase)
        w->m_erase = true;
    // Qt counts from the widget's corner, so the region is moved past the border: with a border of
    // 2, client (0, 0) is widget (2, 2). Qt is only told to paint later.
    if (w->m_widget)
        w->m_widget->update(clipped.translated(ClientRectInWidget(w).topLeft()));
}

void PaintNow(HWND__* w)
{
    // The depth test stops a handler that asks for an immediate paint from starting another
    // WM_PAINT inside its own.
    if (!Alive(w) || w->m_update.isEmpty() || w->m_paintDepth > 0 || w->m_destroying)
        return;
    // A copy, to tell this paint's area from what the handler itself invalidates meanwhile.
    QRegion pending = w->m_update;
    w->m_beganPaint = false;
    ++w->m_paintDepth;
    ::SendMessage(w, WM_PAINT, 0, 0);
    if (!LookupWindow(w))
        return;
    // Reached only when the record still exists; after the window's end the counter is gone with
    // it.
    --w->m_paintDepth;
    // A handler that did not validate (no BeginPaint) must not be asked
    // again and again for the same area.
    if (!w->m_beganPaint) {
        // Areas added during the handler stay due, and the erase flag stays with them.
        w->m_update -= pending;
        if (w->m_update.isEmpty())
            w->m_erase = false;
    }
}

// Has the surface copied to the screen again. The update region is untouched, so this asks the
// window for no drawing of its own.
void Show(HWND__* w)
{
    if (w->m_widget)
        w->m_widget->update();
}

void ShowArea(HWND__* w, const QRegion& area)
{
    if (w->m_widget && !area.isEmpty())
        w->m_widget->update(area.translated(ClientRectInWidget(w).topLeft()));
}

// Brings the surface to the screen before returning, which matters when the caller will not get
// back to the event loop soon. Children, hidden windows and windows in the middle of a paint get
// an ordinary scheduled update instead, as Qt does not allow a repaint inside a paint.
void ShowNow(HWND__* w)
{
    QWidget* widget = w->m_widget;
    if (!widget || !widget->isWindow() || !widget->isVisible() || w->m_paintDepth > 0) {
        Show(w);
        return;
    }
    // A pop-up that was just shown is drawn only once the display has mapped
    // it; wait for that a little.
    if (QWindow* native = (w->m_style & WS_POPUP) ? widget->windowHandle() : nullptr) {
        // Events run during the wait, so the native window may vanish, and w and its widget with
        // it; both are checked before going on.
        QPointer<QWindow> watched(native);
        WaitForDisplay([&] { return !LookupWindow(w) || !watched || watched->isExposed(); });
        if (!LookupWindow(w))
            return;
    }
    widget->repaint();
}

// Qt lets one painter at a time work on an image, so this must come before another painter is
// opened on the surface or the surface is replaced.
void SettleSurface(HWND__* w)
{
    for (HDC dc : w->m_surfaceDCs)
        if (DeviceContext* d = DeviceContext::From(dc))
            d->EndOwnPainter();
}

// With windowGone the contexts are cut loose from the surface before the record that holds it is
// freed; a program may keep such a context longer than the window lives.
void RebindSurfaceDCs(HWND__* w, bool windowGone)
{
    for (HDC dc : w->m_surfaceDCs)
        if (DeviceContext* d = DeviceContext::From(dc))
            d->BindSurface(windowGone ? nullptr : &w->m_surface);
    if (windowGone)
        w->m_surfaceDCs.clear();
}

// Fills the region, in client coordinates, with the class background. A class without a background
// keeps its old pixels, and the window has to cover them itself.
void EraseSurface(HWND__* w, const QRegion& region)
{
    if (w->m_surface.isNull() || !w->m_hasBackground)
        return;
    SettleSurface(w);
    QPainter p(&w->m_surface);
    p.setClipRegion(region);
    p.fillRect(w->m_surface.rect(), BackgroundColor(w));
}

QString TextToQt(const char* text)
{
    QString out;
    // Read as unsigned, since bytes above 127 would otherwise be negative and miss their place in
    // the code page. A null text gives an empty string.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p)
        out += QChar(Windows1252Char(*p));
    return out;
}

// ---- The message being handled --------------------------------------------------

const CurrentMessage* Current()
{
    const MessageScope* scope = S().innermost;
    return scope ? &scope->Message() : nullptr;
}

} // namespace windowsystem

// Copies the innermost message being handled. Outside message handling it returns FALSE and leaves
// *pMsg as it was; time and point are not recorded and come back as zero.
BOOL GetCurrentMessage(MSG* pMsg)
{
    const windowsystem::CurrentMessage* m = windowsystem::Current();
    if (!m || !pMsg)
        return FALSE;
    *pMsg = MSG{m->hwnd, m->message, m->wParam, m->lParam, 0, POINT{0, 0}};
    return TRUE;
}

namespace windowsystem {

// The scopes form a chain through the call stack. When a WM_PAINT handler causes a WM_SIZE, that
// message is current until its scope ends, and then WM_PAINT is again. This holds as long as
// scopes are local variables, ended in reverse order.
MessageScope::MessageScope(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    : m_message{hwnd, message, wParam, lParam}, m_outer(S().innermost)
{
    S().innermost = this;
}

MessageScope::~MessageScope()
{
    S().innermost = m_outer;
}

// ---- Input from Qt ------------------------------------------------------------------

void RecordInputState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint global)
{
    State& s = S();
    s.buttons = buttons;
    s.modifiers = modifiers;
    s.pointerPos = global;
    s.keys[VK_LBUTTON] = buttons & Qt::LeftButton;
    s.keys[VK_RBUTTON] = buttons & Qt::RightButton;
    s.keys[VK_MBUTTON] = buttons & Qt::MiddleButton;
    s.keys[VK_SHIFT] = modifiers & Qt::ShiftModifier;
    s.keys[VK_CONTROL] = modifiers & Qt::ControlModifier;
    s.keys[VK_MENU] = modifiers & Qt::AltModifier;
}

// Built from the recorded state, in which a button just released is already up: letting go of the
// left button with Shift held gives MK_SHIFT alone.
UINT MouseKeyFlags()
{
    const State& s = S();
    UINT flags = 0;
    if (s.buttons & Qt::LeftButton)
        flags |= MK_LBUTTON;
    if (s.buttons & Qt::RightButton)
        flags |= MK_RBUTTON;
    if (s.buttons & Qt::MiddleButton)
        flags |= MK_MBUTTON;
    if (s.modifiers & Qt::ShiftModifier)
        flags |= MK_SHIFT;
    if (s.modifiers & Qt::ControlModifier)
        flags |= MK_CONTROL;
    return flags;
}

// True means the hook has dealt with the message and the caller must not send it. Without a hook
// it is false. The MSG carries the pointer's screen position, whatever lParam holds.
bool PreTranslate(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG msg{hwnd, message, wParam, lParam, 0, {S().pointerPos.x(), S().pointerPos.y()}};
    auto preTranslate = GetFrameworkHooks().preTranslateMessage;
    return preTranslate && preTranslate(&msg) != FALSE;
}

// Decides who hears of a mouse event. A scroll bar being tracked comes first, then the capture
// window; otherwise the window under the event is hit-tested, offered activation on a press, asked
// for its cursor and at last sent the message itself.
void MouseInput(HWND__* w, QMouseEvent* event, MouseAction action)
{
    QPoint global = event->globalPosition().toPoint();
    // While ClipCursor holds the pointer in a rectangle, the program sees it
    // there even where the desktop lets it go on.
    if (const QRect& clip = S().pointerClip; !clip.isEmpty()) {
        global.setX(std::clamp(global.x(), clip.left(), clip.right()));
        global.setY(std::clamp(global.y(), clip.top(), clip.bottom()));
    }
    RecordInputState(event->buttons(), event->modifiers(), global);
    // The pointer is over this window's widget (Qt sends the events of a
    // held button to the widget it went down on, wherever it is).
    if (w->m_widget && w->m_widget->rect().contains(event->position().toPoint()))
        S().pointer = w;

    // While a bar is tracked the windows see no mouse messages at all. Presses and the release of
    // other buttons are swallowed without ending the tracking.
    if (HWND__* tracked = scrollbarinput::TrackingWindow()) {
        QPoint p = tracked->m_widget->mapFromGlobal(global);
        if (action == MouseAction::move)
            scrollbarinput::TrackMove(tracked, p);
        else if (action == MouseAction::release && event->button() == Qt::LeftButton)
            scrollbarinput::EndTracking(tracked);
        return;
    }

    UINT message = action == MouseAction::move
                       ? WM_MOUSEMOVE
                       : ClientButtonMessage(event->button(), action, (w->m_classStyle & CS_DBLCLKS) != 0);
    if (message == 0)
        return;

    // A captured mouse talks to the capture window only, in its client
    // coordinates, wherever the pointer is.
    if (HWND__* capture = LookupWindow(S().capture)) {
        // Capture skips hit test, activation and cursor. Positions outside the window are normal
        // here and can be negative.
        SendClientMouse(capture, message, global);
        return;
    }

    LRESULT hit = ::SendMessage(w, WM_NCHITTEST, 0, PackPoint(global));
    if (!Alive(w))
        return;

    bool press = action == MouseAction::press || action == MouseAction::doubleClick;
    if (press) {
        HWND top = TopLevelOf(w);
        LRESULT activate = ::SendMessage(w, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top), MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
        if (!Alive(w))
            return;
        // MA_NOACTIVATE leaves the activation alone but lets the press through; the two answers
        // with EAT end the event here.
        if (activate == MA_ACTIVATE || activate == MA_ACTIVATEANDEAT)
            ::SetActiveWindow(top);
        if (activate == MA_ACTIVATEANDEAT || activate == MA_NOACTIVATEANDEAT)
            return;
    }

    ::SendMessage(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(static_cast<HWND>(w)),
                  MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(message)));
    if (!Alive(w))
        return;

    if (hit == HTCLIENT) {
        SendClientMouse(w, message, global);
        return;
    }
    // Outside the client area the hit code travels in wParam and the point stays in screen
    // coordinates. The middle button has no message there and is dropped.
    UINT ncMessage = NonClientMessage(message);
    if (ncMessage && !PreTranslate(w, ncMessage, static_cast<WPARAM>(hit), PackPoint(global)) && Alive(w))
        ::SendMessage(w, ncMessage, static_cast<WPARAM>(hit), PackPoint(global));
}

void WheelInput(HWND__* w, QWheelEvent* event)
{
    QPoint global = event->globalPosition().toPoint();
    RecordInputState(event->buttons(), event->modifiers(), global);
    // Vertical turning only. One notch is 120, the unit Win32 uses as well; a notch towards the
    // user is -120, which goes into the high word as 0xFF88.
    int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    // The wheel turns what the pointer is over, as on current Windows, not
    // what has the keyboard; a window that does not take it hands it to
    // its parent.
    WPARAM wParam = MAKEWPARAM(static_cast<WORD>(MouseKeyFlags()), static_cast<WORD>(static_cast<SHORT>(delta)));
    if (!PreTranslate(w, WM_MOUSEWHEEL, wParam, PackPoint(global)) && Alive(w))
        ::SendMessage(w, WM_MOUSEWHEEL, wParam, PackPoint(global));
}

namespace {

// Windows turns Ctrl+Enter into a line feed, which the system's text input
// takes as the end of a text; X11 leaves the carriage return as it is.
char32_t WindowsCharacter(const QKeyEvent* event, char32_t c)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && c == U'\r' && (event->modifiers() & Qt::ControlModifier))
        return U'\n';
    return c;
}

} // namespace

// Sends the key message and, on a press, one message for each character typed. The outcome counts
// messages made and messages that reached a window; one taken by the hook counts as made only.
KeyOutcome KeyInput(HWND__* w, QKeyEvent* event, bool press)
{
    KeyOutcome outcome;
    State& s = S();
    // A key event brings only modifiers, so buttons and pointer are recorded again as they were.
    RecordInputState(s.buttons, event->modifiers(), s.pointerPos);
    UINT vk = VirtualKey(event->key(), event->modifiers());
    if (vk) {
        if (press && !s.keys[vk] && vk < s.toggled.size())
            s.toggled[vk] = !s.toggled[vk];
        s.keys[vk] = press;
    }

    // The window system's own focus decides, not the widget Qt gave the event to; w serves when no
    // live window has the focus.
    HWND__* target = LookupWindow(s.focus) ? s.focus : w;
    // Ctrl with Alt is how AltGr arrives, and the characters typed with it must come as ordinary
    // ones, not as system keys.
    bool alt = (event->modifiers() & Qt::AltModifier) && !(event->modifiers() & Qt::ControlModifier);
    // The Win32 layout: repeat count 1 in the low word, scan code in bits 16 to 23, bit 29 for
    // Alt, bit 30 for a key that was already down, bit 31 for a release. Scan code 0x1E gives
    // 0x001E0001 when pressed and 0xC01E0001 when released.
    DWORD flags = 1u | ((static_cast<DWORD>(event->nativeScanCode()) & 0xff) << 16);
    if (event->isAutoRepeat())
        flags |= 1u << 30;
    if (!press)
        flags |= (1u << 30) | (1u << 31);
    if (alt)
        flags |= 1u << 29;

    if (vk) {
        UINT message = press ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
        ++outcome.generated;
        if (!PreTranslate(target, message, vk, static_cast<LPARAM>(flags)) && Alive(target)) {
            ::SendMessage(target, message, vk, static_cast<LPARAM>(flags));
            ++outcome.delivered;
        }
    }
    if (!press)
        return outcome;
    // Whole code points, so a character outside the basic plane gives one message and not two
    // halves. Keys that type nothing have an empty text.
    for (char32_t typed : event->text().toUcs4()) {
        const char32_t c = WindowsCharacter(event, typed);
        // A character the code page lacks comes as its code point, for the
        // windows that store text in an encoding of their own.
        const int byte = Windows1252Byte(c);
        // There is no system-key form of WM_UNICHAR, so such a character typed with Alt is left
        // out and not counted.
        if (byte < 0 && alt)
            continue;
        ++outcome.generated;
        // The key-down handler, or an earlier character, may have closed the window. The character
        // still counts as made.
        if (!Alive(target))
            continue;
        // An é is in the code page and arrives as WM_CHAR with 0xE9; a Cyrillic Ж is not and
        // arrives as WM_UNICHAR with 0x0416.
        const UINT message = byte < 0 ? WM_UNICHAR : alt ? WM_SYSCHAR : WM_CHAR;
        const WPARAM code = byte < 0 ? static_cast<WPARAM>(c) : static_cast<WPARAM>(byte);
        if (!PreTranslate(target, message, code, static_cast<LPARAM>(flags)) && Alive(target)) {
            ::SendMessage(target, message, code, static_cast<LPARAM>(flags));
            ++outcome.delivered;
        }
    }
    return outcome;
}

void PointerOver(HWND__* w)
{
    S().pointer = w;
}

void PointerLeft(HWND__* w)
{
    // Another window may have been entered before this leave is told, and its entry must stand.
    if (S().pointer == w)
        S().pointer = nullptr;
}

HWND__* PointerWindow()
{
    return LookupWindow(S().pointer);
}

void FocusArrived(HWND__* w)
{
    // When ChangeFocus itself moved Qt's focus, the state already names w, so the messages are not
    // sent a second time.
    if (S().focus != w && Alive(w))
        ChangeFocus(w);
}

// ---- Focus, capture, keys -----------------------------------------------------------

HWND ChangeFocus(HWND hwnd)
{
    State& s = S();
    HWND old = LookupWindow(s.focus);
    if (old == hwnd)
        return old;
    // Set before the messages, so handlers that ask for the focus get the new window.
    s.focus = hwnd;
    if (old)
        ::SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    // The WM_KILLFOCUS handler may have destroyed the new window or given the focus to a third;
    // then WM_SETFOCUS must not follow.
    if (HWND__* now = LookupWindow(hwnd); now && s.focus == hwnd) {
        if (now->m_widget && !now->m_widget->hasFocus())
            now->m_widget->setFocus(Qt::OtherFocusReason);
        ::SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    }
    return old;
}

HWND FocusWindow()
{
    return LookupWindow(S().focus);
}

// The capture is the handle kept in State, by which MouseInput directs events; Qt's grab only
// helps to bring in events from outside the program's windows. Null releases the capture.
HWND ChangeCapture(HWND hwnd)
{
    State& s = S();
    HWND old = LookupWindow(s.capture);
    if (old == hwnd)
        return old;
    s.capture = hwnd;
    // Let go before the new window grabs, and only if the old one is the grabber, so that a grab
    // held by some other widget is not broken.
    if (old && old->m_widget && QWidget::mouseGrabber() == old->m_widget)
        old->m_widget->releaseMouse();
    // Qt cannot grab for a hidden widget; such a window still becomes the capture window.
    if (HWND__* now = LookupWindow(hwnd); now && now->m_widget && now->m_widget->isVisible() && CanGrabMouse())
        now->m_widget->grabMouse();
    if (old)
        ::SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

HWND CaptureWindow()
{
    return LookupWindow(S().capture);
}

bool IsKeyDown(UINT vk)
{
    return vk < 256 && S().keys[vk];
}

bool IsKeyToggled(UINT vk)
{
    return vk < 256 && S().toggled[vk];
}

QPoint PointerPosition()
{
    return S().pointerPos;
}

void SetPointerPosition(QPoint global)
{
    State& s = S();
    if (!s.pointerClip.isEmpty()) {
        global.setX(std::clamp(global.x(), s.pointerClip.left(), s.pointerClip.right()));
        global.setY(std::clamp(global.y(), s.pointerClip.top(), s.pointerClip.bottom()));
    }
    // Recorded at once, so PointerPosition answers correctly without waiting for Qt to report the
    // move.
    s.pointerPos = global;
    QCursor::setPos(global);
}

// An empty rectangle lifts the limit. The pointer is not moved here; the limit applies from the
// next mouse event or SetPointerPosition.
void SetPointerClip(const QRect& screenRect)
{
    S().pointerClip = screenRect;
}

// Takes a dying window out of the shared state while its record and widget still exist. Capture
// and focus are dropped without telling any window.
void WindowGone(HWND__* w)
{
    State& s = S();
    if (s.capture == w) {
        s.capture = nullptr;
        if (w->m_widget && QWidget::mouseGrabber() == w->m_widget)
            w->m_widget->releaseMouse();
    }
    if (s.focus == w)
        s.focus = nullptr;
    if (s.pointer == w)
        s.pointer = nullptr;
    if (scrollbarinput::TrackingWindow() == w)
        scrollbarinput::EndTracking(w);
    caretdrawing::WindowGone(w);
    // Last tie to the surface, which is freed with the record.
    RebindSurfaceDCs(w, true);
}

// The caller passes the size from before its request. If the window manager refuses the new size,
// the time limit ends the wait.
void WaitForNewSize(QWidget* outer, QSize before)
{
    QPointer<QWidget> watched(outer);
    WaitForDisplay([&] { return !watched || !watched->isVisible() || watched->size() != before; });
}

void ShowWithoutActivating(QWidget* outer)
{
    // The activation stays where it is, or, while the program has none yet
    // (its main window is still coming up), goes to the owner.
    QWidget* active = QApplication::activeWindow();
    if (!active && outer->parentWidget())
        active = outer->parentWidget()->window();
    // Set for this one show and taken back after it, so that a later ordinary show activates the
    // window again.
    outer->setAttribute(Qt::WA_ShowWithoutActivating, true);
    // Window managers keep the activation where it is; the offscreen
    // platform activates whatever it shows.
    if (active && active != outer && QGuiApplication::platformName() == "offscreen")
        outer->installEventFilter(new ActivationReturn(outer, active));
    outer->show();
    outer->setAttribute(Qt::WA_ShowWithoutActivating, false);
}

void KeepOwnedWindowsAbove(HWND__* owner)
{
    // The list is a copy, since the waits below run events that can create or destroy windows;
    // each handle is looked up when its turn comes.
    for (HWND handle : LiveWindows()) {
        HWND__* other = LookupWindow(handle);
        if (!other || (other->m_style & WS_CHILD) || other->m_hOwner != owner || !(other->m_style & WS_VISIBLE) ||
            !other->m_outer || !other->m_outer->isVisible())
            continue;
        // Shown once more, it names its owner to the window manager afresh.
        // Hidden, it lost what it showed on the screen; it is drawn there
        // again before the caller goes on, since the caller may hold the
        // event loop a while (the start-up, with the splash over the main
        // window), as on Windows, where it never leaves the screen.
        QWidget* outer = other->m_outer;
        outer->hide();
        // Made after the hide and before the show: it does not count an earlier exposure and
        // cannot miss the new one.
        ExposureWatch shown(outer->windowHandle());
        outer->show();
        WaitForDisplay([&] { return !LookupWindow(handle) || shown.Exposed(); });
        // The wait can also end because the window is gone, and then neither its record nor its
        // widget may be touched.
        if (LookupWindow(handle) && other->m_widget)
            other->m_widget->repaint();
    }
}

} // namespace windowsystem
