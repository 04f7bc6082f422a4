/*
 * Gives Win32 message loops a footing on Qt, which keeps the real queue: peeking hands out no
 * message but can run the waiting events.
 */
#include "platform/ui/messagequeue.h"

#include "platform/ui/windowapi.h"

#include <QCoreApplication>

BOOL PeekMessage(LPMSG lpMsg, HWND, UINT, UINT, UINT wRemoveMsg)
{
    if (lpMsg)
        *lpMsg = MSG{};
    // Without PM_REMOVE the caller only looks, so no events are run.
    if ((wRemoveMsg & PM_REMOVE) && QCoreApplication::instance()) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return FALSE;
}

BOOL TranslateMessage(const MSG*)
{
    return FALSE;
}

// A null message or one without a window gives 0.
LRESULT DispatchMessage(const MSG* lpMsg)
{
    return lpMsg && lpMsg->hwnd ? ::SendMessage(lpMsg->hwnd, lpMsg->message, lpMsg->wParam, lpMsg->lParam) : 0;
}
