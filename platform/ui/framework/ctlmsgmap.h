/*
 * Builds constexpr message-map entries, each pairing the values to match with a function that
 * calls the handler. Notification entries start from a plain command entry and change only its
 * code or message. The owner-draw entries carry a captureless lambda that casts the target to the
 * handler's class, unpacks the parameters and stores the result in the MessageCall. The macros at
 * the end pass the handler as a template argument through ThisClass, so that name must stand for
 * the class whose map is being written.
 */
#pragma once

// The message-map entries of dialogs and controls: control notifications
// that arrive as WM_COMMAND (ON_CONTROL and its named forms ON_BN_CLICKED,
// ON_EN_CHANGE, ON_CBN_SELCHANGE, ON_LBN_SELCHANGE...), the same handled by
// the control that sent them (ON_CONTROL_REFLECT), and the owner-draw
// messages of a parent (ON_WM_DRAWITEM, ON_WM_MEASUREITEM, ON_WM_COMPAREITEM,
// ON_WM_DELETEITEM) and of the control itself (the _REFLECT forms).
// Included by CWnd.h.
//
// A control notification is a command entry with the notification code:
// BN_CLICKED is 0, so ON_BN_CLICKED and ON_COMMAND are the same entry, as in
// the framework.

#include "platform/ui/framework/messagemap.h"
#include "platform/ui/winapi/uitypes.h"

struct COMPAREITEMSTRUCT;
struct DELETEITEMSTRUCT;
struct DRAWITEMSTRUCT;
struct MEASUREITEMSTRUCT;

namespace msgmap {

// Command<F> fills in the id and the call, and only the code is replaced: id 100 with 0x0300
// stands for an edit's change and not for its focus loss, 0x0200.
template <auto F>
constexpr MessageMapEntry ControlNotify(UINT code, UINT id)
{
    MessageMapEntry e = Command<F>(id);
    e.nCode = static_cast<int>(code);
    return e;
}

template <auto F>
constexpr MessageMapEntry ControlNotifyRange(UINT code, UINT id, UINT lastId)
{
    MessageMapEntry e = CommandRange<F>(id, lastId);
    e.nCode = static_cast<int>(code);
    return e;
}

// The id stays 0, as the macro takes none; kReflectCommand in nMessage tells the entry apart from
// an ordinary command with the same code.
template <auto F>
constexpr MessageMapEntry ControlReflect(UINT code)
{
    MessageMapEntry e = Command<F>(0);
    e.nMessage = kReflectCommand;
    e.nCode = static_cast<int>(code);
    return e;
}

// Handler names the class F belongs to; the static_cast in the lambda is only right for targets of
// that class.
template <auto F>
constexpr MessageMapEntry OnWM_DRAWITEM()
{
    using C = typename Handler<F, void(int, DRAWITEMSTRUCT*)>::Class;
    return {0x002B, 0, 0, 0, nullptr, [](CCmdTarget* t, MessageCall& c) -> BOOL {
                (static_cast<C*>(t)->*F)(static_cast<int>(c.wParam), reinterpret_cast<DRAWITEMSTRUCT*>(c.lParam));
                c.lResult = TRUE;
                return TRUE;
            }};
}

template <auto F>
constexpr MessageMapEntry OnWM_MEASUREITEM()
{
    using C = typename Handler<F, void(int, MEASUREITEMSTRUCT*)>::Class;
    // The handler fills in the record behind lParam, so the sizes reach the sender through the
    // pointer and not through lResult.
    return {0x002C, 0, 0, 0, nullptr, [](CCmdTarget* t, MessageCall& c) -> BOOL {
                (static_cast<C*>(t)->*F)(static_cast<int>(c.wParam), reinterpret_cast<MEASUREITEMSTRUCT*>(c.lParam));
                c.lResult = TRUE;
                return TRUE;
            }};
}

template <auto F>
constexpr MessageMapEntry OnWM_COMPAREITEM()
{
    using C = typename Handler<F, int(int, COMPAREITEMSTRUCT*)>::Class;
    return {0x0039, 0, 0, 0, nullptr, [](CCmdTarget* t, MessageCall& c) -> BOOL {
                // The order of the two items is the answer itself: negative, zero or positive goes
                // back unchanged, where the other owner-draw entries answer TRUE.
                c.lResult = (static_cast<C*>(t)->*F)(static_cast<int>(c.wParam),
                                                     reinterpret_cast<COMPAREITEMSTRUCT*>(c.lParam));
                return TRUE;
            }};
}

template <auto F>
constexpr MessageMapEntry OnWM_DELETEITEM()
{
    using C = typename Handler<F, void(int, DELETEITEMSTRUCT*)>::Class;
    return {0x002D, 0, 0, 0, nullptr, [](CCmdTarget* t, MessageCall& c) -> BOOL {
                (static_cast<C*>(t)->*F)(static_cast<int>(c.wParam), reinterpret_cast<DELETEITEMSTRUCT*>(c.lParam));
                c.lResult = TRUE;
                return TRUE;
            }};
}

template <auto F>
constexpr MessageMapEntry OnWM_GETDLGCODE()
{
    using C = typename Handler<F, UINT()>::Class;
    return {0x0087, 0, 0, 0, nullptr, [](CCmdTarget* t, MessageCall& c) -> BOOL {
                // The dialog manager reads these DLGC_ bits to decide which keys the control gets.
                c.lResult = static_cast<LRESULT>((static_cast<C*>(t)->*F)());
                return TRUE;
            }};
}

// The owner-draw messages as the control itself gets them back.
template <UINT Message, class Record, auto F>
constexpr MessageMapEntry OwnerReflect()
{
    using C = typename Handler<F, void(Record*)>::Class;
    // A reflected message has its own number, 0xBC00 above the original: 0x002B becomes 0xBC2B. So
    // one map can hold both forms side by side.
    return {0xBC00 + Message, 0, 0, 0, nullptr, [](CCmdTarget* t, MessageCall& c) -> BOOL {
                (static_cast<C*>(t)->*F)(reinterpret_cast<Record*>(c.lParam));
                c.lResult = TRUE;
                return TRUE;
            }};
}

// Separate from OwnerReflect because the handler's int has to reach lResult.
template <auto F>
constexpr MessageMapEntry CompareItemReflect()
{
    using C = typename Handler<F, int(COMPAREITEMSTRUCT*)>::Class;
    return {0xBC00 + 0x0039, 0, 0, 0, nullptr, [](CCmdTarget* t, MessageCall& c) -> BOOL {
                c.lResult = (static_cast<C*>(t)->*F)(reinterpret_cast<COMPAREITEMSTRUCT*>(c.lParam));
                return TRUE;
            }};
}

} // namespace msgmap

// The trailing comma lets entries follow one another in an initializer list. An overloaded handler
// name does not compile, as its address alone can't settle the template argument.
#define ON_CONTROL(wNotifyCode, id, memberFxn) ::msgmap::ControlNotify<&ThisClass::memberFxn>(wNotifyCode, id),
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn)                                          \
    ::msgmap::ControlNotifyRange<&ThisClass::memberFxn>(wNotifyCode, id, idLast),
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) ::msgmap::ControlReflect<&ThisClass::memberFxn>(wNotifyCode),

// Codes are only distinct within one control class: 1 is a double click for a static and a
// selection change for a combo or list box. A macro of the wrong family therefore still compiles,
// but listens for another event.
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(0, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(5, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(6, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(7, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(0x0100, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(0x0200, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(0x0300, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(0x0400, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(0x0501, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(0, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(1, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(1, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(2, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(3, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(4, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(5, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(6, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(7, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(8, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(9, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(10, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(1, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(2, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(3, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(4, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(5, id, memberFxn)

// These take no handler name: the class must have a member of the fixed name whose signature fits
// Handler.
#define ON_WM_DRAWITEM() ::msgmap::OnWM_DRAWITEM<&ThisClass::OnDrawItem>(),
#define ON_WM_MEASUREITEM() ::msgmap::OnWM_MEASUREITEM<&ThisClass::OnMeasureItem>(),
#define ON_WM_COMPAREITEM() ::msgmap::OnWM_COMPAREITEM<&ThisClass::OnCompareItem>(),
#define ON_WM_DELETEITEM() ::msgmap::OnWM_DELETEITEM<&ThisClass::OnDeleteItem>(),
#define ON_WM_GETDLGCODE() ::msgmap::OnWM_GETDLGCODE<&ThisClass::OnGetDlgCode>(),
#define ON_WM_DRAWITEM_REFLECT() ::msgmap::OwnerReflect<0x002B, DRAWITEMSTRUCT, &ThisClass::DrawItem>(),
#define ON_WM_MEASUREITEM_REFLECT() ::msgmap::OwnerReflect<0x002C, MEASUREITEMSTRUCT, &ThisClass::MeasureItem>(),
#define ON_WM_DELETEITEM_REFLECT() ::msgmap::OwnerReflect<0x002D, DELETEITEMSTRUCT, &ThisClass::DeleteItem>(),
#define ON_WM_COMPAREITEM_REFLECT() ::msgmap::CompareItemReflect<&ThisClass::CompareItem>(),
