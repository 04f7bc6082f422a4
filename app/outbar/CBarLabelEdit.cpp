/*
 * Runs an in-place edit whose every ending goes through the loss of the focus. Enter and Escape
 * only move the focus to the parent; OnKillFocus then takes the text, reports it and posts
 * WM_CLOSE, and PostNcDestroy frees the object after the window has gone.
 */
#include "app/outbar/CBarLabelEdit.h"

#include "app/outbar/CGfxOutBarCtrl.h"
#include "platform/gdi/framework/CClientDC.h"
#include "platform/gdi/framework/CFont.h"
#include "platform/ui/framework/ctlmsgmap.h"
#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/windowapi.h"

#include <algorithm>

BEGIN_MESSAGE_MAP(CBarLabelEdit, CEdit)
    ON_WM_KILLFOCUS()
    ON_CONTROL_REFLECT(EN_CHANGE, OnTextChanged)
END_MESSAGE_MAP()

BOOL CBarLabelEdit::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg->message == WM_KEYDOWN && pMsg->hwnd == m_hWnd) {
        if (pMsg->wParam == VK_RETURN) {
            Close();
            return TRUE;
        }
        if (pMsg->wParam == VK_ESCAPE) {
            // Set before Close, because the kill-focus handling runs inside it and reads the flag.
            m_bEscapeKey = 1;
            Close();
            return TRUE;
        }
    }
    return CEdit::PreTranslateMessage(pMsg);
}

void CBarLabelEdit::Close()
{
    if (CWnd* parent = GetParent())
        parent->SetFocus();
    else
        OnKillFocus(nullptr);
}

void CBarLabelEdit::OnKillFocus(CWnd* pNewWnd)
{
    CEdit::OnKillFocus(pNewWnd);
    // The bar's answer to the notification may move the focus again; the flag keeps the text from
    // being reported twice.
    if (m_bClosing)
        return;
    m_bClosing = TRUE;
    GetWindowText(m_strText);
    // Sent, not posted: the bar gets a pointer to this edit, which must still exist while it is
    // read.
    if (!m_bEscapeKey && !m_strText.IsEmpty())
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_OUTBAR_NOTIFY, m_iType, reinterpret_cast<LPARAM>(this));
    // Not destroyed inside the focus change: the close comes next.
    PostMessage(WM_CLOSE);
}

void CBarLabelEdit::OnTextChanged()
{
    if (m_iType == kItemLabel && !m_bClosing)
        GrowToText();
}

void CBarLabelEdit::GrowToText()
{
    CWnd* parent = GetParent();
    if (!parent)
        return;
    CString text;
    GetWindowText(text);
    CRect bounds;
    parent->GetClientRect(&bounds);
    CRect rc;
    GetWindowRect(&rc);
    parent->ScreenToClient(&rc);
    const BOOL multiline = (GetStyle() & ES_MULTILINE) != 0;

    CClientDC dc(this);
    CFont* font = GetFont();
    CFont* old = font ? dc.SelectObject(font) : nullptr;
    // Wrapped text is measured at the present width and so grows downwards; a single line starts
    // from zero and finds its own width.
    CRect need(0, 0, multiline ? rc.Width() : 0, 0);
    dc.DrawText(text, need, multiline ? DT_CALCRECT | DT_WORDBREAK | DT_CENTER : DT_CALCRECT | DT_SINGLELINE);
    if (old)
        dc.SelectObject(old);

    // Room for the border and the caret beside the text.
    const int pad = 8;
    CRect grown = rc;
    // Shorter text does not shrink the edit: from 10 to 70, a text 40 wide keeps 70, one 90 wide
    // gives 10 + 90 + 8 = 108.
    grown.right = MaxByValue(rc.right, rc.left + need.Width() + pad);
    if (multiline) {
        grown.right = MinByValue(grown.right, bounds.right);
        grown.bottom = MinByValue(MaxByValue(rc.bottom, rc.top + need.Height() + pad), bounds.bottom);
    } else {
        grown.right = MinByValue(grown.right, bounds.right - 1);
    }
    if (grown != rc)
        MoveWindow(grown);
}

void CBarLabelEdit::PostNcDestroy()
{
    delete this;
}
