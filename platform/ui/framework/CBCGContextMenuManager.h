#pragma once

// The toolbar library's context-menu manager: the program's context menus
// by name and menu resource, shown as the library's popup menus (the first
// popup of the resource), and kept in the settings store so that a menu
// the user changed comes back as it was left. The one manager of the
// program is the last one made (g_pContextMenuManager).
//
// State (LoadState, SaveState) under the key given: one binary value
// "Menu-<resource id>" per menu, its items in the library's saved form;
// a value that does not hold together leaves its menu as the resource made it.
//
// Kept: AddMenu, ShowPopupMenu (commands to the main frame, or the owner
// with bOwnMessage), the menus by id and name, LoadState, SaveState.
// Left out: the customization page that edits the context menus.

#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/ui/winapi/uitypes.h"

#include <vector>

class CWnd;

class CBCGContextMenuManager : public CObject {
    DECLARE_DYNAMIC(CBCGContextMenuManager)
public:
    CBCGContextMenuManager();
    ~CBCGContextMenuManager() override;
    CBCGContextMenuManager(const CBCGContextMenuManager&) = delete;
    CBCGContextMenuManager& operator=(const CBCGContextMenuManager&) = delete;

    // FALSE when the resource is missing or the name is taken.
    BOOL AddMenu(LPCSTR lpszName, UINT uiMenuResId);
    // Shows the menu's first popup at a screen point; FALSE when the menu
    // was not added.
    BOOL ShowPopupMenu(UINT uiMenuResId, int x, int y, CWnd* pWndOwner, BOOL bOwnMessage = FALSE);
    // The menu kept for the resource (its popups are the context menus); NULL when none.
    HMENU GetMenuById(UINT uiMenuResId) const;
    HMENU GetMenuByName(LPCSTR lpszName, UINT* puiOrigResID = nullptr) const;
    std::vector<CString> GetMenuNames() const;

    BOOL LoadState(LPCSTR lpszProfileName);
    BOOL SaveState(LPCSTR lpszProfileName);

private:
    struct Entry {
        CString name;
        UINT id;
        HMENU menu;
    };
    std::vector<Entry> m_menus;
};

extern CBCGContextMenuManager* g_pContextMenuManager;
