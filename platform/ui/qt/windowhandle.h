#pragma once

// What the window system keeps for one window, behind its HWND: the
// framework object that handles its messages, the Qt widget that shows it,
// its styles, id, text, family, scroll bars, timers, and its persistent
// pixel surface.
//
// The surface is the window's client area as pixels. Client device contexts
// draw into it at once and paints draw into it too, so raster operations
// (XOR rubber bands, drag feedback, blinking markers) read back what is
// there; Qt's paint event only copies it to the screen, with the scroll bars
// and the caret drawn over it there, never into it.
//
// Handles are the addresses of these records. A handle is live from the
// window's creation until its last message (WM_NCDESTROY); LookupWindow
// refuses a handle that is not live, and each record carries a serial
// number so that a message posted to a window that is gone never reaches a
// later window that happens to get the same address.
//
// Internal to the window layer: the system's code uses HWND through CWnd
// and the functions of windowapi.h.

#include "platform/base/CString.h"
#include "platform/ui/winapi/uitypes.h"

#include <QImage>
#include <QPoint>
#include <QRegion>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class WindowObject;
class QMdiSubWindow;
class QPainter;
class WindowClassProc;
class QTimer;
class QWidget;
class WindowWidget;

// One standard scroll bar of a window, with Win32's rules: the page is at
// most the range's size, the position runs from the minimum to the maximum
// less the page plus one, and the track position is where a dragged thumb
// stands.
struct ScrollBarState {
    int nMin = 0;
    int nMax = 100;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
    bool disabled = false;

    // The largest position the bar takes.
    int Limit() const;
    // Whether the range leaves anything to scroll.
    bool Scrollable() const;
};

// A press on a scroll bar being followed until the button goes up: arrows
// and the page areas repeat while held; a dragged thumb moves alone and
// reports its track position.
struct ScrollTracking {
    enum Part { none, lineUp, lineDown, pageUp, pageDown, thumb };
    int bar = -1;          // SB_HORZ, SB_VERT, or -1 when nothing is tracked
    Part part = none;
    int grabOffset = 0;    // pointer minus thumb start along the bar, for the thumb
    QPoint lastPoint;      // in widget coordinates
    QTimer* repeat = nullptr;
};

struct WindowTimer {
    UINT_PTR id = 0;
    TIMERPROC proc = nullptr;
    QTimer* timer = nullptr;
};

struct HWND__ {
    HWND__();
    ~HWND__();
    HWND__(const HWND__&) = delete;
    HWND__& operator=(const HWND__&) = delete;

    WindowObject* m_pWnd = nullptr;
    WindowWidget* m_widget = nullptr;
    // The widget placed in the parent: m_widget itself, or the MDI
    // sub-window that holds it.
    QWidget* m_outer = nullptr;
    QMdiSubWindow* m_mdiFrame = nullptr;

    HWND m_hParent = nullptr; // child windows
    HWND m_hOwner = nullptr;  // owned pop-up and top-level windows
    std::vector<HWND> m_children; // in creation order

    DWORD m_style = 0;
    DWORD m_exStyle = 0;
    UINT m_id = 0;
    CString m_text;
    HICON m_icon = nullptr; // WM_SETICON's; one picture for both sizes

    UINT m_classStyle = CS_DBLCLKS;
    HCURSOR m_classCursor = nullptr;
    COLORREF m_background = 0xFFFFFF;
    bool m_hasBackground = true;

    QImage m_surface;
    QRegion m_update;
    bool m_erase = false;
    int m_paintDepth = 0;
    // Device contexts drawing on the surface now (GetDC, BeginPaint): they
    // are bound to it again when it is replaced by a larger or smaller one.
    std::vector<HDC> m_surfaceDCs;
    QRegion m_paintRegion;   // what the paint in progress covers (BeginPaint)
    bool m_beganPaint = false; // the WM_PAINT being handled called BeginPaint

    // A Qt widget kept filling the client area (the MDI area of an MDI
    // client), and the widget that children are placed in when it is not
    // this window's own widget.
    QWidget* m_hosted = nullptr;
    QWidget* m_childHost = nullptr;

    // The menu shown in the window's menu bar (SetMenu), and the bar's
    // widget above the client area while there is one.
    HMENU m_hMenu = nullptr;
    QWidget* m_menuBar = nullptr;

    // Non-client room inside the border that the window draws itself (the
    // resizable bars' gripper and sizing edges): the client area lies
    // inside it, and m_ncPaint paints it (whole widget coordinates).
    RECT m_ncInsets{0, 0, 0, 0};
    std::function<void(QPainter&, const QRect&)> m_ncPaint;

    SIZE m_clientSize{0, 0}; // the size WM_SIZE last told
    UINT m_sizeType = SIZE_RESTORED; // and its type
    bool m_sizeKnown = false;
    bool m_minimized = false;
    POINT m_lastPos{0, 0};   // the position WM_MOVE last told

    ScrollBarState m_bars[2];
    ScrollTracking m_tracking;
    std::vector<std::unique_ptr<WindowTimer>> m_timers;

    std::uint64_t m_serial = 0;
    bool m_destroying = false;
    bool m_created = false;

    // The default behaviour of the platform's own window classes (dialogs,
    // controls); null for the framework's window classes.
    std::shared_ptr<WindowClassProc> m_classProc;
    // The framework object was made by the window layer (the controls of a
    // dialog template) and is deleted with the window, or when a framework
    // object of the program subclasses the window.
    bool m_ownsWnd = false;
    // The framework object taking the window over is in its
    // PreSubclassWindow: messages get the window class's handling only, as
    // before the framework hooks a window's procedure.
    bool m_preSubclass = false;
    // The class uses WS_HSCROLL and WS_VSCROLL for a part of its own (a
    // combo box's dropped list): the window shows no scroll bars of its own.
    bool m_barsForClass = false;
};

namespace windowhandle {
// The handles found live last: a message passes the same few windows (a
// control and its parent) many times. A handle leaves them when its window
// is unregistered.
extern std::array<HWND, 4> g_recent;
// LookupWindow for a handle that is not among them.
HWND__* LookupInRegistry(HWND hwnd);
} // namespace windowhandle

// The window behind a handle while it lives; nullptr otherwise.
inline HWND__* LookupWindow(HWND hwnd)
{
    const std::array<HWND, 4>& recent = windowhandle::g_recent;
    if (hwnd == recent[0] || hwnd == recent[1] || hwnd == recent[2] || hwnd == recent[3])
        return hwnd;
    return windowhandle::LookupInRegistry(hwnd);
}
// The serial of a live window (0 for none): a posted message carries it.
std::uint64_t WindowSerial(HWND hwnd);
// Makes a record live / ends it.
void RegisterWindow(HWND__* window);
void UnregisterWindow(HWND__* window);
// Every live window, in creation order.
std::vector<HWND> LiveWindows();
