/*
 * Builds the table entries that turn a raw window message into a typed handler call. An ON_WM_
 * macro names the handler in ThisClass, its helper fixes the message number and the required
 * signature, and the resulting thunk casts the target, unpacks the MessageCall and calls the
 * handler. Results travel back in lResult, while the thunk's TRUE says that the message was
 * handled. Most helpers go through Wm; those that accept two signatures or a message number given
 * at run time build their entry themselves.
 */
#pragma once

// The window-message entries of message maps (ON_WM_...): each unpacks its
// message's wParam and lParam into the framework's handler arguments (flags
// and a client point for mouse messages, the new client size for WM_SIZE,
// the scroll code, 16-bit position and control for WM_HSCROLL...) and puts
// the handler's result where the message wants it. Included by CWnd.h.

#include "platform/ui/framework/messagemap.h"
#include "platform/ui/winapi/uitypes.h"

class CDC;
class CMenu;
class CScrollBar;
class CWnd;

namespace msgmap {

// The framework objects for the handles in a message.
CWnd* WndOf(WPARAM value);
// The overloads let an entry pass wParam or lParam as it comes, whichever of the two carries the
// window handle.
CWnd* WndOf(LPARAM value);
CDC* DCOf(WPARAM value);
CScrollBar* ScrollBarOf(LPARAM value);
CMenu* MenuOf(WPARAM value);
// Takes the command target base, so that a thunk can ask for the handle without CWnd being
// complete here.
HWND HandleOf(CCmdTarget* target);

// Both halves come out unsigned: 0x00C80140 gives 0x0140 (320) low and 0x00C8 (200) high. A signed
// coordinate needs GET_X_LPARAM or a cast to short instead.
inline UINT LoWord(LPARAM value) { return LOWORD(static_cast<DWORD_PTR>(value)); }
inline UINT HiWord(LPARAM value) { return HIWORD(static_cast<DWORD_PTR>(value)); }

// An entry whose thunk is `body(C* object, MessageCall& call)`.
template <UINT Message, auto F, class Sig, class Body>
constexpr MessageMapEntry Wm(Body)
{
    // The thunk must be a plain function pointer, so it cannot capture the body; the argument
    // serves only to deduce the body's type.
    return {Message, 0, 0, 0, nullptr, [](CCmdTarget* t, MessageCall& c) -> BOOL {
                using C = typename Handler<F, Sig>::Class;
                // A fresh body is made from its type on each call, which works only for a lambda
                // without captures. C is the class that declares the handler, so an inherited
                // handler is called through its base class.
                Body{}(static_cast<C*>(t), c);
                return TRUE;
            }};
}

template <auto F>
constexpr MessageMapEntry OnWM_CREATE()
{
    // The handler's int becomes the message result; by the Win32 contract -1 refuses the window
    // and 0 lets creation go on.
    return Wm<WM_CREATE, F, int(LPCREATESTRUCT)>([](auto* o, MessageCall& c) { c.lResult = (o->*F)(reinterpret_cast<LPCREATESTRUCT>(c.lParam)); });
}

template <auto F>
constexpr MessageMapEntry OnWM_DESTROY()
{
    // A void handler leaves lResult as the call held it, 0 by default.
    return Wm<WM_DESTROY, F, void()>([](auto* o, MessageCall& c) { (o->*F)(); });
}

template <auto F>
constexpr MessageMapEntry OnWM_NCDESTROY()
{
    // By the Win32 order this is the last message a window gets, after its children are gone.
    return Wm<WM_NCDESTROY, F, void()>([](auto* o, MessageCall& c) { (o->*F)(); });
}

template <auto F>
constexpr MessageMapEntry OnWM_CLOSE()
{
    return Wm<WM_CLOSE, F, void()>([](auto* o, MessageCall& c) { (o->*F)(); });
}

template <auto F>
constexpr MessageMapEntry OnWM_PAINT()
{
    return Wm<WM_PAINT, F, void()>([](auto* o, MessageCall& c) { (o->*F)(); });
}

template <auto F>
constexpr MessageMapEntry OnWM_SIZE()
{
    // The sizes are unsigned halves, 0 to 65535, so a width of 40000 stays positive.
    return Wm<WM_SIZE, F, void(UINT, int, int)>([](auto* o, MessageCall& c) { (o->*F)(static_cast<UINT>(c.wParam), LoWord(c.lParam), HiWord(c.lParam)); });
}

template <auto F>
constexpr MessageMapEntry OnWM_MOVE()
{
    // Positions are signed, unlike sizes: a low word of 0xFFF6 is x = -10, for a window left of
    // its parent's origin or of the primary screen.
    return Wm<WM_MOVE, F, void(int, int)>([](auto* o, MessageCall& c) { (o->*F)(GET_X_LPARAM(c.lParam), GET_Y_LPARAM(c.lParam)); });
}

template <auto F>
constexpr MessageMapEntry OnWM_ERASEBKGND()
{
    // The BOOL goes back as the result: nonzero tells the sender that the background is done.
    return Wm<WM_ERASEBKGND, F, BOOL(CDC*)>([](auto* o, MessageCall& c) { c.lResult = (o->*F)(DCOf(c.wParam)); });
}

template <auto F>
constexpr MessageMapEntry OnWM_SHOWWINDOW()
{
    // The second argument is the reason for the change, 0 when it came from a direct ShowWindow
    // call.
    return Wm<WM_SHOWWINDOW, F, void(BOOL, UINT)>([](auto* o, MessageCall& c) { (o->*F)(static_cast<BOOL>(c.wParam), static_cast<UINT>(c.lParam)); });
}

// Handlers written for the 32-bit framework take a UINT timer id; both
// spellings are accepted.
template <auto F>
constexpr MessageMapEntry OnWM_TIMER()
{
    using Traits = MemberTraits<decltype(F)>;
    // Wm checks for exactly one signature, so this entry makes its own check and its own thunk.
    static_assert(std::is_same_v<typename Traits::Function, void(UINT_PTR)> ||
                      std::is_same_v<typename Traits::Function, void(UINT)>,
                  "OnTimer takes the timer id");
    // The id is passed as a UINT to either form of handler, so timer ids have to fit in 32 bits.
    return {WM_TIMER, 0, 0, 0, nullptr, [](CCmdTarget* t, MessageCall& c) -> BOOL {
                using C = typename Traits::Class;
                (static_cast<C*>(t)->*F)(static_cast<UINT>(c.wParam));
                return TRUE;
            }};
}

template <auto F>
constexpr MessageMapEntry OnWM_MOUSEWHEEL()
{
    // The wheel distance is the signed high word: 0xFF88 is -120, one notch towards the user. The
    // cast to short keeps that sign. By the Win32 convention the point is in screen coordinates,
    // unlike that of the button messages.
    return Wm<WM_MOUSEWHEEL, F, BOOL(UINT, short, CPoint)>([](auto* o, MessageCall& c) { c.lResult = (o->*F)(LOWORD(c.wParam), static_cast<short>(HIWORD(c.wParam)), CPoint(c.lParam)); });
}

template <auto F>
constexpr MessageMapEntry OnWM_SETCURSOR()
{
    // The hit-test code arrives unsigned, so HTERROR (-2) is seen as 65534. TRUE from the handler
    // ends the search for a cursor.
    return Wm<WM_SETCURSOR, F, BOOL(CWnd*, UINT, UINT)>([](auto* o, MessageCall& c) { c.lResult = (o->*F)(WndOf(c.wParam), LoWord(c.lParam), HiWord(c.lParam)); });
}

template <auto F>
constexpr MessageMapEntry OnWM_MOUSEACTIVATE()
{
    // The window is the top-level parent of the one clicked, and the int result is one of the MA_
    // codes.
    return Wm<WM_MOUSEACTIVATE, F, int(CWnd*, UINT, UINT)>([](auto* o, MessageCall& c) { c.lResult = (o->*F)(WndOf(c.wParam), LoWord(c.lParam), HiWord(c.lParam)); });
}

// The hit-test code comes back as UINT (the 32-bit framework) or LRESULT.
template <auto F>
constexpr MessageMapEntry OnWM_NCHITTEST()
{
    using Traits = MemberTraits<decltype(F)>;
    // As with the timer, two signatures are allowed, so the check and the thunk are written out.
    static_assert(std::is_same_v<typename Traits::Function, UINT(CPoint)> ||
                      std::is_same_v<typename Traits::Function, LRESULT(CPoint)>,
                  "OnNcHitTest takes the screen point and gives the hit-test code");
    return {WM_NCHITTEST, 0, 0, 0, nullptr, [](CCmdTarget* t, MessageCall& c) -> BOOL {
                using C = typename Traits::Class;
                // The step through int keeps negative codes right: HTTRANSPARENT (-1) returned as
                // UINT is 0xFFFFFFFF, which would widen to 4294967295 in a 64-bit LRESULT; as an
                // int it is -1 again.
                c.lResult = static_cast<LRESULT>(static_cast<int>((static_cast<C*>(t)->*F)(CPoint(c.lParam))));
                return TRUE;
            }};
}

template <auto F>
constexpr MessageMapEntry OnWM_HSCROLL()
{
    // The position has only 16 bits: 70000 would arrive as 4464. A handler with a longer range has
    // to ask the scroll bar for its position.
    return Wm<WM_HSCROLL, F, void(UINT, UINT, CScrollBar*)>([](auto* o, MessageCall& c) { (o->*F)(LOWORD(c.wParam), HIWORD(c.wParam), ScrollBarOf(c.lParam)); });
}

template <auto F>
constexpr MessageMapEntry OnWM_VSCROLL()
{
    // Same layout as WM_HSCROLL; lParam is zero when the window's own bar scrolls rather than a
    // control.
    return Wm<WM_VSCROLL, F, void(UINT, UINT, CScrollBar*)>([](auto* o, MessageCall& c) { (o->*F)(LOWORD(c.wParam), HIWORD(c.wParam), ScrollBarOf(c.lParam)); });
}

template <auto F>
constexpr MessageMapEntry OnWM_KEYDOWN()
{
    // The low word is the repeat count and the high word the flags: 0x014B0001 gives a count of 1
    // and flags 0x014B, scan code 0x4B with the extended-key bit 0x100.
    return Wm<WM_KEYDOWN, F, void(UINT, UINT, UINT)>([](auto* o, MessageCall& c) { (o->*F)(static_cast<UINT>(c.wParam), LoWord(c.lParam), HiWord(c.lParam)); });
}

template <auto F>
constexpr MessageMapEntry OnWM_KEYUP()
{
    // Unpacked like WM_KEYDOWN; on a release the top two flag bits are set.
    return Wm<WM_KEYUP, F, void(UINT, UINT, UINT)>([](auto* o, MessageCall& c) { (o->*F)(static_cast<UINT>(c.wParam), LoWord(c.lParam), HiWord(c.lParam)); });
}

template <auto F>
constexpr MessageMapEntry OnWM_CHAR()
{
    // Here wParam is a character code, not a virtual key; count and flags are those of the key
    // press behind it.
    return Wm<WM_CHAR, F, void(UINT, UINT, UINT)>([](auto* o, MessageCall& c) { (o->*F)(static_cast<UINT>(c.wParam), LoWord(c.lParam), HiWord(c.lParam)); });
}

template <auto F>
constexpr MessageMapEntry OnWM_SETFOCUS()
{
    // The argument is the window that loses the focus, not the receiver.
    return Wm<WM_SETFOCUS, F, void(CWnd*)>([](auto* o, MessageCall& c) { (o->*F)(WndOf(c.wParam)); });
}

template <auto F>
constexpr MessageMapEntry OnWM_KILLFOCUS()
{
    // The argument is the window that gets the focus, the reverse of WM_SETFOCUS.
    return Wm<WM_KILLFOCUS, F, void(CWnd*)>([](auto* o, MessageCall& c) { (o->*F)(WndOf(c.wParam)); });
}

template <auto F>
constexpr MessageMapEntry OnWM_CAPTURECHANGED()
{
    // The window gaining the capture is in lParam, not in wParam as for the focus messages.
    return Wm<WM_CAPTURECHANGED, F, void(CWnd*)>([](auto* o, MessageCall& c) { (o->*F)(WndOf(c.lParam)); });
}

template <auto F>
constexpr MessageMapEntry OnWM_CONTEXTMENU()
{
    // The point is in screen coordinates; a menu asked for from the keyboard sends lParam -1, both
    // halves 0xFFFF.
    return Wm<WM_CONTEXTMENU, F, void(CWnd*, CPoint)>([](auto* o, MessageCall& c) { (o->*F)(WndOf(c.wParam), CPoint(c.lParam)); });
}

template <auto F>
constexpr MessageMapEntry OnWM_WINDOWPOSCHANGED()
{
    // The structure is the sender's, lent for the length of the call.
    return Wm<WM_WINDOWPOSCHANGED, F, void(WINDOWPOS*)>([](auto* o, MessageCall& c) { (o->*F)(reinterpret_cast<WINDOWPOS*>(c.lParam)); });
}

template <auto F>
constexpr MessageMapEntry OnWM_GETMINMAXINFO()
{
    // The handler answers by writing into the sender's structure; lResult is not set.
    return Wm<WM_GETMINMAXINFO, F, void(MINMAXINFO*)>([](auto* o, MessageCall& c) { (o->*F)(reinterpret_cast<MINMAXINFO*>(c.lParam)); });
}

template <auto F>
constexpr MessageMapEntry OnWM_ACTIVATE()
{
    // The low word is the activation state and the high word is nonzero for a minimized window;
    // the other window is in lParam.
    return Wm<WM_ACTIVATE, F, void(UINT, CWnd*, BOOL)>([](auto* o, MessageCall& c) { (o->*F)(LOWORD(c.wParam), WndOf(c.lParam), static_cast<BOOL>(HIWORD(c.wParam))); });
}

template <auto F>
constexpr MessageMapEntry OnWM_MDIACTIVATE()
{
    // Both children get the same handles when activation moves from one to the other, so comparing
    // lParam with the receiver's handle tells them apart: the new child gets TRUE, the old one
    // FALSE. The handler takes the activated window first, hence lParam before wParam.
    return Wm<WM_MDIACTIVATE, F, void(BOOL, CWnd*, CWnd*)>([](auto* o, MessageCall& c) { (o->*F)(reinterpret_cast<HWND>(c.lParam) == HandleOf(o), WndOf(c.lParam), WndOf(c.wParam)); });
}

template <auto F>
constexpr MessageMapEntry OnWM_ENABLE()
{
    return Wm<WM_ENABLE, F, void(BOOL)>([](auto* o, MessageCall& c) { (o->*F)(static_cast<BOOL>(c.wParam)); });
}

template <auto F>
constexpr MessageMapEntry OnWM_INITMENUPOPUP()
{
    // The low word is the popup's position in its parent menu, and the high word is nonzero for
    // the window menu.
    return Wm<WM_INITMENUPOPUP, F, void(CMenu*, UINT, BOOL)>([](auto* o, MessageCall& c) { (o->*F)(MenuOf(c.wParam), LoWord(c.lParam), static_cast<BOOL>(HiWord(c.lParam))); });
}

template <auto F>
constexpr MessageMapEntry OnWM_MENUSELECT()
{
    // The menu stays a raw handle here, as the handler's signature wants. Flags of 0xFFFF with a
    // null menu mean that the menu has closed.
    return Wm<WM_MENUSELECT, F, void(UINT, UINT, HMENU)>([](auto* o, MessageCall& c) { (o->*F)(LOWORD(c.wParam), HIWORD(c.wParam), reinterpret_cast<HMENU>(c.lParam)); });
}

// Mouse button and move messages share one shape: key flags and a client point.
template <UINT Message, auto F>
constexpr MessageMapEntry OnMouse()
{
    // The message number is a template argument, so one helper serves the button and move
    // messages. While the mouse is captured the point can lie outside the client area.
    return Wm<Message, F, void(UINT, CPoint)>(
        [](auto* o, MessageCall& c) { (o->*F)(static_cast<UINT>(c.wParam), CPoint(c.lParam)); });
}

// A handler of a framework-private message without arguments (WM_INITIALUPDATE).
template <auto F>
constexpr MessageMapEntry MessageVoid(UINT message)
{
    using C = typename Handler<F, void()>::Class;
    // The message number is an ordinary argument here, so it goes into the entry directly and not
    // through Wm.
    return {message, 0, 0, 0, nullptr, [](CCmdTarget* t, MessageCall& c) -> BOOL {
                (static_cast<C*>(t)->*F)();
                // Sets the result outright, whatever the call held before.
                c.lResult = 0;
                return TRUE;
            }};
}

} // namespace msgmap

// These macros fix the handler's name and end in a comma, so they fit only between
// BEGIN_MESSAGE_MAP, which defines ThisClass, and END_MESSAGE_MAP. A handler with another name or
// signature fails to compile.
#define ON_WM_CREATE() ::msgmap::OnWM_CREATE<&ThisClass::OnCreate>(),
#define ON_WM_DESTROY() ::msgmap::OnWM_DESTROY<&ThisClass::OnDestroy>(),
#define ON_WM_NCDESTROY() ::msgmap::OnWM_NCDESTROY<&ThisClass::OnNcDestroy>(),
#define ON_WM_CLOSE() ::msgmap::OnWM_CLOSE<&ThisClass::OnClose>(),
#define ON_WM_PAINT() ::msgmap::OnWM_PAINT<&ThisClass::OnPaint>(),
#define ON_WM_SIZE() ::msgmap::OnWM_SIZE<&ThisClass::OnSize>(),
#define ON_WM_MOVE() ::msgmap::OnWM_MOVE<&ThisClass::OnMove>(),
#define ON_WM_ERASEBKGND() ::msgmap::OnWM_ERASEBKGND<&ThisClass::OnEraseBkgnd>(),
#define ON_WM_SHOWWINDOW() ::msgmap::OnWM_SHOWWINDOW<&ThisClass::OnShowWindow>(),
#define ON_WM_TIMER() ::msgmap::OnWM_TIMER<&ThisClass::OnTimer>(),
#define ON_WM_MOUSEWHEEL() ::msgmap::OnWM_MOUSEWHEEL<&ThisClass::OnMouseWheel>(),
#define ON_WM_SETCURSOR() ::msgmap::OnWM_SETCURSOR<&ThisClass::OnSetCursor>(),
#define ON_WM_MOUSEACTIVATE() ::msgmap::OnWM_MOUSEACTIVATE<&ThisClass::OnMouseActivate>(),
#define ON_WM_NCHITTEST() ::msgmap::OnWM_NCHITTEST<&ThisClass::OnNcHitTest>(),
#define ON_WM_HSCROLL() ::msgmap::OnWM_HSCROLL<&ThisClass::OnHScroll>(),
#define ON_WM_VSCROLL() ::msgmap::OnWM_VSCROLL<&ThisClass::OnVScroll>(),
#define ON_WM_KEYDOWN() ::msgmap::OnWM_KEYDOWN<&ThisClass::OnKeyDown>(),
#define ON_WM_KEYUP() ::msgmap::OnWM_KEYUP<&ThisClass::OnKeyUp>(),
#define ON_WM_CHAR() ::msgmap::OnWM_CHAR<&ThisClass::OnChar>(),
#define ON_WM_SETFOCUS() ::msgmap::OnWM_SETFOCUS<&ThisClass::OnSetFocus>(),
#define ON_WM_KILLFOCUS() ::msgmap::OnWM_KILLFOCUS<&ThisClass::OnKillFocus>(),
#define ON_WM_CAPTURECHANGED() ::msgmap::OnWM_CAPTURECHANGED<&ThisClass::OnCaptureChanged>(),
#define ON_WM_CONTEXTMENU() ::msgmap::OnWM_CONTEXTMENU<&ThisClass::OnContextMenu>(),
#define ON_WM_WINDOWPOSCHANGED() ::msgmap::OnWM_WINDOWPOSCHANGED<&ThisClass::OnWindowPosChanged>(),
#define ON_WM_GETMINMAXINFO() ::msgmap::OnWM_GETMINMAXINFO<&ThisClass::OnGetMinMaxInfo>(),
#define ON_WM_ACTIVATE() ::msgmap::OnWM_ACTIVATE<&ThisClass::OnActivate>(),
#define ON_WM_MDIACTIVATE() ::msgmap::OnWM_MDIACTIVATE<&ThisClass::OnMDIActivate>(),
#define ON_WM_ENABLE() ::msgmap::OnWM_ENABLE<&ThisClass::OnEnable>(),
#define ON_WM_INITMENUPOPUP() ::msgmap::OnWM_INITMENUPOPUP<&ThisClass::OnInitMenuPopup>(),
#define ON_WM_MENUSELECT() ::msgmap::OnWM_MENUSELECT<&ThisClass::OnMenuSelect>(),
// From here on the macros share OnMouse and differ only in message number and handler name.
#define ON_WM_LBUTTONDOWN() ::msgmap::OnMouse<WM_LBUTTONDOWN, &ThisClass::OnLButtonDown>(),
#define ON_WM_LBUTTONUP() ::msgmap::OnMouse<WM_LBUTTONUP, &ThisClass::OnLButtonUp>(),
#define ON_WM_LBUTTONDBLCLK() ::msgmap::OnMouse<WM_LBUTTONDBLCLK, &ThisClass::OnLButtonDblClk>(),
#define ON_WM_RBUTTONDOWN() ::msgmap::OnMouse<WM_RBUTTONDOWN, &ThisClass::OnRButtonDown>(),
#define ON_WM_RBUTTONUP() ::msgmap::OnMouse<WM_RBUTTONUP, &ThisClass::OnRButtonUp>(),
#define ON_WM_RBUTTONDBLCLK() ::msgmap::OnMouse<WM_RBUTTONDBLCLK, &ThisClass::OnRButtonDblClk>(),
#define ON_WM_MBUTTONDOWN() ::msgmap::OnMouse<WM_MBUTTONDOWN, &ThisClass::OnMButtonDown>(),
#define ON_WM_MBUTTONUP() ::msgmap::OnMouse<WM_MBUTTONUP, &ThisClass::OnMButtonUp>(),
#define ON_WM_MOUSEMOVE() ::msgmap::OnMouse<WM_MOUSEMOVE, &ThisClass::OnMouseMove>(),
// The handler is named by the caller, as no fixed name goes with the message.
#define ON_MESSAGE_VOID(message, memberFxn) ::msgmap::MessageVoid<&ThisClass::memberFxn>(message),
