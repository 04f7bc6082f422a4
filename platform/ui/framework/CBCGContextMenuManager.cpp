/*
 * Owns a list of menus loaded from resources, looks them up by id or name, and pops up the first
 * submenu of one. SaveState writes each menu's items to the settings store under a value named
 * after its resource id, and LoadState swaps in what it reads back. Menus therefore have to be
 * added before LoadState, which visits only the listed ones.
 */
#include "platform/ui/framework/CBCGContextMenuManager.h"

#include "platform/base/SettingsStore.h"
#include "platform/ui/framework/CBCGPopupMenu.h"
#include "platform/ui/framework/CBCGToolbarMenuButton.h"
#include "platform/ui/framework/CWnd.h"
#include "platform/ui/framework/StateBytes.h"
#include "platform/ui/winapi/cursors.h"
#include "platform/ui/winapi/menuapi.h"

IMPLEMENT_DYNAMIC(CBCGContextMenuManager, CObject)

CBCGContextMenuManager* g_pContextMenuManager = nullptr;

namespace {

CString ValueName(UINT id)
{
    CString name;
    name.Format("Menu-%u", id);
    return name;
}

} // namespace

CBCGContextMenuManager::CBCGContextMenuManager()
{
    g_pContextMenuManager = this;
}

CBCGContextMenuManager::~CBCGContextMenuManager()
{
    // The manager owns the menu handles; callers of GetMenuById and GetMenuByName only borrow
    // them.
    for (Entry& entry : m_menus)
        ::DestroyMenu(entry.menu);
    if (g_pContextMenuManager == this)
        g_pContextMenuManager = nullptr;
}

BOOL CBCGContextMenuManager::AddMenu(LPCSTR lpszName, UINT uiMenuResId)
{
    CString name = lpszName ? lpszName : "";
    // The id must be unique as well as the name, because it is both the lookup key and the name of
    // the stored value. Names are compared without case.
    for (const Entry& entry : m_menus)
        if (entry.name.CompareNoCase(name) == 0 || entry.id == uiMenuResId)
            return FALSE;
    HMENU menu = ::LoadMenu(AfxGetInstanceHandle(), MAKEINTRESOURCE(uiMenuResId));
    if (!menu)
        return FALSE;
    m_menus.push_back({name, uiMenuResId, menu});
    return TRUE;
}

HMENU CBCGContextMenuManager::GetMenuById(UINT uiMenuResId) const
{
    for (const Entry& entry : m_menus)
        if (entry.id == uiMenuResId)
            return entry.menu;
    return nullptr;
}

HMENU CBCGContextMenuManager::GetMenuByName(LPCSTR lpszName, UINT* puiOrigResID) const
{
    for (const Entry& entry : m_menus)
        if (entry.name.CompareNoCase(lpszName ? lpszName : "") == 0) {
            if (puiOrigResID)
                *puiOrigResID = entry.id;
            return entry.menu;
        }
    return nullptr;
}

std::vector<CString> CBCGContextMenuManager::GetMenuNames() const
{
    std::vector<CString> names;
    for (const Entry& entry : m_menus)
        names.push_back(entry.name);
    return names;
}

BOOL CBCGContextMenuManager::ShowPopupMenu(UINT uiMenuResId, int x, int y, CWnd* pWndOwner, BOOL bOwnMessage)
{
    HMENU menu = GetMenuById(uiMenuResId);
    // An id that was never added gives a null menu here, and the check below relies on GetSubMenu
    // returning null for it.
    HMENU popup = ::GetSubMenu(menu, 0);
    if (!popup || !pWndOwner)
        return FALSE;
    auto* shown = new CBCGPopupMenu;
    return shown->Create(pWndOwner, x, y, popup, FALSE, bOwnMessage);
}

BOOL CBCGContextMenuManager::SaveState(LPCSTR lpszProfileName)
{
    SettingsStore& store = SettingsStore::Get();
    CString key = lpszProfileName ? lpszProfileName : "";
    BOOL ok = TRUE;
    for (const Entry& entry : m_menus) {
        StateWriter out;
        WriteMenuItems(out, entry.menu);
        // The write stands before "&& ok" so that one failure does not stop the remaining menus
        // from being saved.
        ok = store.SetBinary(key, ValueName(entry.id), out.Bytes().data(), static_cast<UINT>(out.Bytes().size())) && ok;
    }
    return ok;
}

BOOL CBCGContextMenuManager::LoadState(LPCSTR lpszProfileName)
{
    SettingsStore& store = SettingsStore::Get();
    CString key = lpszProfileName ? lpszProfileName : "";
    if (!store.KeyExists(key))
        return FALSE;
    for (Entry& entry : m_menus) {
        std::vector<BYTE> bytes;
        if (!store.GetBinary(key, ValueName(entry.id), bytes))
            continue;
        // The saved items go into a fresh menu, which replaces the old one only if the data
        // parses, is used up to the last byte and yields at least one item. After a swap, handles
        // fetched earlier for this entry are no longer valid.
        HMENU menu = ::CreateMenu();
        StateReader in(bytes);
        if (ReadMenuItems(in, menu) && in.AtEnd() && ::GetMenuItemCount(menu) > 0) {
            ::DestroyMenu(entry.menu);
            entry.menu = menu;
        } else {
            ::DestroyMenu(menu);
        }
    }
    // TRUE says that the key exists, even if no menu was replaced.
    return TRUE;
}
