#pragma once

// The default behaviour of the windows of one of the platform's own window
// classes (the dialog class and the controls): what Win32 keeps in the
// class's window procedure. A window made with such a class name gets one
// of these behind its handle; ::DefWindowProc asks it first, so the
// framework object of the window (a CButton, a CDialog, a class of the
// system's that subclasses a control) handles what its message map names and
// leaves the rest to the class, as on the platform.
//
// Internal to platform/ui.

#include "platform/ui/winapi/uitypes.h"

#include <memory>

class CWnd;

class WindowClassProc {
public:
    virtual ~WindowClassProc();

    // The class's handling of a message: TRUE when it took the message
    // (its result in *result); FALSE leaves it to the platform's default.
    virtual bool DefProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) = 0;

    // A framework object took over the window (at creation or when it
    // subclassed the window); `paintsItself` when its class handles WM_PAINT,
    // so that the window shows what it paints rather than the class's look.
    virtual void Attached(CWnd* wnd, bool paintsItself);

    // A new size is asked for the window (SetWindowPos, MoveWindow); the
    // class may keep it at another (a drop-down combo box stays as tall as
    // its field and takes the height as its dropped list's).
    virtual void SizeRequested(int& cx, int& cy);
};

// The class behaviour for a window-class name ("Button", "#32770", ...,
// compared without regard to case) and the window being made; nullptr for
// classes without one (the framework's own window classes).
std::shared_ptr<WindowClassProc> CreateWindowClassProc(LPCSTR className, HWND hwnd);
