#pragma once

// The window layer's side of the framework object behind each window. The
// window layer hands every message of a live window to its object
// (CWnd::WindowProc), as Win32 hands it to the window's procedure; these
// functions make, attach, detach and end the windows of framework objects,
// which the framework does on Windows with its handle map and the hook it
// sets around CreateWindowEx.
//
// Creation goes in steps so that the object can run PreSubclassWindow
// between them: CreatePlatformWindow, then SetWindowClassBehaviour, then
// WM_CREATE, then FinishWindowCreation.
//
// Internal to platform/ui: for CWnd.

#include "platform/ui/winapi/uitypes.h"

#include <memory>

class WindowClassProc;

// The framework object behind a window as the window layer knows it (CWnd
// is one): what the window layer asks of it, and no more.
class WindowObject {
public:
    virtual ~WindowObject() = default;
    // Every message of the window, as its window procedure.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    // ::DestroyWindow on the window's handle.
    virtual BOOL DestroyWindow() = 0;
    // The window the object holds: the window layer sets it when it makes
    // the window and clears it when the window is gone.
    virtual HWND WindowHandle() const = 0;
    virtual void SetWindowHandle(HWND hWnd) = 0;
};

// The framework object that handles the window's messages; nullptr for a
// handle that is not a live window.
WindowObject* GetWindowObject(HWND hWnd);
// Makes pWnd the object that handles the window's messages. An `owned`
// object is deleted by the window layer with the window, or by the object
// that takes the window over (SubclassWindow).
void SetWindowObject(HWND hWnd, WindowObject* pWnd, bool owned);
bool IsWindowObjectOwned(HWND hWnd);
// While on, what is sent to the window gets its class's handling only (its
// object is in PreSubclassWindow, before its message map is in place).
void SetClassHandlingOnly(HWND hWnd, bool bOn);
// The behaviour of the window's class (a dialog's, a control's); nullptr for
// the framework's window classes.
std::shared_ptr<WindowClassProc> GetWindowClassProc(HWND hWnd);

// Makes the window that cs describes (after PreCreateWindow) for pWnd and
// attaches it (pWnd->m_hWnd): its class's style, cursor and background, its
// place in its parent (inside the parent's client area, as a sub-window of
// an MDI client for WS_EX_MDICHILD, or a top-level window of its own), its
// geometry (CW_USEDEFAULT: three quarters of the screen's work area for a
// top-level window, nothing for a child) and its pixel surface, hidden. The
// window has heard nothing yet. nullptr when a child has no live parent.
HWND CreatePlatformWindow(WindowObject* pWnd, const CREATESTRUCT& cs);
// Gives the window the behaviour of the class it was made with (a control's
// look and input, a dialog's keyboard), before it hears of its creation.
void SetWindowClassBehaviour(HWND hWnd, LPCSTR lpszClassName);
// After WM_CREATE: the window is all to be painted, and gets its first
// WM_SIZE and WM_MOVE.
void FinishWindowCreation(HWND hWnd);

// Destroys the window as the platform does: the windows it owns first, then
// it is hidden (and no longer the active window), WM_DESTROY goes to it and
// then to its children, the children end first, then the window with
// WM_NCDESTROY, after which its object lets go of it (objects the window
// layer owns are deleted). TRUE at once while the window is being
// destroyed; FALSE for a handle that is not live.
BOOL DestroyPlatformWindow(HWND hWnd);
// WM_NCDESTROY's end of a window: its object lets go of it and the handle
// is no longer live.
void ReleasePlatformWindow(HWND hWnd);
