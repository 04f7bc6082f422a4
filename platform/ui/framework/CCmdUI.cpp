#include "platform/ui/framework/CCmdUI.h"

#include "platform/ui/framework/CCmdTarget.h"
#include "platform/ui/framework/CMenu.h"
#include "platform/ui/framework/CWnd.h"
#include "platform/ui/winapi/dialogtypes.h"
#include "platform/ui/winapi/menudata.h"
#include "platform/ui/winapi/uitypes.h"
#include "platform/ui/winapi/windowapi.h"

void CCmdUI::Enable(BOOL bOn)
{
    if (m_pMenu) {
        // A popup's own item is not changed through its first command.
        if (!m_pSubMenu)
            m_pMenu->EnableMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
        m_bEnableChanged = TRUE;
        return;
    }
    if (m_pOther && m_pOther->GetSafeHwnd()) {
        // A control that loses its enabled state while it has the focus
        // would keep the keyboard; give the focus to its parent first.
        if (!bOn && ::GetFocus() == m_pOther->m_hWnd && m_pOther->GetParent())
            m_pOther->GetParent()->SetFocus();
        m_pOther->EnableWindow(bOn);
    }
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    // A check box or radio button of a dialog shows the state.
    if (m_pOther && m_pOther->GetSafeHwnd() && (m_pOther->SendMessage(WM_GETDLGCODE) & DLGC_BUTTON))
        m_pOther->SendMessage(BM_SETCHECK, static_cast<WPARAM>(nCheck));
    if (m_pMenu && !m_pSubMenu) {
        // A plain check mark, not the radio bullet of SetRadio.
        menudata::SetRadioMark(m_pMenu->m_hMenu, m_nIndex, false);
        m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    }
}

void CCmdUI::SetRadio(BOOL bOn)
{
    if (m_pMenu) {
        if (!m_pSubMenu) {
            menudata::SetRadioMark(m_pMenu->m_hMenu, m_nIndex, true);
            m_pMenu->CheckMenuItem(m_nIndex, MF_BYPOSITION | (bOn ? MF_CHECKED : MF_UNCHECKED));
        }
        return;
    }
    SetCheck(bOn ? 1 : 0);
}

void CCmdUI::SetText(const char* lpszText)
{
    if (m_pMenu) {
        if (m_pSubMenu || !lpszText)
            return;
        // The new text keeps the item's command and state.
        UINT state = m_pMenu->GetMenuState(m_nIndex, MF_BYPOSITION);
        if (state == MENU_ITEM_NOT_FOUND || (state & MF_OWNERDRAW))
            return;
        UINT flags = MF_BYPOSITION | MF_STRING | (state & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MFT_RADIOCHECK | MF_HELP));
        m_pMenu->ModifyMenu(m_nIndex, flags, m_nID, lpszText);
        return;
    }
    if (m_pOther && m_pOther->GetSafeHwnd())
        m_pOther->SetWindowText(lpszText);
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (m_nID == 0 || !pTarget)
        return TRUE;

    m_bEnableChanged = FALSE;
    BOOL handled = pTarget->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this, nullptr);
    if (bDisableIfNoHndler && !m_bEnableChanged) {
        // Enabled exactly while some target on the route handles the
        // command: a button greyed while no map was open comes back once a
        // map window's view answers it.
        AFX_CMDHANDLERINFO info{nullptr, nullptr};
        Enable(pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info));
    }
    return handled;
}
