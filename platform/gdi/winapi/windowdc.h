#pragma once

// How the framework's window DCs (CClientDC, CWindowDC, CPaintDC) reach a
// window's pixel surface. The window framework owns windows and their
// surfaces, so it installs this provider; without one (or for a NULL
// window) a window DC is a display DC, which measures but draws nowhere.

#include "platform/gdi/winapi/wingdi.h"

class CWnd;

struct WindowDcProvider {
    HWND (*handleOf)(CWnd* wnd);
    HDC (*getDC)(HWND wnd);                               // the client area
    HDC (*getWindowDC)(HWND wnd);                         // the whole window
    int (*releaseDC)(HWND wnd, HDC hdc);
    HDC (*beginPaint)(HWND wnd, PAINTSTRUCT* ps);
    BOOL (*endPaint)(HWND wnd, const PAINTSTRUCT* ps);
};

// The provider stays installed until replaced; NULL removes it.
void SetWindowDcProvider(const WindowDcProvider* provider);
const WindowDcProvider* GetWindowDcProvider();

// What the window DC objects share. The handle of `wnd` under the installed
// provider, NULL without a provider or window.
HWND WindowDcHandleOf(CWnd* wnd);
// The client-area DC of `wnd` (the whole window's with `wholeWindow`), or a
// display DC when there is no provider or window.
HDC OpenWindowDc(HWND wnd, bool wholeWindow);
// Gives back a DC from OpenWindowDc: to the provider for a window, deleted
// for a display DC. NULL does nothing.
void CloseWindowDc(HWND wnd, HDC hdc);
