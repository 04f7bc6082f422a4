#pragma once

// A nested message loop for a window that tracks the mouse and keys and
// then returns an answer to the code that started it (a drop-down palette
// run under the mouse capture): the program's messages go on being
// dispatched until EndModalMessageLoop names the window, or it is
// destroyed.
//
// With nobody there to answer (ModalHook::IsInteractive is false: the
// tests), the loop runs the messages that are queued, and those they post
// in turn, and returns the default answer when none of them ended it, so
// nothing waits for input that cannot come.
//
// Kept: one loop per window at a time, loops of different windows nested.
// Left out: message filtering (the window handles what it must not pass
// on), idle processing.

#include "platform/ui/winapi/uitypes.h"

// The answer given to EndModalMessageLoop; `defaultResult` when the window
// was destroyed, or (without a person to answer) nothing queued ended it.
int RunModalMessageLoop(HWND hWnd, int defaultResult);
// Ends the loop of the window with `result` once the message being handled
// returns; nothing happens when the window runs no loop.
void EndModalMessageLoop(HWND hWnd, int result);
bool IsInModalMessageLoop(HWND hWnd);
