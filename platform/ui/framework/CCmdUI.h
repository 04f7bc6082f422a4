#pragma once

// The framework's command user-interface update: one object per menu item,
// toolbar button or status pane being brought up to date, passed to the
// ON_UPDATE_COMMAND_UI handler of its command along the command route.
// Those handlers enable, check or retitle the item; the kinds of items
// (menus, toolbar buttons, panes) derive their own CCmdUI and apply it.
//
// Kept: Enable, SetCheck, SetRadio, SetText, ContinueRouting, DoUpdate with
// items enabled by whether their command has a handler. The base object
// applies Enable to the window it names in m_pOther (a control), and all
// four to the item at m_nIndex of m_pMenu (a menu item being opened; an
// item that opens the popup m_pSubMenu is left as it is).

#include "platform/base/wintypes.h"

class CCmdTarget;
class CWnd;
class CMenu;

class CCmdUI {
public:
    CCmdUI() = default;
    virtual ~CCmdUI() = default;

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1); // 0 unchecked, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(const char* lpszText);

    // Called by an update handler that lets the next target on the route
    // decide as well.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Routes the update through pTarget (OnCmdMsg with CN_UPDATE_COMMAND_UI).
    // With bDisableIfNoHndler, an item that no update handler enabled or
    // disabled is enabled when a target on the route handles its command and
    // disabled when none does. TRUE when an update handler ran.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    UINT m_nIndexMax = 0;
    CMenu* m_pMenu = nullptr;
    CMenu* m_pSubMenu = nullptr;
    CWnd* m_pOther = nullptr;
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bContinueRouting = FALSE;
};
