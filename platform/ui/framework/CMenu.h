#pragma once

// The framework's menu: the object that owns one menu of the platform
// (m_hMenu) and destroys it when it goes (unless it was detached). A menu
// made by the program can draw its owner-drawn items itself (DrawItem,
// MeasureItem): the platform asks the menu's permanent CMenu first.
//
// FromHandle gives a temporary wrapper for a menu that no CMenu owns (the
// popups of a loaded menu, a window's menu); it lives as long as the menu
// and never destroys it.
//
// Kept: everything of menuapi.h as members, Attach/Detach, the temporary
// and permanent maps, TrackPopupMenu, DrawItem and MeasureItem.
// Left out: LoadMenuIndirect, menu item info, check-mark bitmaps.

#include "platform/base/CObject.h"
#include "platform/base/CString.h"
#include "platform/ui/winapi/menuapi.h"

class CWnd;

class CMenu;

// The menu of a framework object that may be absent: nullptr for a null
// pointer and for an object without a menu.
HMENU HmenuOf(const CMenu* pMenu);

class CMenu : public CObject {
    DECLARE_DYNCREATE(CMenu)
public:
    CMenu();
    ~CMenu() override;
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    HMENU m_hMenu = nullptr;

    operator HMENU() const { return m_hMenu; }
    // The menu, or nullptr when there is none. Through a pointer that may be
    // null ask HmenuOf instead: a member call on a null pointer is undefined.
    HMENU GetSafeHmenu() const { return m_hMenu; }
    // The CMenu owning the menu, or a temporary wrapper; nullptr for a
    // handle that is not a live menu.
    static CMenu* FromHandle(HMENU hMenu);
    // The CMenu the program attached to the menu; nullptr when none.
    static CMenu* FromHandlePermanent(HMENU hMenu);

    BOOL Attach(HMENU hMenu);
    HMENU Detach();

    BOOL CreateMenu();
    BOOL CreatePopupMenu();
    BOOL LoadMenu(UINT nIDResource);
    BOOL LoadMenu(LPCSTR lpszResourceName);
    BOOL DestroyMenu();

    BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
    BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
    BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCSTR lpszNewItem = nullptr);
    BOOL RemoveMenu(UINT nPosition, UINT nFlags);
    BOOL DeleteMenu(UINT nPosition, UINT nFlags);
    UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable);
    UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck);
    BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags);
    UINT GetMenuItemCount() const;
    UINT GetMenuItemID(int nPos) const;
    UINT GetMenuState(UINT nID, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags) const;
    int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
    CMenu* GetSubMenu(int nPos) const;

    BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

    // Owner-drawn items of this menu.
    virtual void DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct);
    virtual void MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct);
};
