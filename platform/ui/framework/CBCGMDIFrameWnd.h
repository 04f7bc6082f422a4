#pragma once

// The toolbar library's MDI frame: an MDI frame whose menu is shown by its
// menu bar (CBCGMenuBar) instead of a menu bar of its own, that keeps the
// toolbars its user makes (user-defined toolbars, with control ids from a
// range the program gives), and that asks for its toolbar menu when the
// user right-clicks a toolbar or a dock bar (BCGM_TOOLBARMENU to itself).
//
// User-defined toolbars are kept in the settings store under
// "<key>\BCGUserToolbars": "Count", then "ID<i>" and "Title<i>" for each,
// and each toolbar's own state (CBCGToolBar::SaveState with its id as the
// index). Ids outside the range or used twice are passed over when loading.
//
// Kept: the menu bar link, Alt with a mnemonic dropping a menu bar entry
// down, InitUserToobars (the library's spelling; InitUserToolbars too),
// LoadUserToolbars, SaveUserToolbars, GetUserBarByIndex, CreateNewToolBar,
// DeleteToolBar.
// Left out: the maximised document's icon and buttons in the menu bar,
// menu animations, the library's own frame skins.

#include "platform/ui/framework/CMDIFrameWnd.h"

#include <vector>

class CBCGMenuBar;
class CBCGToolBar;

class CBCGMDIFrameWnd : public CMDIFrameWnd {
    DECLARE_DYNCREATE(CBCGMDIFrameWnd)
public:
    CBCGMDIFrameWnd();
    ~CBCGMDIFrameWnd() override;

    // The menu bar shows the frame's menus from now on.
    void SetMenuBar(CBCGMenuBar* pMenuBar);
    CBCGMenuBar* GetMenuBar() const { return m_pMenuBar; }
    void MDISetMenu(HMENU hMenu) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    BOOL InitUserToobars(LPCSTR lpszRegEntry, UINT uiUserToolbarFirstId, UINT uiUserToolbarLastId);
    BOOL InitUserToolbars(LPCSTR lpszRegEntry, UINT uiUserToolbarFirstId, UINT uiUserToolbarLastId)
    {
        return InitUserToobars(lpszRegEntry, uiUserToolbarFirstId, uiUserToolbarLastId);
    }
    BOOL LoadUserToolbars();
    BOOL SaveUserToolbars();
    // The i-th user-defined toolbar (in the order they were made); nullptr when none.
    CBCGToolBar* GetUserBarByIndex(int iIndex) const;
    int GetUserToolbarCount() const { return static_cast<int>(m_userToolbars.size()); }
    // A new, empty, floating user-defined toolbar; nullptr when they are
    // not enabled or every id of the range is taken.
    CBCGToolBar* CreateNewToolBar(LPCSTR lpszName);
    BOOL DeleteToolBar(CBCGToolBar* pToolBar);
    BOOL AreUserToolbarsEnabled() const { return m_uiUserToolbarFirst != 0; }

protected:
    CBCGToolBar* MakeUserToolbar(UINT nID, LPCSTR lpszName);
    void OnContextMenu(CWnd* pWnd, CPoint point);
    void OnDestroy();

    CBCGMenuBar* m_pMenuBar = nullptr;
    std::vector<CBCGToolBar*> m_userToolbars;
    CString m_strUserToolbarsKey;
    UINT m_uiUserToolbarFirst = 0;
    UINT m_uiUserToolbarLast = 0;

    DECLARE_MESSAGE_MAP()
};
