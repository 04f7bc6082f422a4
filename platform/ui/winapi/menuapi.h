#pragma once

// Menus of the platform on HMENU handles: menu bars and popup menus made
// from the program's menu resources or item by item, their items (commands
// with ids and texts, separators, popups), the items' states, a window's
// menu bar, and popup menus tracked at a point. CMenu wraps them; the
// system's code calls them as `::TrackPopupMenu(...)`.
//
// Menu resources are data that the program declares at start-up: the
// popups of a menu bar (or of a context menu) with their items, texts with
// '&' before the mnemonic and the accelerator text after a tab ("&Open
// Map...\tCtrl+O").
//
// Kept, with Win32's rules: items by command (MF_BYCOMMAND, searched into
// popups) or by position; GetMenuItemID is -1 for a popup and 0 for a
// separator; GetMenuState gives MF_ flags (with the item count in the high
// byte for a popup) or -1; EnableMenuItem and CheckMenuItem give the
// previous state or -1; DeleteMenu destroys a popup and RemoveMenu keeps
// it; DestroyMenu destroys the popups below. A tracked popup sends
// WM_INITMENUPOPUP to its owner as it (and each popup below it) opens,
// WM_MENUSELECT as the pointer passes an item, and the chosen command as
// WM_COMMAND to the owner, or returns it (TPM_RETURNCMD). A window's menu
// bar (SetMenu) stands above its client area and opens its popups the same
// way; menu commands are posted to the window.
//
// Owner-drawn items (MF_OWNERDRAW): the item is measured and drawn by the
// program's CMenu of its menu (CMenu::MeasureItem, CMenu::DrawItem) or,
// when there is none, by the owner window (WM_MEASUREITEM, WM_DRAWITEM),
// with the item data given at AppendMenu.
//
// Tests script what a tracked popup returns through PopupMenuHook.
//
// Left out: bitmaps in menus (MF_BITMAP items show their text only), menu
// breaks (the items stay in one column), system menus, help ids, menu item
// info records (GetMenuItemInfo), check-mark bitmaps. A menu that a window
// shows is not destroyed with the window: the program destroys its menus
// (CMenu does when it goes), and a destroyed menu leaves the bar it stood in.

#include "platform/base/CString.h"
#include "platform/ui/winapi/ownerdraw.h"
#include "platform/ui/winapi/uitypes.h"

#include <vector>

// ---- Flags of items and calls --------------------------------------------------
inline constexpr UINT MF_INSERT = 0x0000;
inline constexpr UINT MF_CHANGE = 0x0080;
inline constexpr UINT MF_APPEND = 0x0100;
inline constexpr UINT MF_DELETE = 0x0200;
inline constexpr UINT MF_REMOVE = 0x1000;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_UNCHECKED = 0x0000;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_USECHECKBITMAPS = 0x0200;
inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_BITMAP = 0x0004;
inline constexpr UINT MF_OWNERDRAW = 0x0100;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_MENUBARBREAK = 0x0020;
inline constexpr UINT MF_MENUBREAK = 0x0040;
inline constexpr UINT MF_UNHILITE = 0x0000;
inline constexpr UINT MF_HILITE = 0x0080;
inline constexpr UINT MF_DEFAULT = 0x1000;
inline constexpr UINT MF_SYSMENU = 0x2000;
inline constexpr UINT MF_HELP = 0x4000;
inline constexpr UINT MF_RIGHTJUSTIFY = 0x4000;
inline constexpr UINT MF_MOUSESELECT = 0x8000;
// The check mark of the item is a radio bullet.
inline constexpr UINT MFT_RADIOCHECK = 0x0200;

// ---- TrackPopupMenu --------------------------------------------------------------
inline constexpr UINT TPM_LEFTBUTTON = 0x0000;
inline constexpr UINT TPM_RIGHTBUTTON = 0x0002;
inline constexpr UINT TPM_LEFTALIGN = 0x0000;
inline constexpr UINT TPM_CENTERALIGN = 0x0004;
inline constexpr UINT TPM_RIGHTALIGN = 0x0008;
inline constexpr UINT TPM_TOPALIGN = 0x0000;
inline constexpr UINT TPM_VCENTERALIGN = 0x0010;
inline constexpr UINT TPM_BOTTOMALIGN = 0x0020;
inline constexpr UINT TPM_NONOTIFY = 0x0080;
inline constexpr UINT TPM_RETURNCMD = 0x0100;

// The "no such item" answer of GetMenuState, EnableMenuItem and CheckMenuItem.
inline constexpr UINT MENU_ITEM_NOT_FOUND = 0xFFFFFFFF;

// ---- Menu resources -----------------------------------------------------------------
// One entry of a menu resource: a command (id and text), a separator
// (MF_SEPARATOR) or a popup (MF_POPUP, with its entries). Flags may add
// MF_GRAYED, MF_CHECKED, MF_HELP, MFT_RADIOCHECK.
struct MenuResourceItem {
    UINT flags = MF_STRING;
    UINT id = 0;
    const char* text = "";
    std::vector<MenuResourceItem> items;
};

// Declares menu resource `id` (the popups of a menu bar or of a context
// menu); a later declaration of an id replaces the earlier.
void RegisterMenuResource(UINT id, std::vector<MenuResourceItem> items);
BOOL HasMenuResource(UINT id);
// A new menu (a bar whose entries are the resource's popups); NULL when the
// program has no such resource.
HMENU LoadMenu(HINSTANCE hInstance, LPCSTR lpMenuName);

// ---- Menus and items ------------------------------------------------------------------
HMENU CreateMenu();
HMENU CreatePopupMenu();
BOOL DestroyMenu(HMENU hMenu);
BOOL IsMenu(HMENU hMenu);

// uIDNewItem is the command id, or the popup's HMENU with MF_POPUP.
BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
// Before the item at uPosition (a position or a command); a position past
// the end (or -1) appends.
BOOL InsertMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
BOOL ModifyMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem);
BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags);
UINT EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable);
DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck);
// Checks one item of the range first..last with a radio bullet and clears
// the others.
BOOL CheckMenuRadioItem(HMENU hMenu, UINT first, UINT last, UINT check, UINT flags);
int GetMenuItemCount(HMENU hMenu);
UINT GetMenuItemID(HMENU hMenu, int nPos);
UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags);
// The item's text copied into the buffer (at most nMaxCount - 1 bytes); its
// length. A null buffer asks for the length only.
int GetMenuString(HMENU hMenu, UINT uIDItem, LPSTR lpString, int nMaxCount, UINT uFlag);
HMENU GetSubMenu(HMENU hMenu, int nPos);
// The data given to an owner-drawn item (0 for other items).
ULONG_PTR GetMenuItemData(HMENU hMenu, UINT uItem, UINT uFlags);

// ---- A window's menu bar -----------------------------------------------------------------
BOOL SetMenu(HWND hWnd, HMENU hMenu);
HMENU GetMenu(HWND hWnd);
// Shows the window's menu bar again after its menu changed.
BOOL DrawMenuBar(HWND hWnd);

// ---- Tracking ------------------------------------------------------------------------------
// Shows the popup at a screen point until an item is chosen or the popup is
// dismissed. With TPM_RETURNCMD the chosen command (0 for none); otherwise
// TRUE when a command was chosen (posted to hWnd as WM_COMMAND) and FALSE when not.
BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int nReserved, HWND hWnd, const RECT* prcRect);
