/*
 * Implements the dialog calls: reading and writing controls by number, moving the focus by
 * keyboard, and building a dialog from a template. CreateDialogWindow makes the window and then
 * its controls through the framework hooks, sends WM_INITDIALOG, sets the focus and shows the
 * result. While the dialog is up, IsDialogMessage turns Tab, Enter, Escape and the arrows into
 * focus moves and WM_COMMAND messages. A message handler may destroy windows, so handles are
 * looked up again after sends where they are still needed.
 */
#include "platform/ui/winapi/dialogapi.h"

#include "platform/gdi/winapi/wingdi.h"
#include "platform/ui/qt/DialogWindow.h"
#include "platform/ui/winapi/dialogtemplates.h"
#include "platform/ui/winapi/frameworkhooks.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/winapi/windowobjects.h"
#include "platform/ui/qt/windowhandle.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

// Reads the window's own style bits and not its parents', so the controls of a dialog that is
// still hidden during creation already count as tab stops.
bool IsTabStop(HWND hwnd)
{
    HWND__* w = LookupWindow(hwnd);
    return w && (w->m_style & WS_TABSTOP) && (w->m_style & WS_VISIBLE) && !(w->m_style & WS_DISABLED);
}

// Leaves out WS_TABSTOP on purpose: the arrow keys must reach group members that Tab skips.
bool IsReachable(HWND hwnd)
{
    HWND__* w = LookupWindow(hwnd);
    return w && (w->m_style & WS_VISIBLE) && !(w->m_style & WS_DISABLED);
}

// The direct child of the dialog that holds hCtl (hCtl itself, or the
// child a nested control sits in).
HWND DialogChildOf(HWND hDlg, HWND hCtl)
{
    // Climbs from parent to parent while the window is a child, so the edit inside a combo box
    // leads to the combo box. A top-level window ends the climb, and a control outside the dialog
    // gives null.
    for (HWND__* w = LookupWindow(hCtl); w && (w->m_style & WS_CHILD); w = LookupWindow(w->m_hParent))
        if (w->m_hParent == hDlg)
            return w;
    return nullptr;
}

bool ShiftDown()
{
    return (::GetKeyState(VK_SHIFT) & KEY_DOWN_BIT) != 0;
}

// Looks to the dialog like a click on the button: the number in the low word, BN_CLICKED in the
// high word. The control may be null when the dialog has no such button.
void SendCommand(HWND hDlg, UINT id, HWND control)
{
    ::SendMessage(hDlg, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(control));
}

// Focus to a control as the dialog keyboard gives it: an edit has its text selected.
void FocusControl(HWND hDlg, HWND control)
{
    if (DialogWindow* dialog = DialogWindow::Of(hDlg))
        dialog->RememberFocus(control);
    ::SetFocus(control);
    // Setting the focus can run handlers that destroy the control, hence the lookup. The range 0
    // to -1 selects the whole text.
    if (LookupWindow(control) && (::SendMessage(control, WM_GETDLGCODE) & DLGC_HASSETSEL))
        ::SendMessage(control, EM_SETSEL, 0, -1);
}

} // namespace

BOOL SetDlgItemText(HWND hDlg, int nIDDlgItem, LPCSTR lpString)
{
    HWND item = ::GetDlgItem(hDlg, nIDDlgItem);
    return item ? ::SetWindowText(item, lpString) : FALSE;
}

UINT GetDlgItemText(HWND hDlg, int nIDDlgItem, LPSTR lpString, int cchMax)
{
    HWND item = ::GetDlgItem(hDlg, nIDDlgItem);
    // A missing item still leaves an empty string in the buffer, so a caller that ignores the
    // result reads no stale text.
    if (!item) {
        if (lpString && cchMax > 0)
            lpString[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(::GetWindowText(item, lpString, cchMax));
}

BOOL SetDlgItemInt(HWND hDlg, int nIDDlgItem, UINT uValue, BOOL bSigned)
{
    // The longest result is -2147483648, 11 characters and a terminator.
    char text[16];
    if (bSigned)
        std::snprintf(text, sizeof text, "%d", static_cast<int>(uValue));
    else
        std::snprintf(text, sizeof text, "%u", uValue);
    return ::SetDlgItemText(hDlg, nIDDlgItem, text);
}

// Returns 0 both for the number zero and for text that is no number; only lpTranslated tells them
// apart. Spaces around the number are allowed, other characters are not.
UINT GetDlgItemInt(HWND hDlg, int nIDDlgItem, BOOL* lpTranslated, BOOL bSigned)
{
    if (lpTranslated)
        *lpTranslated = FALSE;
    char text[64];
    HWND item = ::GetDlgItem(hDlg, nIDDlgItem);
    if (!item)
        return 0;
    int length = ::GetWindowTextLength(item);
    // Longer text is refused, not cut, since a cut number would read as a different valid one. Up
    // to 63 characters fit with the terminator.
    if (length >= static_cast<int>(sizeof text))
        return 0;
    ::GetWindowText(item, text, sizeof text);
    const char* p = text;
    while (*p == ' ')
        ++p;
    bool negative = false;
    // A sign is taken only for signed reads; unsigned, "-5" fails at the digit test below.
    if (bSigned && (*p == '-' || *p == '+')) {
        negative = *p == '-';
        ++p;
    }
    if (!std::isdigit(static_cast<unsigned char>(*p)))
        return 0;
    unsigned long long value = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        value = value * 10 + static_cast<unsigned>(*p - '0');
        // Tested after each digit, so value is at most 4294967295 before a step and 42949672959
        // after it, which cannot overflow 64 bits.
        if (value > 0xFFFFFFFFull)
            return 0;
        ++p;
    }
    while (*p == ' ')
        ++p;
    if (*p)
        return 0;
    // The negative range reaches one further: -2147483648 passes, 2147483648 does not.
    if (bSigned && value > (negative ? 0x80000000ull : 0x7FFFFFFFull))
        return 0;
    if (lpTranslated)
        *lpTranslated = TRUE;
    // A negative number returns as its 32-bit pattern, -5 as 0xFFFFFFFB, and the caller casts it
    // back to int.
    long long signedValue = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
    return static_cast<UINT>(signedValue);
}

BOOL CheckDlgButton(HWND hDlg, int nIDButton, UINT uCheck)
{
    HWND item = ::GetDlgItem(hDlg, nIDButton);
    if (!item)
        return FALSE;
    ::SendMessage(item, BM_SETCHECK, uCheck);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND hDlg, int nIDButton)
{
    HWND item = ::GetDlgItem(hDlg, nIDButton);
    return item ? static_cast<UINT>(::SendMessage(item, BM_GETCHECK)) : 0;
}

BOOL CheckRadioButton(HWND hDlg, int nIDFirstButton, int nIDLastButton, int nIDCheckButton)
{
    HWND__* dialog = LookupWindow(hDlg);
    if (!dialog)
        return FALSE;
    // A copy, because BM_SETCHECK may run handlers that change m_children during the loop.
    std::vector<HWND> children = dialog->m_children;
    for (HWND child : children) {
        int id = static_cast<int>(child->m_id);
        // Both ends of the range are included. With 10 to 12 and 11 to check, 10 and 12 are
        // cleared and 11 is set; a number outside the range clears them all.
        if (id >= nIDFirstButton && id <= nIDLastButton && LookupWindow(child))
            ::SendMessage(child, BM_SETCHECK, id == nIDCheckButton ? BST_CHECKED : BST_UNCHECKED);
    }
    return TRUE;
}

LRESULT SendDlgItemMessage(HWND hDlg, int nIDDlgItem, UINT message, WPARAM wParam, LPARAM lParam)
{
    HWND item = ::GetDlgItem(hDlg, nIDDlgItem);
    return item ? ::SendMessage(item, message, wParam, lParam) : 0;
}

// Treats the dialog's direct children as a ring in their stored order and goes round it once. A
// nested control counts as the child it sits in.
HWND GetNextDlgTabItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    HWND__* dialog = LookupWindow(hDlg);
    if (!dialog)
        return nullptr;
    const std::vector<HWND>& children = dialog->m_children;
    int count = static_cast<int>(children.size());
    if (count == 0)
        return nullptr;
    HWND from = hCtl ? DialogChildOf(hDlg, hCtl) : nullptr;
    auto at = std::find(children.begin(), children.end(), from);
    // With no starting control, start is chosen so that the first step lands on the proper end: of
    // 5 children, forward starts at 4 and reaches 0, backward starts at 0 and reaches 4.
    int start = at == children.end() ? (bPrevious ? 0 : count - 1) : static_cast<int>(at - children.begin());
    int step = bPrevious ? -1 : 1;
    for (int n = 1; n <= count; ++n) {
        // The remainder of a negative number is negative in C++, so count is added before the
        // second one: -2 of 5 becomes 3.
        HWND candidate = children[static_cast<std::size_t>(((start + step * n) % count + count) % count)];
        // The starting control is accepted only at the end of the full round, so a sole tab stop
        // keeps the focus.
        if (IsTabStop(candidate) && (candidate != from || n == count))
            return candidate;
    }
    return nullptr;
}

HWND GetNextDlgGroupItem(HWND hDlg, HWND hCtl, BOOL bPrevious)
{
    HWND from = DialogChildOf(hDlg, hCtl);
    if (!from)
        return nullptr;
    std::vector<HWND> group = ::GetDialogGroupMembers(from);
    int count = static_cast<int>(group.size());
    auto at = std::find(group.begin(), group.end(), from);
    int start = static_cast<int>(at - group.begin());
    int step = bPrevious ? -1 : 1;
    // Stops one short of a full round. When no other member can be reached, the starting control
    // is returned and the caller sees that nothing moves.
    for (int n = 1; n < count; ++n) {
        HWND candidate = group[static_cast<std::size_t>(((start + step * n) % count + count) % count)];
        if (IsReachable(candidate))
            return candidate;
    }
    return from;
}

// TRUE means the message is used up and the message loop must not dispatch it; FALSE leaves it to
// normal handling.
BOOL IsDialogMessage(HWND hDlg, MSG* lpMsg)
{
    if (!lpMsg || !LookupWindow(hDlg))
        return FALSE;
    HWND target = lpMsg->hwnd;
    if (target != hDlg && !::IsChild(hDlg, target))
        return FALSE;
    bool keyDown = lpMsg->message == WM_KEYDOWN;
    bool character = lpMsg->message == WM_CHAR;
    if (!keyDown && !character)
        return FALSE;

    UINT key = static_cast<UINT>(lpMsg->wParam);
    if (character) {
        // The characters of the keys the dialog takes make no text.
        if (key != '\t' && key != '\r' && key != 27)
            return FALSE;
        // Characters take the same path as their keys so that the same control codes decide on
        // both. As keyDown is false, the cases below then swallow the character without acting
        // twice.
        key = key == '\t' ? VK_TAB : key == '\r' ? VK_RETURN : VK_ESCAPE;
    }
    // The target says which keys it keeps for itself. The dialog is not asked about its own keys
    // and counts as wanting none.
    UINT code = target == hDlg ? 0
                               : static_cast<UINT>(::SendMessage(target, WM_GETDLGCODE, lpMsg->wParam,
                                                                 reinterpret_cast<LPARAM>(lpMsg)));
    switch (key) {
    case VK_TAB: {
        if (code & DLGC_WANTTAB)
            return FALSE;
        // Tab is used up even when there is no tab stop to go to.
        if (keyDown)
            if (HWND next = ::GetNextDlgTabItem(hDlg, target == hDlg ? nullptr : target, ShiftDown() ? TRUE : FALSE))
                FocusControl(hDlg, next);
        return TRUE;
    }
    case VK_RETURN: {
        if (code & DLGC_WANTALLKEYS)
            return FALSE;
        if (!keyDown)
            return TRUE;
        // A focused push button answers Enter itself, ahead of the default button.
        if ((code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) && ::IsWindowEnabled(target)) {
            SendCommand(hDlg, static_cast<UINT>(::GetDlgCtrlID(target)), target);
            return TRUE;
        }
        LRESULT defId = ::SendMessage(hDlg, DM_GETDEFID);
        // The answer holds the number in its low word, valid only with DC_HASDEFID in the high
        // word; otherwise Enter means IDOK.
        UINT id = HIWORD(static_cast<DWORD>(defId)) == DC_HASDEFID ? LOWORD(static_cast<DWORD>(defId)) : IDOK;
        HWND button = ::GetDlgItem(hDlg, static_cast<int>(id));
        // A disabled default button uses up Enter without a command. With no such button the
        // command is still sent, so a dialog without an OK button gets IDOK.
        if (!button || ::IsWindowEnabled(button))
            SendCommand(hDlg, id, button);
        return TRUE;
    }
    // No control code is tested here, so Escape cancels even from a control that wants all keys.
    case VK_ESCAPE: {
        if (!keyDown)
            return TRUE;
        HWND cancel = ::GetDlgItem(hDlg, IDCANCEL);
        if (!cancel || ::IsWindowEnabled(cancel))
            SendCommand(hDlg, IDCANCEL, cancel);
        return TRUE;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
        if (!keyDown || (code & DLGC_WANTARROWS) || target == hDlg)
            return FALSE;
        HWND next = ::GetNextDlgGroupItem(hDlg, target, key == VK_LEFT || key == VK_UP);
        if (next && next != target) {
            FocusControl(hDlg, next);
            // Moving onto an automatic radio button also clicks it, so the arrows change the
            // choice; other controls only get the focus. The focus change may have destroyed the
            // button, hence the lookup.
            if (LookupWindow(next) && (::SendMessage(next, WM_GETDLGCODE) & DLGC_RADIOBUTTON) &&
                (::GetWindowLong(next, GWL_STYLE) & BS_TYPEMASK) == BS_AUTORADIOBUTTON)
                ::SendMessage(next, BM_CLICK);
        }
        return TRUE;
    }
    default:
        return FALSE;
    }
}

BOOL EndDialog(HWND hDlg, INT_PTR nResult)
{
    DialogWindow* dialog = DialogWindow::Of(hDlg);
    if (!dialog)
        return FALSE;
    dialog->End(nResult);
    return TRUE;
}

// Works from this dialog's own base units, so equal rectangles can map differently in dialogs with
// different fonts.
BOOL MapDialogRect(HWND hDlg, LPRECT lpRect)
{
    DialogWindow* dialog = DialogWindow::Of(hDlg);
    if (!dialog || !lpRect)
        return FALSE;
    *lpRect = DialogUnitsToPixels(*lpRect, dialog->BaseUnits());
    return TRUE;
}

LONG GetDialogBaseUnits()
{
    // The system font's cell: 8 by 16 pixels.
    return MAKELONG(8, 16);
}

// Needs an object that has no window yet and both creation hooks set. FALSE can also mean that the
// window was made but a handler destroyed it along the way, so callers must not take it as proof
// that no dialog code ran.
BOOL CreateDialogWindow(WindowObject* wnd, const DialogTemplate& dialogTemplate, const DialogCreateParams& params)
{
    const FrameworkHooks& hooks = GetFrameworkHooks();
    if (!wnd || wnd->WindowHandle() || !hooks.createWindow || !hooks.createOwnedWindow)
        return FALSE;
    SIZE base = DialogFontBaseUnits(dialogTemplate.fontFace.c_str(), dialogTemplate.pointSize);
    RECT units{dialogTemplate.x, dialogTemplate.y, dialogTemplate.x + dialogTemplate.cx,
               dialogTemplate.y + dialogTemplate.cy};
    RECT pixels = DialogUnitsToPixels(units, base);

    DWORD style = dialogTemplate.style;
    // A dialog placed inside another window loses its frame and caption, whatever the template
    // says.
    if (params.child)
        style = (style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_MODALFRAME)) | WS_CHILD;
    // Removal comes last, so a bit named in both addStyle and removeStyle ends up off.
    style = (style | params.addStyle) & ~params.removeStyle;
    // The window is made hidden and shown at the very end, so the user does not see controls
    // appear or the dialog jump when it is centred.
    bool visible = (style & WS_VISIBLE) != 0;
    style &= ~WS_VISIBLE;

    RECT place = pixels;
    // Already in pixels, and replaces both the position and the size from the template.
    if (params.child && params.childRect)
        place = *params.childRect;
    if (!params.child && !(style & DS_ABSALIGN) && params.parent) {
        // A pop-up's template position counts from its owner's client area.
        POINT origin{0, 0};
        ::ClientToScreen(params.parent, &origin);
        ::OffsetRect(&place, origin.x, origin.y);
    }
    // For a child window the menu argument carries the window's number instead.
    HMENU idOrMenu = params.child ? reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(params.childId)) : nullptr;
    if (!hooks.createWindow(wnd, WindowCreateStruct(dialogTemplate.exStyle, WC_DIALOG, dialogTemplate.caption.c_str(),
                                                    style, place.left, place.top, place.right - place.left,
                                                    place.bottom - place.top, params.parent, idOrMenu,
                                                    params.createParam)))
        return FALSE;
    HWND hwnd = wnd->WindowHandle();

    // The dialog's font, made from the template, goes with the dialog.
    LOGFONT lf{};
    HDC display = ::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    // Points become pixels: 8 points at 96 to the inch give 10.67, rounded to 11. The minus sign
    // asks for character height, not cell height.
    lf.lfHeight = -MulDiv(dialogTemplate.pointSize > 0 ? dialogTemplate.pointSize : 8,
                          display ? ::GetDeviceCaps(display, LOGPIXELSY) : 96, 72);
    if (display)
        ::DeleteDC(display);
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(lf.lfFaceName, dialogTemplate.fontFace.c_str(), LF_FACESIZE - 1);
    HFONT font = ::CreateFontIndirect(&lf);
    if (DialogWindow* dialog = DialogWindow::Of(hwnd))
        dialog->SetTemplateFont(font, base);
    else
        ::DeleteObject(font);

    UINT defaultId = 0;
    for (const DialogControl& control : dialogTemplate.controls) {
        // The far edges are converted, not the width and height, so two controls that touch in
        // dialog units still touch in pixels after rounding.
        RECT r = DialogUnitsToPixels(RECT{control.x, control.y, control.x + control.cx, control.y + control.cy}, base);
        HMENU id = reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(control.id & 0xFFFF));
        HWND made = hooks.createOwnedWindow(WindowCreateStruct(control.exStyle, control.className.c_str(),
                                                               control.text.c_str(), control.style | WS_CHILD, r.left,
                                                               r.top, r.right - r.left, r.bottom - r.top, hwnd, id));
        // A control that cannot be made is left out, as DS_NOFAILCREATE does.
        if (!made)
            continue;
        ::SendMessage(made, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // Making a control or setting its font can run handlers that destroy the dialog, and then
        // there is nothing left to fill.
        if (!LookupWindow(hwnd))
            return FALSE;
        // The first default push button in the template wins; defaultId stays 0 when there is
        // none.
        if (defaultId == 0 && control.className.size() == 6 && strcasecmp(control.className.c_str(), WC_BUTTON) == 0 &&
            (control.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            defaultId = control.id & 0xFFFF;
    }
    if (DialogWindow* dialog = DialogWindow::Of(hwnd))
        dialog->SetDefaultId(defaultId);

    // Taken before WM_INITDIALOG, so that a handler moving the dialog can be noticed afterwards.
    RECT before;
    ::GetWindowRect(hwnd, &before);
    HWND first = ::GetNextDlgTabItem(hwnd, nullptr, FALSE);
    LRESULT setFocus = ::SendMessage(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), params.initParam);
    if (!LookupWindow(hwnd))
        return FALSE;
    // A zero answer means the handler has set the focus itself, which must not be overridden.
    if (setFocus && first && LookupWindow(first))
        FocusControl(hwnd, first);
    if (!LookupWindow(hwnd))
        return FALSE;

    if (!params.child) {
        RECT after;
        ::GetWindowRect(hwnd, &after);
        // A dialog that did not place itself is centred over its owner.
        bool moved = after.left != before.left || after.top != before.top;
        // DS_CENTER centres even a dialog that has moved itself. A change of size alone does not
        // count as a move.
        if (((style & DS_CENTER) || !moved) && hooks.centerWindow)
            hooks.centerWindow(hwnd);
    }
    if (visible && !::IsWindowVisible(hwnd))
        ::ShowWindow(hwnd, SW_SHOWNORMAL);
    return LookupWindow(hwnd) ? TRUE : FALSE;
}
