#pragma once

// Room inside a window's border that the window draws itself, around its
// client area (the resizable bars' gripper, close box and sizing edge). The
// client area lies inside the room; the room is painted each time the
// window is shown on the screen, so it shows the window's state then.

#include "platform/ui/winapi/uitypes.h"

#include <functional>

// Sets the room on each side of the client area. When it changed, the
// client area is laid out again (WM_SIZE when its size changed) and the
// window repainted. FALSE when there is no such window.
BOOL SetWindowNonClientInsets(HWND hWnd, const RECT& insets);

// Paints the whole window, cx by cy pixels, on a device context that the
// caller deletes; the client area is shown over it afterwards. FALSE when it
// painted nothing, and nothing of it is shown.
using NonClientPaintProc = std::function<BOOL(HDC hdc, int cx, int cy)>;
// The window's room is painted by `paint` from now on. FALSE when there is
// no such window.
BOOL SetWindowNonClientPaint(HWND hWnd, NonClientPaintProc paint);
