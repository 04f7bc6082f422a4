#pragma once

// The Win32 names of the pending-message pump (messagepump.h) that a
// program uses to stay responsive during a long computation on the
// user-interface thread:
//
//     MSG msg;
//     while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
//         if (!IsDialogMessage(&msg)) { ::TranslateMessage(&msg); ::DispatchMessage(&msg); }
//
// The queue is Qt's: PeekMessage with PM_REMOVE handles everything that is
// pending now (input, posted messages, paints, timers), each message going
// through the translation it gets in the message loop (PreTranslateMessage,
// so a dialog's keyboard too), and then reports the queue empty; so the
// loop above processes the pending messages once. With PM_NOREMOVE nothing
// is taken and FALSE comes back.
// Left out: GetMessage (nested loops are QEventLoops), message filters,
// WaitMessage.

#include "platform/ui/winapi/uitypes.h"

inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;
inline constexpr UINT PM_NOYIELD = 0x0002;

BOOL PeekMessage(LPMSG lpMsg, HWND hWnd, UINT wMsgFilterMin, UINT wMsgFilterMax, UINT wRemoveMsg);
// Characters are made from the keys as they arrive: nothing to do.
BOOL TranslateMessage(const MSG* lpMsg);
LRESULT DispatchMessage(const MSG* lpMsg);
