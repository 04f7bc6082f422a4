/*
 * Links menu handles to CMenu objects and passes menu calls on to the platform. Two maps hold the
 * links: one for menus attached to a CMenu, one for the wrappers FromHandle makes on demand.
 * Creating and loading go through Attach, while Detach and DestroyMenu end the link. Handles are
 * checked with menudata::Lookup before an object is handed out, because a menu can be destroyed
 * without its CMenu knowing. The maps have no lock of their own.
 */
#include "platform/ui/framework/CMenu.h"

#include "platform/ui/framework/CWnd.h"
#include "platform/ui/winapi/cursors.h"
#include "platform/ui/winapi/menudata.h"

#include <map>
#include <memory>

IMPLEMENT_DYNCREATE(CMenu, CObject)

namespace {

// The map does not own the objects it points to. Being local to the function, it is built at first
// use, so a static CMenu elsewhere can attach early.
std::map<HMENU, CMenu*>& Permanent()
{
    static std::map<HMENU, CMenu*> map;
    return map;
}

// Wrappers of menus that no CMenu owns; one per live menu, dropped when the
// menu is found gone. Those left at the end of the program let go of their
// menus first, so that none of them looks itself up in the map being taken
// apart.
struct TemporaryWrappers {
    std::map<HMENU, std::unique_ptr<CMenu>> map;
    ~TemporaryWrappers()
    {
        for (auto& [hMenu, wrapper] : map)
            wrapper->m_hMenu = nullptr;
    }
};

std::map<HMENU, std::unique_ptr<CMenu>>& Temporary()
{
    static TemporaryWrappers wrappers;
    return wrappers.map;
}

void DropDeadTemporaries()
{
    auto& temps = Temporary();
    for (auto it = temps.begin(); it != temps.end();)
        if (!menudata::Lookup(it->first)) {
            // With the handle cleared, the wrapper's destructor returns at once from DestroyMenu
            // and does not search this map while erase is changing it.
            it->second->m_hMenu = nullptr;
            it = temps.erase(it);
        } else {
            ++it;
        }
}

} // namespace

// The result may be a temporary wrapper, so a handler should not keep the pointer.
CMenu* msgmap::MenuOf(WPARAM value)
{
    return CMenu::FromHandle(reinterpret_cast<HMENU>(value));
}

CMenu::CMenu() = default;

// Takes an attached menu down with the object; call Detach first if the menu must live on.
CMenu::~CMenu()
{
    DestroyMenu();
}

HMENU HmenuOf(const CMenu* pMenu)
{
    return pMenu ? pMenu->m_hMenu : nullptr;
}

CMenu* CMenu::FromHandle(HMENU hMenu)
{
    if (!menudata::Lookup(hMenu))
        return nullptr;
    if (CMenu* permanent = FromHandlePermanent(hMenu))
        return permanent;
    // Temporaries are added only here, so clearing out dead ones first keeps the map from growing.
    // It also means that a wrapper pointer kept past its menu's end may dangle after this call.
    DropDeadTemporaries();
    auto& temp = Temporary()[hMenu];
    // The lookup above made an empty slot for a new handle. Later calls for the same live menu
    // return the same wrapper.
    if (!temp) {
        temp = std::make_unique<CMenu>();
        temp->m_hMenu = hMenu;
    }
    return temp.get();
}

CMenu* CMenu::FromHandlePermanent(HMENU hMenu)
{
    auto found = Permanent().find(hMenu);
    if (found == Permanent().end())
        return nullptr;
    // Removing the stale entry keeps a later menu with the same handle value from being matched to
    // the old object.
    if (!menudata::Lookup(hMenu)) {
        Permanent().erase(found);
        return nullptr;
    }
    return found->second;
}

BOOL CMenu::Attach(HMENU hMenu)
{
    // An object holds one menu at a time, so the old one must be detached or destroyed before
    // another is attached.
    if (m_hMenu || !menudata::Lookup(hMenu))
        return FALSE;
    // A temporary wrapper of the same menu stops standing for it.
    if (auto temp = Temporary().find(hMenu); temp != Temporary().end()) {
        // Otherwise the wrapper's destructor could destroy the very menu being attached.
        temp->second->m_hMenu = nullptr;
        Temporary().erase(temp);
    }
    m_hMenu = hMenu;
    Permanent()[hMenu] = this;
    return TRUE;
}

HMENU CMenu::Detach()
{
    HMENU hMenu = m_hMenu;
    if (hMenu) {
        auto found = Permanent().find(hMenu);
        // Another CMenu may have attached the same menu since and taken over the entry; that entry
        // must stay.
        if (found != Permanent().end() && found->second == this)
            Permanent().erase(found);
    }
    m_hMenu = nullptr;
    return hMenu;
}

BOOL CMenu::CreateMenu()
{
    return Attach(::CreateMenu());
}

BOOL CMenu::CreatePopupMenu()
{
    return Attach(::CreatePopupMenu());
}

BOOL CMenu::LoadMenu(UINT nIDResource)
{
    return Attach(::LoadMenu(AfxGetInstanceHandle(), MAKEINTRESOURCE(nIDResource)));
}

BOOL CMenu::LoadMenu(LPCSTR lpszResourceName)
{
    return Attach(::LoadMenu(AfxGetInstanceHandle(), lpszResourceName));
}

BOOL CMenu::DestroyMenu()
{
    if (!m_hMenu)
        return FALSE;
    // A temporary wrapper never destroys the menu it stands for.
    if (auto temp = Temporary().find(m_hMenu); temp != Temporary().end() && temp->second.get() == this)
        return FALSE;
    // Detaching first takes the handle out of the map before it dies and clears m_hMenu, so a
    // second call, or the destructor, finds nothing to destroy.
    HMENU hMenu = Detach();
    return hMenu ? ::DestroyMenu(hMenu) : FALSE;
}

BOOL CMenu::AppendMenu(UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem)
{
    return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
}

// Whether nPosition is a command ID or a zero-based position depends on MF_BYPOSITION in nFlags;
// the same holds for the modify, remove and delete calls.
BOOL CMenu::InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem)
{
    return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

BOOL CMenu::ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem, LPCSTR lpszNewItem)
{
    return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
}

// Unlike DeleteMenu, this leaves a popup attached to the item alive, so it can be used again.
BOOL CMenu::RemoveMenu(UINT nPosition, UINT nFlags)
{
    return ::RemoveMenu(m_hMenu, nPosition, nFlags);
}

BOOL CMenu::DeleteMenu(UINT nPosition, UINT nFlags)
{
    return ::DeleteMenu(m_hMenu, nPosition, nFlags);
}

UINT CMenu::EnableMenuItem(UINT nIDEnableItem, UINT nEnable)
{
    return ::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable);
}

UINT CMenu::CheckMenuItem(UINT nIDCheckItem, UINT nCheck)
{
    return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck);
}

BOOL CMenu::CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags)
{
    return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
}

// A failure result of -1 turns into the largest UINT, so a plain loop up to this count needs a
// valid menu.
UINT CMenu::GetMenuItemCount() const
{
    return static_cast<UINT>(::GetMenuItemCount(m_hMenu));
}

UINT CMenu::GetMenuItemID(int nPos) const
{
    return ::GetMenuItemID(m_hMenu, nPos);
}

UINT CMenu::GetMenuState(UINT nID, UINT nFlags) const
{
    return ::GetMenuState(m_hMenu, nID, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, LPSTR lpString, int nMaxCount, UINT nFlags) const
{
    return ::GetMenuString(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const
{
    // The first call only measures, without the terminator. For "File" it gives 4; the buffer then
    // has room for 4 characters and the terminator, and the second call is told 5.
    int length = ::GetMenuString(m_hMenu, nIDItem, nullptr, 0, nFlags);
    char* buffer = rString.GetBuffer(length);
    ::GetMenuString(m_hMenu, nIDItem, buffer, length + 1, nFlags);
    // Sets the string's length from the terminator just written; the buffer pointer must not be
    // used afterwards.
    rString.ReleaseBuffer();
    return rString.GetLength();
}

// Usually a temporary wrapper; null when the item at nPos opens no popup.
CMenu* CMenu::GetSubMenu(int nPos) const
{
    return FromHandle(::GetSubMenu(m_hMenu, nPos));
}

// With TPM_RETURNCMD in nFlags the result is the chosen command's ID, or 0 for none, rather than a
// plain success flag.
BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect)
{
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, HwndOf(pWnd), lpRect);
}

// Draws nothing by default; a derived menu with owner-drawn items overrides this together with
// MeasureItem.
void CMenu::DrawItem(LPDRAWITEMSTRUCT)
{
}

void CMenu::MeasureItem(LPMEASUREITEMSTRUCT)
{
}
