#include "platform/ui/winapi/messagequeue.h"

#include "platform/ui/winapi/messagepump.h"
#include "platform/ui/winapi/windowapi.h"

BOOL PeekMessage(LPMSG lpMsg, HWND, UINT, UINT, UINT wRemoveMsg)
{
    if (lpMsg)
        *lpMsg = MSG{};
    // Everything waiting is handled as the message loop would, then the
    // queue is empty.
    if (wRemoveMsg & PM_REMOVE)
        PumpWaitingMessages();
    return FALSE;
}

BOOL TranslateMessage(const MSG*)
{
    return FALSE;
}

LRESULT DispatchMessage(const MSG* lpMsg)
{
    return lpMsg && lpMsg->hwnd ? ::SendMessage(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam) : 0;
}
