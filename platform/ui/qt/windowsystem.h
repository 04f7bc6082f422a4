#pragma once

// The inner workings of the window layer that its pieces share: where a
// window's client area and bars lie in its widget, keeping the client size
// and the surface in step with the widget (and telling the window WM_SIZE),
// painting, the message being handled, input from Qt turned into window
// messages, and the state that input leaves (keys, buttons, the pointer).
//
// Internal to platform/ui.

#include "platform/ui/qt/windowhandle.h"

#include <QRect>
#include <QString>

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QWidget;

namespace windowsystem {

// ---- Geometry (widget coordinates of the window's own widget) ---------------
int BorderWidth(const HWND__* w);
int ScrollBarExtent();
bool HasScrollBar(const HWND__* w, int bar);
// The height of the window's menu bar; 0 when it has none.
int MenuBarHeight(const HWND__* w);
QRect ClientRectInWidget(const HWND__* w);
// Empty when the bar is hidden.
QRect ScrollBarRect(const HWND__* w, int bar);
// The square between two visible bars; empty otherwise.
QRect SizeBoxRect(const HWND__* w);
// The widget in which the window's children are placed, and the offset of
// the window's client origin in it.
QWidget* ChildHost(const HWND__* w);
QPoint ChildOrigin(const HWND__* w);
// The client origin in screen coordinates.
QPoint ClientOriginOnScreen(const HWND__* w);

// ---- Size, position and surface ------------------------------------------------
// Brings the surface and any hosted widget to the client size and sends
// WM_SIZE when the client size (or the minimised state) changed.
void SyncClientArea(HWND__* w);
// Sends WM_MOVE when the window's position in its parent changed.
void SyncPosition(HWND__* w);
// A non-client change (bars shown or hidden, styles): client area again,
// and the window repainted.
void NonClientChanged(HWND__* w);
// Sets the room the window draws itself around its client area.
void SetNonClientInsets(HWND__* w, const RECT& insets);

// An owned window stays above its owner, as on Windows. The window manager
// learns whom a window belongs to (its transient parent) when the window is
// put on the screen, and takes the relation only to a window it manages
// already; an owner that is put on the screen after its owned windows
// shows them once more through this, so that they keep above it.
void KeepOwnedWindowsAbove(HWND__* owner);

// Waits a little for the window system to give a top-level window the new
// size it was asked for (maximised), holding input back, so that the
// window has it when the call that asked returns, as on Windows.
void WaitForNewSize(QWidget* outer, QSize before);

// Shows a top-level window's widget without taking the activation from the
// window that has it (SW_SHOWNOACTIVATE).
void ShowWithoutActivating(QWidget* outer);

// ---- Painting ---------------------------------------------------------------------
void Invalidate(HWND__* w, const QRegion& region, bool erase);
// Sends WM_PAINT at once when the update region is not empty.
void PaintNow(HWND__* w);
// Asks Qt to show the surface (and the non-client parts) again.
void Show(HWND__* w);
// Asks Qt to show a part of the surface (client coordinates) again.
void ShowArea(HWND__* w, const QRegion& area);
// Puts a top-level window's surface on the screen before returning, as
// UpdateWindow does on Windows (other windows as Show). A pop-up the display
// has not mapped yet is waited for, so that one shown before a long
// computation (the splash during start-up) does not stay blank until the
// message loop runs.
void ShowNow(HWND__* w);
// Fills part of the surface with the window's background.
void EraseSurface(HWND__* w, const QRegion& region);

// Ends the painters that device contexts keep open on the surface, before
// the window layer draws on it or replaces it itself.
void SettleSurface(HWND__* w);
// Binds the live device contexts of the surface to it again (after it was
// replaced), or to nothing (the window is gone).
void RebindSurfaceDCs(HWND__* w, bool windowGone);

// 8-bit window texts as Qt shows them (Windows-1252).
QString TextToQt(const char* text);

// ---- The message being handled --------------------------------------------------
struct CurrentMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};
// The innermost message being handled, or nullptr.
const CurrentMessage* Current();
// Makes a message the innermost being handled for the scope's lifetime.
class MessageScope {
public:
    MessageScope(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    ~MessageScope();
    MessageScope(const MessageScope&) = delete;
    MessageScope& operator=(const MessageScope&) = delete;
    const CurrentMessage& Message() const { return m_message; }

private:
    CurrentMessage m_message;
    const MessageScope* m_outer;
};

// ---- Input from Qt ------------------------------------------------------------------
enum class MouseAction { press, release, doubleClick, move };
void MouseInput(HWND__* w, QMouseEvent* event, MouseAction action);
void WheelInput(HWND__* w, QWheelEvent* event);
// What a key event became: the key and character messages made of it, and
// how many of them reached a window (the others were taken by translation).
struct KeyOutcome {
    int generated = 0;
    int delivered = 0;
};
KeyOutcome KeyInput(HWND__* w, QKeyEvent* event, bool press);
// The pointer entered or left a window's widget.
void PointerOver(HWND__* w);
void PointerLeft(HWND__* w);
// Qt moved the keyboard focus to a window's widget on its own.
void FocusArrived(HWND__* w);

// Records buttons, modifiers and the pointer for GetKeyState and GetCursorPos.
void RecordInputState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPoint global);
// MK_ flags for the current buttons and modifiers.
UINT MouseKeyFlags();

// The window whose widget the pointer is over (for SetCursor), or nullptr.
HWND__* PointerWindow();

// ---- Focus, capture, keys -----------------------------------------------------------
// Moves the keyboard focus with WM_KILLFOCUS and WM_SETFOCUS; the previous
// focus window.
HWND ChangeFocus(HWND hwnd);
HWND FocusWindow();
// Gives the capture to hwnd (null frees it), telling the window that loses
// it with WM_CAPTURECHANGED; the previous holder.
HWND ChangeCapture(HWND hwnd);
HWND CaptureWindow();
bool IsKeyDown(UINT vk);
bool IsKeyToggled(UINT vk);
QPoint PointerPosition();
void SetPointerPosition(QPoint global);
// The confinement rectangle of ClipCursor, or an empty rectangle.
void SetPointerClip(const QRect& screenRect);
// The state of a window that decides how WM_SIZE reads.
bool IsMinimized(const HWND__* w);
bool IsMaximized(const HWND__* w);

// Gives the message to the application's PreTranslateMessage first; TRUE
// when it was taken there.
bool PreTranslate(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Frees the record of a destroyed window: out of its parent's children and
// the live handles, its widget handed to Qt for deletion.
void ReleaseWindowRecord(HWND__* w);

// Forgets everything a window leaves in the shared state (capture, focus,
// pointer, tracking) as it is destroyed.
void WindowGone(HWND__* w);

} // namespace windowsystem

// The scroll-bar pieces that input and painting need (scrollbars.cpp).
namespace scrollbarinput {
// Whether a press at a widget point falls on a bar; starts tracking it.
bool BeginTracking(HWND__* w, int bar, QPoint widgetPoint);
// The window whose bar is being tracked, or nullptr.
HWND__* TrackingWindow();
void TrackMove(HWND__* w, QPoint widgetPoint);
void EndTracking(HWND__* w);
// Draws a window's bars and size box.
void Paint(HWND__* w, class QPainter& painter);
} // namespace scrollbarinput

// The caret's drawing over its owner's surface (caret.cpp).
namespace caretdrawing {
void Paint(HWND__* w, class QPainter& painter);
void WindowGone(HWND__* w);
} // namespace caretdrawing
