/*
 * Answers the messages a dialog's own handler leaves over, and keeps the focus, default button,
 * font and end result in one object per dialog window. DefProc is the way in for messages; the
 * free functions at the end reach the same state from a bare handle through Of, which finds the
 * object in the window record. A modal run goes through RunModalLoop, which blocks in a nested
 * event loop until End or the window's destruction quits it. The result stays in the object, to be
 * read with GetDialogEndResult while the window still exists.
 */
#include "platform/ui/qt/DialogWindow.h"

#include "platform/base/msgbox.h"
#include "platform/gdi/winapi/wingdi.h"
#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/winapi/dialogapi.h"
#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/qt/windowhandle.h"

#include <QEventLoop>
#include <QWidget>

#include <algorithm>

DialogWindow::DialogWindow(HWND hwnd) : m_hwnd(hwnd)
{
    HWND__* w = LookupWindow(hwnd);
    w->m_background = ::GetSysColor(COLOR_BTNFACE);
    w->m_surface.fill(QColor(GetRValue(w->m_background), GetGValue(w->m_background), GetBValue(w->m_background)));
    // Child dialogs keep the widget's flags as they are; only top-level ones get a frame of their
    // own.
    if (!(w->m_style & WS_CHILD) && w->m_widget) {
        Qt::WindowFlags flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (w->m_style & WS_MINIMIZEBOX)
            flags |= Qt::WindowMinimizeButtonHint;
        if (w->m_style & WS_MAXIMIZEBOX)
            flags |= Qt::WindowMaximizeButtonHint;
        w->m_widget->setWindowFlags(flags);
    }
    if (HasFixedSize())
        w->m_widget->setFixedSize(w->m_widget->size());
}

bool DialogWindow::HasFixedSize() const
{
    HWND__* w = LookupWindow(m_hwnd);
    return w && w->m_widget && !(w->m_style & WS_CHILD) && !(w->m_style & WS_THICKFRAME);
}

// A fixed size pins the widget's minimum and maximum, so the pin has to move to the new size or Qt
// would refuse the resize. Negative sizes count as 0.
void DialogWindow::SizeRequested(int& cx, int& cy)
{
    if (HasFixedSize())
        LookupWindow(m_hwnd)->m_widget->setFixedSize(std::max(cx, 0), std::max(cy, 0));
}

DialogWindow::~DialogWindow()
{
    if (m_loop)
        m_loop->quit();
    if (m_ownsFont && m_font)
        ::DeleteObject(m_font);
}

DialogWindow* DialogWindow::Of(HWND hwnd)
{
    HWND__* w = LookupWindow(hwnd);
    return w ? dynamic_cast<DialogWindow*>(w->m_classProc.get()) : nullptr;
}

// Ownership of the font passes to the dialog, which deletes it when another font replaces it or
// the dialog goes.
void DialogWindow::SetTemplateFont(HFONT font, SIZE baseUnits)
{
    if (m_ownsFont && m_font)
        ::DeleteObject(m_font);
    m_font = font;
    m_ownsFont = true;
    m_baseUnits = baseUnits;
}

// The result is stored before the loop quits, so it is ready when RunModalLoop returns. A modeless
// dialog is only hidden here; its window lives on.
void DialogWindow::End(INT_PTR result)
{
    m_ended = true;
    m_result = result;
    if (m_loop)
        m_loop->quit();
    if (!m_modal)
        ::ShowWindow(m_hwnd, SW_HIDE);
}

void DialogWindow::RunModalLoop(HWND hwnd)
{
    HWND__* w = LookupWindow(hwnd);
    // Kept alive across the loop, which may see the window destroyed.
    std::shared_ptr<WindowClassProc> keep = w ? w->m_classProc : nullptr;
    auto* dialog = dynamic_cast<DialogWindow*>(keep.get());
    // A dialog that ended before its loop began, for instance while it was being initialised, must
    // not enter it: the quit has already passed and nothing would end the wait.
    if (!dialog || dialog->m_ended)
        return;
    QEventLoop loop;
    dialog->m_loop = &loop;
    loop.exec(QEventLoop::DialogExec);
    dialog->m_loop = nullptr;
}

void DialogWindow::FocusRemembered()
{
    HWND target = m_focus;
    // The control's own styles count: the dialog itself may not show yet.
    HWND__* t = LookupWindow(target);
    // A remembered control that is gone, moved out of the dialog, hidden or disabled cannot take
    // the focus, so the first tab stop gets it instead.
    if (!t || !::IsChild(m_hwnd, target) || !(t->m_style & WS_VISIBLE) || (t->m_style & WS_DISABLED))
        target = ::GetNextDlgTabItem(m_hwnd, nullptr, FALSE);
    if (target)
        ::SetFocus(target);
}

bool DialogWindow::DefProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    switch (message) {
    case WM_INITDIALOG:
        // Without a handler the focus stays where it is.
        *result = FALSE;
        return true;
    case WM_CLOSE: {
        // The close box means Cancel, unless Cancel is there and disabled.
        HWND cancel = ::GetDlgItem(hwnd, IDCANCEL);
        if (!cancel || ::IsWindowEnabled(cancel))
            ::SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
        *result = 0;
        return true;
    }
    case DM_GETDEFID:
        *result = m_defId ? static_cast<LRESULT>(MAKELONG(static_cast<WORD>(m_defId), DC_HASDEFID)) : 0;
        return true;
    case DM_SETDEFID: {
        UINT old = m_defId;
        m_defId = static_cast<UINT>(wParam);
        // The push buttons show which one Enter presses.
        auto restyle = [hwnd](UINT id, DWORD type) {
            HWND button = ::GetDlgItem(hwnd, static_cast<int>(id));
            if (!button)
                return;
            // The control itself says whether it is a push button; a default id that names another
            // kind of control leaves that control's style alone.
            UINT code = static_cast<UINT>(::SendMessage(button, WM_GETDLGCODE));
            if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))
                ::SendMessage(button, BM_SETSTYLE, type, TRUE);
        };
        if (old && old != m_defId)
            restyle(old, BS_PUSHBUTTON);
        if (m_defId)
            restyle(m_defId, BS_DEFPUSHBUTTON);
        *result = TRUE;
        return true;
    }
    case WM_SETFONT:
        if (m_ownsFont && m_font && m_font != reinterpret_cast<HFONT>(wParam))
            ::DeleteObject(m_font);
        m_font = reinterpret_cast<HFONT>(wParam);
        // A font set by message still belongs to the sender, so the dialog must not delete it.
        m_ownsFont = false;
        *result = 0;
        return true;
    case WM_GETFONT:
        *result = reinterpret_cast<LRESULT>(m_font);
        return true;
    case WM_SETFOCUS:
        FocusRemembered();
        *result = 0;
        return true;
    case WM_ACTIVATE:
        // The focus is noted while the dialog is losing activation, when it is still inside;
        // WM_SETFOCUS later brings it back through FocusRemembered.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = ::GetFocus();
            if (focus && ::IsChild(hwnd, focus))
                m_focus = focus;
        }
        return false;
    case WM_NEXTDLGCTL: {
        HWND target;
        // With a nonzero low word in lParam, wParam is the control's handle; otherwise it is a
        // direction, 0 for the next tab stop and nonzero for the previous one.
        if (LOWORD(lParam))
            target = reinterpret_cast<HWND>(wParam);
        else
            target = ::GetNextDlgTabItem(hwnd, ::GetFocus(), wParam != 0);
        if (target) {
            m_focus = target;
            ::SetFocus(target);
            // Controls that take a selection, such as edit fields, get their whole text selected,
            // so typing replaces it.
            if (::SendMessage(target, WM_GETDLGCODE) & DLGC_HASSETSEL)
                ::SendMessage(target, EM_SETSEL, 0, -1);
        }
        *result = 0;
        return true;
    }
    case WM_MOVE:
        // The windows a modal dialog leaves uncovered paint themselves again,
        // all of them, as the desktop has them do.
        if (m_modal)
            ::RepaintDialogOwner(hwnd);
        return false;
    case WM_NCDESTROY:
        // Destruction without End also has to release the waiting loop; m_ended then stays false.
        if (m_loop)
            m_loop->quit();
        return false;
    default:
        return false;
    }
}

// ---- The dialog state on handles ---------------------------------------------------------

BOOL IsDialogWindow(HWND hDlg)
{
    return DialogWindow::Of(hDlg) != nullptr;
}

void SetDialogFocusControl(HWND hDlg, HWND hCtl)
{
    if (DialogWindow* d = DialogWindow::Of(hDlg))
        d->RememberFocus(hCtl);
}

void SetDialogModal(HWND hDlg)
{
    if (DialogWindow* d = DialogWindow::Of(hDlg))
        d->SetModal(true);
}

BOOL GetDialogEndResult(HWND hDlg, INT_PTR* result)
{
    DialogWindow* d = DialogWindow::Of(hDlg);
    // FALSE means not a dialog or not ended yet, and leaves the caller's variable untouched.
    if (!d || !d->Ended())
        return FALSE;
    if (result)
        *result = d->Result();
    return TRUE;
}

void RunDialogModalLoop(HWND hDlg)
{
    DialogWindow::RunModalLoop(hDlg);
}

void RepaintDialogOwner(HWND hwnd)
{
    HWND owner = ::GetWindow(hwnd, GW_OWNER);
    // This only marks the areas invalid; the painting comes later with the owner's and its
    // children's paint messages.
    if (owner && ::IsWindow(owner))
        ::RedrawWindow(owner, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
}

std::vector<HWND> GetDialogGroupMembers(HWND control)
{
    std::vector<HWND> members;
    HWND__* c = LookupWindow(control);
    HWND__* parent = c ? LookupWindow(c->m_hParent) : nullptr;
    if (!parent)
        return members;
    const std::vector<HWND>& siblings = parent->m_children;
    auto at = std::find(siblings.begin(), siblings.end(), control);
    if (at == siblings.end())
        return members;
    // Walks back to the nearest WS_GROUP control, the given one included, or to the first child if
    // none has the style. For siblings A (group), B, C, D (group), asking for C gives A, B, C.
    auto first = at;
    while (first != siblings.begin() && !((*first)->m_style & WS_GROUP))
        --first;
    members.push_back(*first);
    // Starts after the first member, whose own WS_GROUP would otherwise end the walk at once.
    for (auto it = first + 1; it != siblings.end() && !((*it)->m_style & WS_GROUP); ++it)
        members.push_back(*it);
    return members;
}
