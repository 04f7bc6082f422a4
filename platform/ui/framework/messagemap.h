#pragma once

// Message maps: each class that handles messages or commands has one static
// table of entries, and a link to its base class's table, so a message goes
// to the most derived handler and falls back along the class chain.
//
// An entry is built by a small constexpr helper from the handler's member
// pointer, given as a template argument: the helper checks the handler's
// signature at compile time and makes a thunk that unpacks the message
// arguments and calls it. No member pointer is stored type-erased.
//
// The system's code declares its tables in the framework's manner:
//
//     BEGIN_MESSAGE_MAP(CMyView, CScrollView)
//         ON_WM_SIZE()
//         ON_COMMAND(149, OnFitInWindow)
//         ON_UPDATE_COMMAND_UI(32854, OnUpdateZoomInRect)
//     END_MESSAGE_MAP()
//
// The BEGIN/END and ON_ macros only spell out declarations: each ON_ macro
// names the helper below with `&ThisClass::handler`, so a handler may be
// named bare (OnSize) or through a base class (CScrollView::OnSize).
// Window-message entries (ON_WM_*) are in wndmsgmap.h, with CWnd.
//
// Kept: commands and command ranges (ON_COMMAND_EX: a handler that says
// whether it took the command, so that the route goes on when it did not),
// command-UI updates and ranges, user and registered messages,
// notifications (WM_NOTIFY) by control id and range, notifications
// reflected to the control that sent them. The control-notification
// entries of dialogs are in ctlmsgmap.h.

#include "platform/base/wintypes.h"

#include <type_traits>

class CCmdTarget;
class CCmdUI;
struct NMHDR;

// What one dispatch carries to a handler's thunk.
struct MessageCall {
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    UINT nID = 0;          // command or control id
    int nCode = 0;         // CN_COMMAND, CN_UPDATE_COMMAND_UI or a notification code
    void* pExtra = nullptr; // CCmdUI* for updates, AFX_NOTIFY* for notifications
    LRESULT lResult = 0;
};

using MessageThunk = BOOL (*)(CCmdTarget* target, MessageCall& call);

// nMessage is WM_COMMAND for commands and their updates (nCode tells which),
// WM_NOTIFY for notifications (nCode is the notification code), otherwise the
// window message itself; pnRegistered names the variable that holds a
// registered message's number, read when a message arrives.
struct MessageMapEntry {
    UINT nMessage;
    int nCode;
    UINT nID;
    UINT nLastID;
    const UINT* pnRegistered;
    MessageThunk pfn;
};

struct MessageMap {
    const MessageMap* (*pfnGetBaseMap)();
    const MessageMapEntry* lpEntries; // ends with an entry whose pfn is null
};

// The notification details passed as pExtra of a WM_NOTIFY dispatch.
struct AFX_NOTIFY {
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// Filled by OnCmdMsg instead of calling, when a caller asks only whether a
// handler exists.
struct AFX_CMDHANDLERINFO {
    CCmdTarget* pTarget;
    MessageThunk pfn;
};

namespace msgmap {

inline constexpr UINT kCommand = 0x0111; // WM_COMMAND
inline constexpr UINT kNotify = 0x004E;  // WM_NOTIFY
inline constexpr int kUpdate = -1;       // CN_UPDATE_COMMAND_UI
inline constexpr UINT kReflectNotify = 0xBC00 + 0x004E; // WM_REFLECT_BASE + WM_NOTIFY
inline constexpr UINT kReflectCommand = 0xBC00 + 0x0111; // WM_REFLECT_BASE + WM_COMMAND

template <class T>
struct MemberTraits;
template <class C, class F>
struct MemberTraits<F C::*> {
    using Class = C;
    using Function = F;
};

// The class of a handler's member pointer, checked to have signature Sig.
template <auto F, class Sig>
struct Handler {
    using Traits = MemberTraits<decltype(F)>;
    static_assert(std::is_same_v<typename Traits::Function, Sig>, "the message handler has the wrong signature");
    using Class = typename Traits::Class;
};

template <auto F>
constexpr MessageMapEntry Command(UINT id)
{
    using C = typename Handler<F, void()>::Class;
    return {kCommand, 0, id, id, nullptr, [](CCmdTarget* t, MessageCall&) -> BOOL {
                (static_cast<C*>(t)->*F)();
                return TRUE;
            }};
}

template <auto F>
constexpr MessageMapEntry CommandRange(UINT id, UINT lastId)
{
    using C = typename Handler<F, void(UINT)>::Class;
    return {kCommand, 0, id, lastId, nullptr, [](CCmdTarget* t, MessageCall& c) -> BOOL {
                (static_cast<C*>(t)->*F)(c.nID);
                return TRUE;
            }};
}

template <auto F>
constexpr MessageMapEntry CommandEx(UINT id, UINT lastId)
{
    using C = typename Handler<F, BOOL(UINT)>::Class;
    return {kCommand, 0, id, lastId, nullptr, [](CCmdTarget* t, MessageCall& c) -> BOOL {
                return (static_cast<C*>(t)->*F)(c.nID);
            }};
}

// Update handlers run with the routing stopped; a handler that calls
// CCmdUI::ContinueRouting lets the update go on to the next target.
BOOL CallUpdateHandler(CCmdUI* ui, void (*call)(CCmdTarget*, CCmdUI*), CCmdTarget* target);

template <auto F>
constexpr MessageMapEntry UpdateCommandUI(UINT id)
{
    using C = typename Handler<F, void(CCmdUI*)>::Class;
    return {kCommand, kUpdate, id, id, nullptr, [](CCmdTarget* t, MessageCall& c) -> BOOL {
                return CallUpdateHandler(static_cast<CCmdUI*>(c.pExtra),
                                         [](CCmdTarget* t2, CCmdUI* ui) { (static_cast<C*>(t2)->*F)(ui); }, t);
            }};
}

template <auto F>
constexpr MessageMapEntry UpdateCommandUIRange(UINT id, UINT lastId)
{
    MessageMapEntry e = UpdateCommandUI<F>(id);
    e.nLastID = lastId;
    return e;
}

template <auto F>
constexpr MessageMapEntry Message(UINT message)
{
    using C = typename Handler<F, LRESULT(WPARAM, LPARAM)>::Class;
    return {message, 0, 0, 0, nullptr, [](CCmdTarget* t, MessageCall& c) -> BOOL {
                c.lResult = (static_cast<C*>(t)->*F)(c.wParam, c.lParam);
                return TRUE;
            }};
}

template <auto F>
constexpr MessageMapEntry RegisteredMessage(const UINT& message)
{
    MessageMapEntry e = Message<F>(0);
    e.pnRegistered = &message;
    return e;
}

template <auto F>
constexpr MessageMapEntry Notify(int code, UINT id)
{
    using C = typename Handler<F, void(NMHDR*, LRESULT*)>::Class;
    return {kNotify, code, id, id, nullptr, [](CCmdTarget* t, MessageCall& c) -> BOOL {
                auto* n = static_cast<AFX_NOTIFY*>(c.pExtra);
                (static_cast<C*>(t)->*F)(n->pNMHDR, n->pResult);
                return TRUE;
            }};
}

template <auto F>
constexpr MessageMapEntry NotifyRange(int code, UINT id, UINT lastId)
{
    using C = typename Handler<F, void(UINT, NMHDR*, LRESULT*)>::Class;
    return {kNotify, code, id, lastId, nullptr, [](CCmdTarget* t, MessageCall& c) -> BOOL {
                auto* n = static_cast<AFX_NOTIFY*>(c.pExtra);
                (static_cast<C*>(t)->*F)(c.nID, n->pNMHDR, n->pResult);
                return TRUE;
            }};
}

// A notification handled by the control that sent it (reflected by its parent).
template <auto F>
constexpr MessageMapEntry NotifyReflect(int code)
{
    MessageMapEntry e = Notify<F>(code, 0);
    e.nMessage = kReflectNotify;
    return e;
}

constexpr MessageMapEntry End() { return {0, 0, 0, 0, nullptr, nullptr}; }

} // namespace msgmap

// ---- Declarations in the framework's manner ---------------------------------

#define DECLARE_MESSAGE_MAP()                                                                        \
protected:                                                                                           \
    static const MessageMap* GetThisMessageMap();                                                    \
    const MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                       \
    const MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); }               \
    const MessageMap* theClass::GetThisMessageMap()                                                  \
    {                                                                                                \
        using ThisClass [[maybe_unused]] = theClass; /* unused by an empty map */               \
        using TheBaseClass = baseClass;                                                              \
        static const MessageMapEntry entries[] = {

#define END_MESSAGE_MAP()                                                                            \
    ::msgmap::End()                                                                                  \
        };                                                                                           \
        static const MessageMap map = {&TheBaseClass::GetThisMessageMap, entries};                   \
        return &map;                                                                                 \
    }

#define ON_COMMAND(id, memberFxn) ::msgmap::Command<&ThisClass::memberFxn>(id),
#define ON_COMMAND_RANGE(id, idLast, memberFxn) ::msgmap::CommandRange<&ThisClass::memberFxn>(id, idLast),
#define ON_COMMAND_EX(id, memberFxn) ::msgmap::CommandEx<&ThisClass::memberFxn>(id, id),
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn) ::msgmap::CommandEx<&ThisClass::memberFxn>(id, idLast),
#define ON_UPDATE_COMMAND_UI(id, memberFxn) ::msgmap::UpdateCommandUI<&ThisClass::memberFxn>(id),
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn)                                            \
    ::msgmap::UpdateCommandUIRange<&ThisClass::memberFxn>(id, idLast),
#define ON_MESSAGE(message, memberFxn) ::msgmap::Message<&ThisClass::memberFxn>(message),
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                                           \
    ::msgmap::RegisteredMessage<&ThisClass::memberFxn>(nMessageVariable),
#define ON_NOTIFY(wNotifyCode, id, memberFxn) ::msgmap::Notify<&ThisClass::memberFxn>(wNotifyCode, id),
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn) ::msgmap::NotifyReflect<&ThisClass::memberFxn>(wNotifyCode),
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn)                                          \
    ::msgmap::NotifyRange<&ThisClass::memberFxn>(wNotifyCode, id, idLast),
