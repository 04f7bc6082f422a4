/*
 * Holds a list of views, each with its double-click command, and copies those commands to and from
 * the settings store. AddView must come before LoadState, since loading fills in views already
 * listed and creates none. Lookups walk the list and give 0 or -1 for an unknown view.
 */
#include "platform/ui/framework/CBCGMouseManager.h"

#include "platform/base/SettingsStore.h"

IMPLEMENT_DYNAMIC(CBCGMouseManager, CObject)

CBCGMouseManager* g_pMouseManager = nullptr;

namespace {

CString ValueName(int id)
{
    CString name;
    name.Format("View-%d", id);
    return name;
}

} // namespace

CBCGMouseManager::CBCGMouseManager()
{
    g_pMouseManager = this;
}

CBCGMouseManager::~CBCGMouseManager()
{
    // When a newer manager has taken the pointer, destroying an older one leaves it alone.
    if (g_pMouseManager == this)
        g_pMouseManager = nullptr;
}

const CBCGMouseManager::View* CBCGMouseManager::Find(int iViewId) const
{
    for (const View& view : m_views)
        if (view.id == iViewId)
            return &view;
    return nullptr;
}

BOOL CBCGMouseManager::AddView(int iViewId, LPCSTR lpszViewName, UINT uiViewIconId)
{
    CString name = lpszViewName ? lpszViewName : "";
    // Names are compared without case, so "Main" and "MAIN" clash. A null name counts as "", so a
    // second nameless view is refused. The id -1 means not found here.
    if (Find(iViewId) || GetViewIdByName(name) != -1)
        return FALSE;
    m_views.push_back({iViewId, name, uiViewIconId, 0});
    return TRUE;
}

UINT CBCGMouseManager::GetViewDblClickCommand(int iId) const
{
    const View* view = Find(iId);
    return view ? view->command : 0;
}

BOOL CBCGMouseManager::SetCommandForDblClick(int iViewId, UINT uiCmd)
{
    for (View& view : m_views)
        if (view.id == iViewId) {
            view.command = uiCmd;
            return TRUE;
        }
    return FALSE;
}

int CBCGMouseManager::GetViewIdByName(LPCSTR lpszName) const
{
    for (const View& view : m_views)
        if (view.name.CompareNoCase(lpszName ? lpszName : "") == 0)
            return view.id;
    return -1;
}

UINT CBCGMouseManager::GetViewIconId(int iViewId) const
{
    const View* view = Find(iViewId);
    return view ? view->icon : 0;
}

std::vector<CString> CBCGMouseManager::GetViewNames() const
{
    std::vector<CString> names;
    for (const View& view : m_views)
        names.push_back(view.name);
    return names;
}

BOOL CBCGMouseManager::SaveState(LPCSTR lpszProfileName)
{
    SettingsStore& store = SettingsStore::Get();
    CString key = lpszProfileName ? lpszProfileName : "";
    BOOL ok = TRUE;
    // SetDWord stands before "&& ok" so that one failed write does not stop the remaining views
    // from being saved.
    for (const View& view : m_views)
        ok = store.SetDWord(key, ValueName(view.id), view.command) && ok;
    return ok;
}

BOOL CBCGMouseManager::LoadState(LPCSTR lpszProfileName)
{
    SettingsStore& store = SettingsStore::Get();
    CString key = lpszProfileName ? lpszProfileName : "";
    if (!store.KeyExists(key))
        return FALSE;
    for (View& view : m_views) {
        DWORD command = 0;
        // Command ids fit in 16 bits. A missing or larger value leaves the view's present command
        // in place, and the result is still TRUE.
        if (store.GetDWord(key, ValueName(view.id), command) && command <= 0xFFFF)
            view.command = command;
    }
    return TRUE;
}
