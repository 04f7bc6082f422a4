#pragma once

// The toolbar library's menu bar: a toolbar whose buttons are the popups of
// the frame's menu (texts with their mnemonics, no images); a click on one
// drops its popup down, and the command chosen goes to the frame. It shows
// the menu that the frame would show in its own menu bar, which it
// replaces: the frame's own menu while no document window is active, the
// active document's menu otherwise (CBCGMDIFrameWnd::MDISetMenu). Alt with
// an entry's mnemonic letter drops that entry down.
//
// Its saved state is its place; its buttons always come from the menu.
//
// Kept: Create in the frame, CreateFromMenu, the mnemonics, the default
// menu, docking. Left out: the maximised document's icon and buttons,
// menu animations, the recently-used-commands menus.

#include "platform/ui/framework/CBCGToolBar.h"

// The menu bar's id.
inline constexpr UINT AFX_IDW_MENUBAR = 0xE814;

class CBCGMenuBar : public CBCGToolBar {
    DECLARE_DYNCREATE(CBCGMenuBar)
public:
    CBCGMenuBar();
    ~CBCGMenuBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = dwDefaultToolbarStyle, UINT nID = AFX_IDW_MENUBAR) override;
    // Shows the menu's popups (the menu stays the caller's).
    void CreateFromMenu(HMENU hMenu, BOOL bDefaultMenu = FALSE);
    HMENU GetMenu() const { return m_hMenu; }
    HMENU GetDefaultMenu() const { return m_hDefaultMenu; }
    // Drops down the entry whose mnemonic is the character; FALSE when none has it.
    BOOL TranslateMnemonic(UINT nChar);

    BOOL FillsDockRow() const override;
    BOOL LoadState(LPCSTR lpszProfileName, int nIndex = -1, UINT uiID = static_cast<UINT>(-1)) override;

protected:
    HMENU m_hMenu = nullptr;
    HMENU m_hDefaultMenu = nullptr;
};
