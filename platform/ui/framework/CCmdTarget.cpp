#include "platform/ui/framework/CCmdTarget.h"

#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/winapi/uitypes.h"
#include "platform/ui/winapi/waitcursor.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

const MessageMap* CCmdTarget::GetThisMessageMap()
{
    static const MessageMapEntry entries[] = {msgmap::End()};
    static const MessageMap map = {nullptr, entries};
    return &map;
}

const MessageMap* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

const MessageMapEntry* CCmdTarget::FindMessageEntry(UINT message) const
{
    for (const MessageMap* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const MessageMapEntry* e = map->lpEntries; e->pfn; ++e) {
            if (e->nMessage == msgmap::kCommand || e->nMessage == msgmap::kNotify ||
                e->nMessage == msgmap::kReflectNotify || e->nMessage == msgmap::kReflectCommand)
                continue;
            UINT number = e->pnRegistered ? *e->pnRegistered : e->nMessage;
            if (number == message && (!e->pnRegistered || number != 0))
                return e;
        }
    }
    return nullptr;
}

const MessageMapEntry* CCmdTarget::FindCommandEntry(UINT nMessage, int nCode, int nOtherCode, UINT nID) const
{
    const MessageMapEntry* other = nullptr;
    for (const MessageMap* map = GetMessageMap(); map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const MessageMapEntry* e = map->lpEntries; e->pfn; ++e) {
            if (e->nMessage != nMessage || e->nID > nID || nID > e->nLastID)
                continue;
            if (e->nCode == nCode)
                return e;
            if (!other && e->nCode == nOtherCode)
                other = e;
        }
    }
    return other;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A notification arrives with WM_NOTIFY (or, reflected to the control
    // that sent it, WM_REFLECT_BASE + WM_NOTIFY) in the high word of its
    // code; a control notification reflected to its control with
    // WM_REFLECT_BASE + WM_COMMAND.
    UINT nMessage = msgmap::kCommand;
    int nEntryCode = nCode;
    WORD high = HIWORD(static_cast<DWORD>(nCode));
    if (nCode != CN_COMMAND && nCode != CN_UPDATE_COMMAND_UI &&
        (high == WM_NOTIFY || high == msgmap::kReflectNotify || high == msgmap::kReflectCommand)) {
        nMessage = high == WM_NOTIFY ? msgmap::kNotify : high;
        nEntryCode = static_cast<SHORT>(LOWORD(static_cast<DWORD>(nCode)));
        if (high == msgmap::kReflectCommand)
            nEntryCode = LOWORD(static_cast<DWORD>(nCode));
    }

    // A notification's entry may hold its code as written (negative) or as
    // its 16-bit word; the code as written is looked for first.
    const int otherCode = nMessage != msgmap::kCommand ? static_cast<int>(LOWORD(static_cast<DWORD>(nCode))) : nEntryCode;
    const MessageMapEntry* entry = FindCommandEntry(nMessage, nEntryCode, otherCode, nID);
    if (!entry)
        return FALSE;

    if (pHandlerInfo) {
        pHandlerInfo->pTarget = this;
        pHandlerInfo->pfn = entry->pfn;
        return TRUE;
    }

    MessageCall call;
    call.message = nMessage;
    call.nID = nID;
    call.nCode = nCode;
    call.pExtra = pExtra;
    return entry->pfn(this, call);
}

void CCmdTarget::BeginWaitCursor()
{
    AfxDoWaitCursor(1);
}

void CCmdTarget::EndWaitCursor()
{
    AfxDoWaitCursor(-1);
}

void CCmdTarget::RestoreWaitCursor()
{
    AfxDoWaitCursor(0);
}

BOOL msgmap::CallUpdateHandler(CCmdUI* ui, void (*call)(CCmdTarget*, CCmdUI*), CCmdTarget* target)
{
    ui->m_bContinueRouting = FALSE;
    call(target, ui);
    return !ui->m_bContinueRouting;
}
