#include "platform/ui/framework/CCmdTarget.h"

#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/winapi/uitypes.h"
#include "platform/ui/winapi/waitcursor.h"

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
constexpr int kSlotBits = 8;

std::size_t Slot(const MessageMap* map, std::uint64_t key)
{
    const std::uint64_t h = (reinterpret_cast<std::uintptr_t>(map) ^ key) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::size_t>(h >> (64 - kSlotBits));
}

struct MessageWalk {
    const MessageMap* map = nullptr;
    UINT message = 0;
    const MessageMapEntry* entry = nullptr;
};
constinit std::array<MessageWalk, std::size_t{1} << kSlotBits> g_messageWalks{};

struct CommandWalk {
    const MessageMap* map = nullptr;
    UINT message = 0;
    int code = 0;
    int otherCode = 0;
    UINT id = 0;
    const MessageMapEntry* entry = nullptr;
};
constinit std::array<CommandWalk, std::size_t{1} << kSlotBits> g_commandWalks{};

const MessageMap* BaseMap(const MessageMap* map)
{
    return map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr;
}

bool IsCommandKind(UINT message)
{
    return message == msgmap::kCommand || message == msgmap::kNotify || message == msgmap::kReflectNotify ||
           message == msgmap::kReflectCommand;
}

// The walks themselves, which also keep what they found in the slot; out
// of line, so that finding a kept walk needs none of their set-up.
[[gnu::noinline]] const MessageMapEntry* WalkForMessage(const MessageMap* first, UINT message, MessageWalk& slot)
{
    // A registered message's number is read when the message arrives, so a
    // walk that passes a registered entry is not kept.
    bool registered = false;
    for (const MessageMap* map = first; map; map = BaseMap(map))
        for (const MessageMapEntry* e = map->lpEntries; e->pfn; ++e) {
            if (IsCommandKind(e->nMessage))
                continue;
            registered = registered || e->pnRegistered;
            UINT number = e->pnRegistered ? *e->pnRegistered : e->nMessage;
            if (number == message && (!e->pnRegistered || number != 0)) {
                if (!registered)
                    slot = {first, message, e};
                return e;
            }
        }
    if (!registered)
        slot = {first, message, nullptr};
    return nullptr;
}

[[gnu::noinline]] const MessageMapEntry* WalkForCommand(const MessageMap* first, UINT nMessage, int nCode,
                                                        int nOtherCode, UINT nID, CommandWalk& slot)
{
    const MessageMapEntry* other = nullptr;
    const MessageMapEntry* found = nullptr;
    for (const MessageMap* map = first; map && !found; map = BaseMap(map))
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
    slot = {first, nMessage, nCode, nOtherCode, nID, found ? found : other};
    return slot.entry;
}

} // namespace

const MessageMapEntry* CCmdTarget::FindMessageEntry(UINT message) const
{
    const MessageMap* first = GetMessageMap();
    MessageWalk& slot = g_messageWalks[Slot(first, message)];
    if (slot.map == first && slot.message == message)
        return slot.entry;
    return WalkForMessage(first, message, slot);
}

const MessageMapEntry* CCmdTarget::FindCommandEntry(UINT nMessage, int nCode, int nOtherCode, UINT nID) const
{
    const MessageMap* first = GetMessageMap();
    const std::uint64_t key = (std::uint64_t{nID} << 32 | static_cast<UINT>(nCode)) ^ nMessage;
    CommandWalk& slot = g_commandWalks[Slot(first, key)];
    if (slot.map == first && slot.message == nMessage && slot.code == nCode && slot.otherCode == nOtherCode &&
        slot.id == nID)
        return slot.entry;
    return WalkForCommand(first, nMessage, nCode, nOtherCode, nID, slot);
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
