#pragma once

// The toolbar library's popup menu: shown at a screen point without
// waiting for the choice; it takes a copy of the menu it is given (which
// the caller may destroy at once), its owner brings the items up to date as
// it opens (WM_INITMENUPOPUP, which the framework's frames answer through
// the command route), and the command chosen goes to the main frame
// (WM_COMMAND), or to the owner itself with bOwnMessage. The object is made
// with new and deletes itself once the menu has closed.
//
// Tests find the open menu and choose in it through PopupMenuHook.
//
// Kept: Create at a point, the copy of the menu, where the commands go,
// closing. Left out: tear-off and locked menus, menu animations and
// shadows, the library's own menu look (the items show as other menus do).

#include "platform/base/CObject.h"
#include "platform/ui/winapi/uitypes.h"

class CWnd;

class CBCGPopupMenu : public CObject {
    DECLARE_DYNAMIC(CBCGPopupMenu)
public:
    CBCGPopupMenu();
    ~CBCGPopupMenu() override;
    CBCGPopupMenu(const CBCGPopupMenu&) = delete;
    CBCGPopupMenu& operator=(const CBCGPopupMenu&) = delete;

    // FALSE (and the object deletes itself) when there is no menu to show.
    virtual BOOL Create(CWnd* pWndParent, int x, int y, HMENU hMenu, BOOL bLocked = FALSE, BOOL bOwnMessage = FALSE);
    HMENU GetMenu() const { return m_hMenu; }
    // The window the menu's commands go to.
    HWND GetMessageWnd() const { return m_hWndTarget; }
    // Closes the menu (without a choice).
    void CloseMenu();

private:
    void Closed();

    HMENU m_hMenu = nullptr;
    HWND m_hWndTarget = nullptr;
    bool m_open = false;
    bool m_closing = false;
};
