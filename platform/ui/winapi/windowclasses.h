#pragma once

// Window classes as the framework registers them: a class style
// (CS_DBLCLKS, CS_HREDRAW, CS_VREDRAW), a cursor shown in the client area
// and a background that WM_ERASEBKGND fills. A window takes them from the
// class name it is created with. The framework's own classes are known by
// name: "AfxWnd" (double clicks, arrow), "AfxFrameOrView" (double clicks,
// redrawn whole when resized, arrow, window colour), "AfxMDIFrame" (the
// same), "AfxControlBar" (arrow, button face).
//
// Kept: AfxRegisterWndClass with a name unique to its values.
// Left out: icons, class extra bytes, window procedures of classes.

#include "platform/ui/winapi/uitypes.h"

struct WindowClass {
    UINT style = CS_DBLCLKS;
    HCURSOR cursor = nullptr;
    bool hasBackground = true;
    COLORREF background = 0xFFFFFF;
};

LPCSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                           HICON hIcon = nullptr);

// The class of a name; the framework's "AfxWnd" for a name that is unknown or null.
WindowClass FindWindowClass(LPCSTR lpszClassName);

// The framework's class names.
extern const char* const AFX_WND_CLASS;
extern const char* const AFX_WNDFRAMEORVIEW_CLASS;
extern const char* const AFX_WNDMDIFRAME_CLASS;
extern const char* const AFX_WNDCONTROLBAR_CLASS;
