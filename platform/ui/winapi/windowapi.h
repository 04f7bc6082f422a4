#pragma once

// The window functions of the platform on HWND handles: messages, window
// family and geometry, showing and enabling, painting and invalidation,
// focus, activation and mouse capture, input state and system metrics.
// CWnd wraps them; the system's code calls them as `::SendMessage(...)`.
// Scroll bars, timers, cursors and the caret have their own families
// (scrollbars.h, timers.h, cursors.h, caret.h).
//
// Kept, with Win32's rules: SendMessage runs the window's procedure at once;
// PostMessage queues the message on Qt's event queue (it is dropped when the
// window is gone before it arrives); child positions are in the parent's
// client coordinates; moving or sizing a window, showing or hiding its
// scroll bars sends WM_SIZE and WM_MOVE at once when its client size or
// position changed, whether it is visible or not; InvalidateRect adds to the
// update region and UpdateWindow paints it at once.
// Left out: window classes by name (the framework object decides), window
// procedures without a framework object, message queues of other threads,
// PeekMessage/GetMessage (nested loops are state machines or a QEventLoop).

#include "platform/ui/winapi/uitypes.h"

inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWL_ID = -12;

// The high bit of GetKeyState: the key is down; the low bit: it is toggled.
inline constexpr SHORT KEY_DOWN_BIT = static_cast<SHORT>(0x8000);

// ---- Messages ---------------------------------------------------------------
LRESULT SendMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Queues the message; FALSE when the window is not live. A null window
// posts to the program as a whole (only WM_QUIT means anything there).
BOOL PostMessage(HWND hWnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
// Ends the running message loop with this code once the queue gets to it.
void PostQuitMessage(int nExitCode);
// A message number from 0xC000 up, the same for the same name (ignoring case).
UINT RegisterWindowMessage(LPCSTR lpString);
// The platform's default handling of a message.
LRESULT DefWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

// ---- Windows ----------------------------------------------------------------
BOOL IsWindow(HWND hWnd);
BOOL DestroyWindow(HWND hWnd);
BOOL IsWindowVisible(HWND hWnd);
BOOL ShowWindow(HWND hWnd, int nCmdShow);
BOOL IsWindowEnabled(HWND hWnd);
// The previous state: TRUE when the window was disabled.
BOOL EnableWindow(HWND hWnd, BOOL bEnable);
BOOL IsIconic(HWND hWnd);
BOOL IsZoomed(HWND hWnd);
BOOL IsChild(HWND hWndParent, HWND hWnd);
HWND GetParent(HWND hWnd);
// Moves a child window into another parent, keeping its position; the old
// parent, or nullptr (nothing changes) for a window that is not a child, an
// MDI child or a parent that is not live.
HWND SetParent(HWND hWndChild, HWND hWndNewParent);
// Makes hWndOwner the window's owner (GetWindow with GW_OWNER), as the
// framework's CWnd::SetOwner does; for a top-level window, the window it
// goes and is disabled with.
void SetWindowOwner(HWND hWnd, HWND hWndOwner);
HWND GetWindow(HWND hWnd, UINT uCmd);
HWND GetDlgItem(HWND hDlg, int nIDDlgItem);
int GetDlgCtrlID(HWND hWnd);
HWND GetDesktopWindow();
LONG GetWindowLong(HWND hWnd, int nIndex);
LONG SetWindowLong(HWND hWnd, int nIndex, LONG dwNewLong);
int GetWindowText(HWND hWnd, LPSTR lpString, int nMaxCount);
int GetWindowTextLength(HWND hWnd);
BOOL SetWindowText(HWND hWnd, LPCSTR lpString);
// The deepest visible window of the program under a screen point.
HWND WindowFromPoint(POINT point);

// ---- Geometry ---------------------------------------------------------------
BOOL GetClientRect(HWND hWnd, LPRECT lpRect);
BOOL GetWindowRect(HWND hWnd, LPRECT lpRect);
BOOL ClientToScreen(HWND hWnd, LPPOINT lpPoint);
BOOL ScreenToClient(HWND hWnd, LPPOINT lpPoint);
int MapWindowPoints(HWND hWndFrom, HWND hWndTo, LPPOINT lpPoints, UINT cPoints);
BOOL MoveWindow(HWND hWnd, int x, int y, int nWidth, int nHeight, BOOL bRepaint);
BOOL SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy, UINT uFlags);
// Puts the window above its siblings, with nothing else of SetWindowPos.
BOOL BringWindowToTop(HWND hWnd);

// ---- Painting ---------------------------------------------------------------
BOOL InvalidateRect(HWND hWnd, const RECT* lpRect, BOOL bErase);
BOOL ValidateRect(HWND hWnd, const RECT* lpRect);
BOOL GetUpdateRect(HWND hWnd, LPRECT lpRect, BOOL bErase);
BOOL UpdateWindow(HWND hWnd);
BOOL RedrawWindow(HWND hWnd, const RECT* lprcUpdate, HRGN hrgnUpdate, UINT flags);
// The paint of an invalid area: the device context draws into the window's
// surface, clipped to the area, which becomes valid; WM_ERASEBKGND comes
// first when the area was invalidated with erasing.
HDC BeginPaint(HWND hWnd, PAINTSTRUCT* lpPaint);
BOOL EndPaint(HWND hWnd, const PAINTSTRUCT* lpPaint);
// A device context on the window's surface: what it draws is in the
// window's pixels at once. GetWindowDC gives the same surface.
HDC GetDC(HWND hWnd);
HDC GetWindowDC(HWND hWnd);
int ReleaseDC(HWND hWnd, HDC hDC);
// Moves the pixels of the client area (or of lpRect within it) by dx, dy,
// clipped to lpClipRect, and invalidates what was uncovered.
BOOL ScrollWindow(HWND hWnd, int dx, int dy, const RECT* lpRect, const RECT* lpClipRect);

// ---- Focus, activation, capture --------------------------------------------
HWND SetFocus(HWND hWnd);
HWND GetFocus();
HWND GetActiveWindow();
HWND SetActiveWindow(HWND hWnd);
// All mouse input goes to this window until ReleaseCapture; returns the
// window that held the capture before.
HWND SetCapture(HWND hWnd);
BOOL ReleaseCapture();
HWND GetCapture();

// ---- Input state and metrics ------------------------------------------------
// The state of a key or mouse button as the last input message left it.
SHORT GetKeyState(int nVirtKey);
SHORT GetAsyncKeyState(int vKey);
BOOL GetCursorPos(LPPOINT lpPoint);
BOOL SetCursorPos(int x, int y);
// Keeps the pointer inside a screen rectangle (null frees it): mouse
// messages and GetCursorPos place it inside, wherever the desktop shows it.
BOOL ClipCursor(const RECT* lpRect);
int GetSystemMetrics(int nIndex);
UINT GetDoubleClickTime();
BOOL MessageBeep(UINT uType);
