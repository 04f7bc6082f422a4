#include "platform/ui/CCmdTarget.h"

#include "platform/ui/CCmdUI.h"
#include "platform/ui/uitypes.h"
#include "platform/ui/waitcursor.h"

#include <array>
#include <cstdint>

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

namespace {

// Message maps are constant tables, so what a walk of a chain finds for a
// message never changes; the last walks are kept, so that a message sent
// again and again (a list's notification for every row it is given) is
// found, or found to have no entry, without walking the chain each time.
// Each cache has a slot for each key, the key of a slot's last walk beside
// it; a key that shares the slot replaces it. Messages are dispatched on the
// user-interface thread only.
constexpr std::size_t kCachedWalks = 256;

std::size_t Slot(const MessageMap* map, std::size_t key)
{
    std::size_t h = (reinterpret_cast<std::uintptr_t>(map) >> 4) ^ key;
    h ^= h >> 17;
    h *= 0x9E3779B97F4A7C15ull;
    return (h >> 32) % kCachedWalks;
}

struct MessageWalk {
    const MessageMap* map = nullptr;
    UINT message = 0;
    const MessageMapEntry* entry = nullptr;
};
constinit std::array<MessageWalk, kCachedWalks> g_messageWalks{};

struct CommandWalk {
    const MessageMap* map = nullptr;
    UINT message = 0;
    int code = 0;
    int otherCode = 0;
    UINT id = 0;
    const MessageMapEntry* entry = nullptr;
};
constinit std::array<CommandWalk, kCachedWalks> g_commandWalks{};

bool IsCommandKind(UINT message)
{
    return message == msgmap::kCommand || message == msgmap::kNotify || message == msgmap::kReflectNotify ||
           message == msgmap::kReflectCommand;
}

} // namespace

const MessageMapEntry* CCmdTarget::FindMessageEntry(UINT message) const
{
    const MessageMap* first = GetMessageMap();
    MessageWalk& cached = g_messageWalks[Slot(first, message)];
    if (cached.map == first && cached.message == message)
        return cached.entry;
    // A registered message's number is read when the message arrives, so a
    // walk that passes a registered entry is not kept.
    bool registered = false;
    const MessageMapEntry* found = nullptr;
    for (const MessageMap* map = first; map && !found; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const MessageMapEntry* e = map->lpEntries; e->pfn; ++e) {
            if (IsCommandKind(e->nMessage))
                continue;
            registered = registered || e->pnRegistered;
            UINT number = e->pnRegistered ? *e->pnRegistered : e->nMessage;
            if (number == message && (!e->pnRegistered || number != 0)) {
                found = e;
                break;
            }
        }
    }
    if (!registered)
        cached = {first, message, found};
    return found;
}

const MessageMapEntry* CCmdTarget::FindCommandEntry(UINT nMessage, int nCode, int nOtherCode, UINT nID) const
{
    const MessageMap* first = GetMessageMap();
    const std::size_t key = nMessage ^ (static_cast<std::size_t>(static_cast<UINT>(nCode)) << 16) ^
                            (static_cast<std::size_t>(nID) << 40);
    CommandWalk& cached = g_commandWalks[Slot(first, key)];
    if (cached.map == first && cached.message == nMessage && cached.code == nCode && cached.otherCode == nOtherCode &&
        cached.id == nID)
        return cached.entry;
    const MessageMapEntry* other = nullptr;
    const MessageMapEntry* found = nullptr;
    for (const MessageMap* map = first; map && !found; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const MessageMapEntry* e = map->lpEntries; e->pfn; ++e) {
            if (e->nMessage != nMessage || e->nID > nID || nID > e->nLastID)
                continue;
            if (e->nCode == nCode) {
                found = e;
                break;
            }
            if (!other && e->nCode == nOtherCode)
                other = e;
        }
    }
    if (!found)
        found = other;
    cached = {first, nMessage, nCode, nOtherCode, nID, found};
    return found;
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
