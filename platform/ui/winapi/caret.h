#pragma once

// The caret: one blinking text cursor for the whole program, owned by one
// window. It is created hidden; ShowCaret and HideCaret nest (it shows when
// every HideCaret has been undone by a ShowCaret). It is drawn inverting
// the window's pixels on the screen only, never into the window's surface,
// so drawing that reads the surface back never finds it there.
//
// Kept: CreateCaret (solid or grey; a bitmap caret is drawn solid with the
// bitmap's size), DestroyCaret (also when the owner is destroyed),
// ShowCaret, HideCaret, SetCaretPos, GetCaretPos, GetCaretBlinkTime.
// Left out: SetCaretBlinkTime.

#include "platform/ui/winapi/uitypes.h"

BOOL CreateCaret(HWND hWnd, HBITMAP hBitmap, int nWidth, int nHeight);
BOOL DestroyCaret();
BOOL ShowCaret(HWND hWnd);
BOOL HideCaret(HWND hWnd);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT lpPoint);
UINT GetCaretBlinkTime();

// For the window layer and tests: the owner window, and whether the caret
// is shown (every HideCaret undone; it then blinks).
HWND GetCaretOwner();
BOOL IsCaretShown();
// The caret's rectangle in its owner's client coordinates.
RECT GetCaretRect();
