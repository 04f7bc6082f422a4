/*
 * Implements the menu calls on records held in memory and shows a window's menu as a QMenuBar. A
 * handle is the address of its record and counts only while it is in the live set, which
 * menudata::Lookup checks. Calls that address an item go through menudata::FindItem, which gives
 * the menu that really holds it, possibly a nested popup. The editing calls change the records
 * alone; UpdateMenuBar carries them to the widget when SetMenu, DrawMenuBar or
 * menudata::MenuChanged asks for it.
 */
#include "platform/ui/winapi/menuapi.h"

#include "platform/base/textbuffer.h"
#include "platform/ui/winapi/menudata.h"
#include "platform/ui/qt/qtmenus.h"
#include "platform/ui/qt/WindowWidget.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/qt/windowhandle.h"
#include "platform/ui/qt/windowsystem.h"

#include <QMenuBar>
#include <QPoint>

#include <algorithm>
#include <cstring>
#include <map>
#include <unordered_set>

namespace {

std::unordered_set<HMENU__*>& LiveMenus()
{
    static std::unordered_set<HMENU__*> menus;
    return menus;
}

std::map<UINT, std::vector<MenuResourceItem>>& MenuResources()
{
    static std::map<UINT, std::vector<MenuResourceItem>> resources;
    return resources;
}

HMENU NewMenu(bool popup)
{
    auto* menu = new HMENU__;
    menu->isPopup = popup;
    LiveMenus().insert(menu);
    return menu;
}

// Type bits of an item from the MF_ flags of a call.
UINT ItemType(UINT flags)
{
    // Position and popup flags are not stored: an item is known as a popup by its popup handle.
    return flags & (MF_SEPARATOR | MF_OWNERDRAW | MF_BITMAP | MFT_RADIOCHECK | MF_HELP | MF_MENUBARBREAK | MF_MENUBREAK);
}

UINT ItemState(UINT flags)
{
    return flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT);
}

// Fills an item from the arguments of AppendMenu, InsertMenu and ModifyMenu.
// FALSE when a popup handle is not a live menu.
bool MakeItem(UINT flags, UINT_PTR idOrPopup, LPCSTR text, MenuItemData& item)
{
    // Every field is set anew, so nothing of the item's former content remains.
    item.type = ItemType(flags);
    item.state = ItemState(flags);
    item.popup = nullptr;
    item.id = 0;
    item.data = 0;
    item.text.Empty();
    if (flags & MF_POPUP) {
        auto popup = reinterpret_cast<HMENU>(idOrPopup);
        HMENU__* record = menudata::Lookup(popup);
        if (!record)
            return false;
        // A menu from CreateMenu becomes a popup once an item opens it.
        record->isPopup = true;
        item.popup = popup;
        item.id = static_cast<UINT>(-1);
    } else if (!(flags & MF_SEPARATOR)) {
        // Ids are kept to 16 bits, as FindItem compares them: 0x12345 is stored as 0x2345.
        item.id = static_cast<UINT>(idOrPopup & 0xFFFF);
    }
    // For an owner-drawn item the text argument is the caller's own value. It is stored as it is,
    // never read as text, and GetMenuItemData gives it back.
    if (flags & MF_OWNERDRAW)
        item.data = reinterpret_cast<ULONG_PTR>(text);
    else if (!(flags & MF_SEPARATOR) && !(flags & MF_BITMAP) && text)
        item.text = text;
    return true;
}

HMENU BuildFromResource(const std::vector<MenuResourceItem>& items, bool popup)
{
    HMENU menu = NewMenu(popup);
    for (const MenuResourceItem& entry : items) {
        if (entry.flags & MF_POPUP) {
            // The submenu is built in full first, because MakeItem accepts only a live menu as
            // popup.
            HMENU sub = BuildFromResource(entry.items, true);
            ::AppendMenu(menu, (entry.flags & ~MF_POPUP) | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), entry.text);
        } else {
            ::AppendMenu(menu, entry.flags, entry.id, entry.text);
        }
    }
    return menu;
}

// A window's menu bar widget: placed above the client area, filled from
// the window's menu.
void UpdateMenuBar(HWND__* w)
{
    if (!w->m_widget)
        return;
    auto* bar = qobject_cast<QMenuBar*>(w->m_menuBar);
    // Covers both a window without a menu and one whose menu has been destroyed; the stale handle
    // is cleared here.
    if (!menudata::Lookup(w->m_hMenu)) {
        w->m_hMenu = nullptr;
        if (bar) {
            w->m_menuBar = nullptr;
            bar->hide();
            // Deleted from the event loop rather than at once, since this may run inside one of
            // the bar's own events.
            bar->deleteLater();
            windowsystem::NonClientChanged(w);
        }
        return;
    }
    if (!bar) {
        bar = new QMenuBar(w->m_widget);
        // Keeps the bar inside the window on platforms that would otherwise move it to a global
        // menu bar.
        bar->setNativeMenuBar(false);
        w->m_menuBar = bar;
    }
    qtmenus::FillMenuBar(bar, w->m_hMenu, w);
    bar->show();
    windowsystem::NonClientChanged(w);
}

} // namespace

// ---- The records ------------------------------------------------------------------

HMENU__* menudata::Lookup(HMENU hMenu)
{
    return hMenu && LiveMenus().count(hMenu) ? hMenu : nullptr;
}

// Finds an item by position in this menu only, or by command through all nested popups. owner and
// index are written only on success, and owner is then a live menu, so callers use its Lookup
// without a null check.
bool menudata::FindItem(HMENU hMenu, UINT item, UINT byFlags, HMENU* owner, int* index)
{
    HMENU__* menu = Lookup(hMenu);
    if (!menu)
        return false;
    if (byFlags & MF_BYPOSITION) {
        if (item >= menu->items.size())
            return false;
        *owner = hMenu;
        *index = static_cast<int>(item);
        return true;
    }
    // By command: the first item with the id, looking into each popup at
    // the place where it stands.
    UINT id = item & 0xFFFF;
    // Depth first: if the first item is a popup holding 10 and 11 and the second is a plain 11, a
    // search for 11 gives the popup with index 1. The popup items themselves never match by
    // command.
    for (std::size_t i = 0; i < menu->items.size(); ++i) {
        const MenuItemData& it = menu->items[i];
        if (it.popup) {
            if (FindItem(it.popup, item, byFlags, owner, index))
                return true;
        } else if (!(it.type & MF_SEPARATOR) && it.id == id) {
            *owner = hMenu;
            *index = static_cast<int>(i);
            return true;
        }
    }
    return false;
}

// Copies popups too, so the copy can be changed or destroyed without touching the source. Item
// data of owner-drawn items is copied as a bare value, and both menus then refer to the same
// thing.
HMENU menudata::Duplicate(HMENU hMenu)
{
    HMENU__* source = Lookup(hMenu);
    if (!source)
        return nullptr;
    HMENU copy = NewMenu(source->isPopup);
    for (const MenuItemData& item : source->items) {
        MenuItemData dup = item;
        if (item.popup)
            dup.popup = Duplicate(item.popup);
        copy->items.push_back(dup);
    }
    return copy;
}

void menudata::SetRadioMark(HMENU hMenu, UINT position, bool radio)
{
    HMENU__* menu = Lookup(hMenu);
    if (!menu || position >= menu->items.size())
        return;
    // Changes the look of the mark only; whether the item is checked is kept in its state.
    UINT& type = menu->items[position].type;
    type = radio ? (type | MFT_RADIOCHECK) : (type & ~MFT_RADIOCHECK);
}

// Refreshes the windows that have this menu as their bar. A nested popup's handle matches no
// window here, so pass the top menu.
void menudata::MenuChanged(HMENU hMenu)
{
    for (HWND hwnd : LiveWindows())
        if (HWND__* w = LookupWindow(hwnd); w && w->m_hMenu == hMenu && w->m_menuBar)
            UpdateMenuBar(w);
}

// ---- Menu resources -----------------------------------------------------------------

void RegisterMenuResource(UINT id, std::vector<MenuResourceItem> items)
{
    // A second registration with the same id replaces the first; menus already loaded from it do
    // not change.
    MenuResources()[id] = std::move(items);
}

BOOL HasMenuResource(UINT id)
{
    return MenuResources().count(id) ? TRUE : FALSE;
}

// Finds menus by number only; a text name gives null. Each call builds a fresh menu, so changes to
// one do not show in another.
HMENU LoadMenu(HINSTANCE, LPCSTR lpMenuName)
{
    if (!IS_INTRESOURCE(lpMenuName))
        return nullptr;
    auto id = static_cast<UINT>(reinterpret_cast<std::uintptr_t>(lpMenuName));
    auto found = MenuResources().find(id);
    if (found == MenuResources().end())
        return nullptr;
    return BuildFromResource(found->second, false);
}

// ---- Menus and items ------------------------------------------------------------------

HMENU CreateMenu()
{
    return NewMenu(false);
}

HMENU CreatePopupMenu()
{
    return NewMenu(true);
}

BOOL IsMenu(HMENU hMenu)
{
    return menudata::Lookup(hMenu) ? TRUE : FALSE;
}

BOOL DestroyMenu(HMENU hMenu)
{
    HMENU__* menu = menudata::Lookup(hMenu);
    if (!menu)
        return FALSE;
    // Out of the live set before its popups are destroyed, so a menu reached again through its own
    // items is refused and the recursion ends.
    LiveMenus().erase(menu);
    // Moved out first, which leaves the record empty while the popups are destroyed.
    std::vector<MenuItemData> items = std::move(menu->items);
    for (const MenuItemData& item : items)
        if (item.popup)
            ::DestroyMenu(item.popup);
    qtmenus::MenuDestroyed(hMenu);
    // Must come after the handle has left the live set: UpdateMenuBar then finds it dead and takes
    // the bar away.
    menudata::MenuChanged(hMenu);
    // The record is kept (empty), so that its address never comes back as
    // another menu's handle while stale handles are still around.
    return TRUE;
}

BOOL AppendMenu(HMENU hMenu, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    // Position -1 is the largest UINT, beyond any item count, so InsertMenu puts the item at the
    // end.
    return ::InsertMenu(hMenu, static_cast<UINT>(-1), uFlags | MF_BYPOSITION, uIDNewItem, lpNewItem);
}

BOOL InsertMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    HMENU__* menu = menudata::Lookup(hMenu);
    if (!menu)
        return FALSE;
    MenuItemData item;
    // The item is made before anything is inserted, so a dead popup handle leaves the items as
    // they were.
    if (!MakeItem(uFlags, uIDNewItem, lpNewItem, item))
        return FALSE;
    HMENU target = hMenu;
    int index = 0;
    if (uFlags & MF_BYPOSITION) {
        // Positions past the end append, while an unknown command fails. By command the new item
        // goes before the one found, in whichever popup holds that.
        index = uPosition >= menu->items.size() ? static_cast<int>(menu->items.size()) : static_cast<int>(uPosition);
    } else if (!menudata::FindItem(hMenu, uPosition, MF_BYCOMMAND, &target, &index)) {
        return FALSE;
    }
    HMENU__* into = menudata::Lookup(target);
    into->items.insert(into->items.begin() + index, std::move(item));
    return TRUE;
}

BOOL ModifyMenu(HMENU hMenu, UINT uPosition, UINT uFlags, UINT_PTR uIDNewItem, LPCSTR lpNewItem)
{
    HMENU owner = nullptr;
    int index = 0;
    // The new flags replace the item's state as a whole, so a check mark is lost unless MF_CHECKED
    // is passed again.
    if (!menudata::FindItem(hMenu, uPosition, uFlags & MF_BYPOSITION, &owner, &index))
        return FALSE;
    MenuItemData item;
    if (!MakeItem(uFlags, uIDNewItem, lpNewItem, item))
        return FALSE;
    MenuItemData& old = menudata::Lookup(owner)->items[static_cast<std::size_t>(index)];
    HMENU oldPopup = old.popup;
    old = std::move(item);
    // The popup that the item opened goes with it, unless the item opens it still.
    if (oldPopup && oldPopup != old.popup)
        ::DestroyMenu(oldPopup);
    return TRUE;
}

BOOL RemoveMenu(HMENU hMenu, UINT uPosition, UINT uFlags)
{
    HMENU owner = nullptr;
    int index = 0;
    if (!menudata::FindItem(hMenu, uPosition, uFlags & MF_BYPOSITION, &owner, &index))
        return FALSE;
    auto& items = menudata::Lookup(owner)->items;
    // Only the item goes. A popup it opened stays live and is the caller's to use again or
    // destroy, unlike with DeleteMenu.
    items.erase(items.begin() + index);
    return TRUE;
}

BOOL DeleteMenu(HMENU hMenu, UINT uPosition, UINT uFlags)
{
    HMENU owner = nullptr;
    int index = 0;
    if (!menudata::FindItem(hMenu, uPosition, uFlags & MF_BYPOSITION, &owner, &index))
        return FALSE;
    auto& items = menudata::Lookup(owner)->items;
    // The handle is saved before the erase, and the popup destroyed after it, so the menu never
    // holds a dead popup.
    HMENU popup = items[static_cast<std::size_t>(index)].popup;
    items.erase(items.begin() + index);
    if (popup)
        ::DestroyMenu(popup);
    return TRUE;
}

UINT EnableMenuItem(HMENU hMenu, UINT uIDEnableItem, UINT uEnable)
{
    HMENU owner = nullptr;
    int index = 0;
    if (!menudata::FindItem(hMenu, uIDEnableItem, uEnable & MF_BYPOSITION, &owner, &index))
        return MENU_ITEM_NOT_FOUND;
    MenuItemData& item = menudata::Lookup(owner)->items[static_cast<std::size_t>(index)];
    // The result is the old state, so a caller can restore it. Passing neither MF_GRAYED nor
    // MF_DISABLED enables the item.
    UINT previous = item.state & (MF_GRAYED | MF_DISABLED);
    item.state = (item.state & ~(MF_GRAYED | MF_DISABLED)) | (uEnable & (MF_GRAYED | MF_DISABLED));
    return previous;
}

DWORD CheckMenuItem(HMENU hMenu, UINT uIDCheckItem, UINT uCheck)
{
    HMENU owner = nullptr;
    int index = 0;
    if (!menudata::FindItem(hMenu, uIDCheckItem, uCheck & MF_BYPOSITION, &owner, &index))
        return MENU_ITEM_NOT_FOUND;
    MenuItemData& item = menudata::Lookup(owner)->items[static_cast<std::size_t>(index)];
    // Other flags in uCheck are ignored; without MF_CHECKED the mark is removed.
    DWORD previous = item.state & MF_CHECKED;
    item.state = (item.state & ~MF_CHECKED) | (uCheck & MF_CHECKED);
    return previous;
}

BOOL CheckMenuRadioItem(HMENU hMenu, UINT first, UINT last, UINT check, UINT flags)
{
    HMENU owner = nullptr;
    int index = 0;
    if (!menudata::FindItem(hMenu, check, flags & MF_BYPOSITION, &owner, &index))
        return FALSE;
    // By command the range applies in the menu where check was found, which may be a nested popup.
    auto& items = menudata::Lookup(owner)->items;
    for (std::size_t i = 0; i < items.size(); ++i) {
        MenuItemData& item = items[i];
        // With range 100 to 103 and check 102, item 102 gets the radio mark while 100, 101 and 103
        // lose their check. Popups, separators and items outside the range keep theirs.
        UINT key = (flags & MF_BYPOSITION) ? static_cast<UINT>(i) : item.id;
        if (item.popup || (item.type & MF_SEPARATOR) || key < first || key > last)
            continue;
        if (static_cast<int>(i) == index) {
            item.type |= MFT_RADIOCHECK;
            item.state |= MF_CHECKED;
        } else {
            item.state &= ~MF_CHECKED;
        }
    }
    return TRUE;
}

int GetMenuItemCount(HMENU hMenu)
{
    HMENU__* menu = menudata::Lookup(hMenu);
    return menu ? static_cast<int>(menu->items.size()) : -1;
}

// -1 stands for a bad position as well as for an item that opens a popup; a separator gives 0.
UINT GetMenuItemID(HMENU hMenu, int nPos)
{
    HMENU__* menu = menudata::Lookup(hMenu);
    if (!menu || nPos < 0 || static_cast<std::size_t>(nPos) >= menu->items.size())
        return static_cast<UINT>(-1);
    const MenuItemData& item = menu->items[static_cast<std::size_t>(nPos)];
    if (item.popup)
        return static_cast<UINT>(-1);
    if (item.type & MF_SEPARATOR)
        return 0;
    return item.id;
}

UINT GetMenuState(HMENU hMenu, UINT uId, UINT uFlags)
{
    HMENU owner = nullptr;
    int index = 0;
    if (!menudata::FindItem(hMenu, uId, uFlags & MF_BYPOSITION, &owner, &index))
        return MENU_ITEM_NOT_FOUND;
    const MenuItemData& item = menudata::Lookup(owner)->items[static_cast<std::size_t>(index)];
    UINT state = item.type | item.state;
    if (item.popup) {
        HMENU__* popup = menudata::Lookup(item.popup);
        // The item count goes into the second byte and is capped at 255 to fit. A popup of 3 items
        // without other flags gives 0x0310, where 0x10 is MF_POPUP.
        UINT count = popup ? static_cast<UINT>(std::min<std::size_t>(popup->items.size(), 0xFF)) : 0;
        state = (count << 8) | (state & 0xFF) | MF_POPUP;
    }
    return state;
}

int GetMenuString(HMENU hMenu, UINT uIDItem, LPSTR lpString, int nMaxCount, UINT uFlag)
{
    HMENU owner = nullptr;
    int index = 0;
    // Emptied before the search, so a failed call leaves an empty text and not old content.
    if (lpString && nMaxCount > 0)
        lpString[0] = '\0';
    if (!menudata::FindItem(hMenu, uIDItem, uFlag & MF_BYPOSITION, &owner, &index))
        return 0;
    const CString& text = menudata::Lookup(owner)->items[static_cast<std::size_t>(index)].text;
    int length = text.GetLength();
    // Without a usable buffer the call only reports the text's length, so the caller can size one.
    if (!lpString || nMaxCount <= 0)
        return length;
    return CopyTextToBuffer(text.str(), lpString, nMaxCount);
}

HMENU GetSubMenu(HMENU hMenu, int nPos)
{
    HMENU__* menu = menudata::Lookup(hMenu);
    if (!menu || nPos < 0 || static_cast<std::size_t>(nPos) >= menu->items.size())
        return nullptr;
    // Lookup turns a plain item's null and a destroyed popup alike into null.
    return menudata::Lookup(menu->items[static_cast<std::size_t>(nPos)].popup);
}

ULONG_PTR GetMenuItemData(HMENU hMenu, UINT uItem, UINT uFlags)
{
    HMENU owner = nullptr;
    int index = 0;
    // 0 is also the answer for an item that is not owner-drawn, so it does not prove that the item
    // is missing.
    if (!menudata::FindItem(hMenu, uItem, uFlags & MF_BYPOSITION, &owner, &index))
        return 0;
    return menudata::Lookup(owner)->items[static_cast<std::size_t>(index)].data;
}

// ---- A window's menu bar -----------------------------------------------------------------

BOOL SetMenu(HWND hWnd, HMENU hMenu)
{
    HWND__* w = LookupWindow(hWnd);
    if (!w || (hMenu && !menudata::Lookup(hMenu)))
        return FALSE;
    // Child windows have no menu bar.
    if ((w->m_style & WS_CHILD) && !w->m_mdiFrame)
        return FALSE;
    // The former menu is neither destroyed nor changed; it remains the caller's. A null hMenu
    // makes UpdateMenuBar remove the bar.
    w->m_hMenu = hMenu;
    UpdateMenuBar(w);
    return TRUE;
}

HMENU GetMenu(HWND hWnd)
{
    HWND__* w = LookupWindow(hWnd);
    // Goes through Lookup, so a menu destroyed in the meantime reads as none.
    return w ? menudata::Lookup(w->m_hMenu) : nullptr;
}

BOOL DrawMenuBar(HWND hWnd)
{
    HWND__* w = LookupWindow(hWnd);
    if (!w)
        return FALSE;
    // Fills the bar again from the records; needed after items of the window's menu have been
    // changed.
    UpdateMenuBar(w);
    return TRUE;
}

// ---- Tracking ------------------------------------------------------------------------------

BOOL TrackPopupMenu(HMENU hMenu, UINT uFlags, int x, int y, int, HWND hWnd, const RECT*)
{
    if (!menudata::Lookup(hMenu) || !LookupWindow(hWnd))
        return FALSE;
    UINT chosen = qtmenus::TrackPopup(hMenu, uFlags, QPoint(x, y), hWnd);
    // The caller wants the id itself: nothing is posted, and 0 means no choice.
    if (uFlags & TPM_RETURNCMD)
        return static_cast<BOOL>(chosen);
    // Without that flag the choice is posted, not sent, so its handler runs only after this call
    // has returned. TRUE then means that something was chosen.
    if (chosen == 0)
        return FALSE;
    ::PostMessage(hWnd, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
    return TRUE;
}
