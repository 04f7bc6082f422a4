#pragma once

// The framework's base of every object that receives commands: documents,
// views, frames, the application and the document template. It owns the
// lookup in the message maps (messagemap.h) and the wait cursor.
//
// Kept: OnCmdMsg with commands, command ranges, command-UI updates (with
// ContinueRouting) and notifications, the handler query through
// AFX_CMDHANDLERINFO, Begin/End/RestoreWaitCursor.
// Left out: OLE automation, dispatch maps and connection points.

#include "platform/base/CObject.h"
#include "platform/ui/framework/messagemap.h"

class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget() = default;

    // Routes a command (nCode CN_COMMAND), its user-interface update
    // (CN_UPDATE_COMMAND_UI, pExtra a CCmdUI*) or a notification
    // (MAKELONG(code, WM_NOTIFY), pExtra an AFX_NOTIFY*) to this object's
    // handler. With pHandlerInfo the handler is only looked for: the info is
    // filled and TRUE returned without calling it. FALSE when this object
    // has no handler; derived classes then pass it on along their route.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // The hourglass while a long operation runs; calls nest. Without a
    // window or a running GUI application they only keep count.
    void BeginWaitCursor();
    void EndWaitCursor();
    // Shows the wait cursor again after something (a message box) changed it.
    void RestoreWaitCursor();

protected:
    static const MessageMap* GetThisMessageMap();
    virtual const MessageMap* GetMessageMap() const;

    // The first entry along this object's map chain for a window message
    // (registered messages included), or nullptr.
    const MessageMapEntry* FindMessageEntry(UINT message) const;
    // The first command or notification entry for (nMessage, nCode, nID),
    // else the first for (nMessage, nOtherCode, nID): one walk of the maps
    // for both.
    const MessageMapEntry* FindCommandEntry(UINT nMessage, int nCode, int nOtherCode, UINT nID) const;
};
