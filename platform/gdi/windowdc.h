#pragma once

// How the framework's window DCs (CClientDC, CWindowDC, CPaintDC) reach a
// window's pixel surface. The window framework owns windows and their
// surfaces, so it installs this provider; without one (or for a NULL
// window) a window DC is a display DC, which measures but draws nowhere.

#include "platform/gdi/wingdi.h"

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
