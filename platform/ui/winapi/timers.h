#pragma once

// Window timers. A timer sends WM_TIMER with its id to its window every
// interval (or calls its timer procedure instead, without the window's
// procedure), from Qt's event loop, so
// ticks that fall due while the program is busy are merged into one, as
// the platform's timers are.
//
// Kept: SetTimer replacing a timer of the same window and id, timers of no
// window with generated ids, KillTimer; a window's timers end with it.
// Left out: coalescing tolerances and high-resolution timers.

#include "platform/ui/winapi/uitypes.h"

// The timer's id (for a window: nIDEvent), 0 when it cannot be made. An
// elapse of 0 ticks as often as the event loop allows.
UINT_PTR SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL KillTimer(HWND hWnd, UINT_PTR uIDEvent);
