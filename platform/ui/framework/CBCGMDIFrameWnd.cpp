/*
 * Extends the MDI frame with a menu bar that takes the place of the window's own menu, and with
 * toolbars the user creates. InitUserToobars sets the id range and settings key that creating,
 * saving and loading toolbars depend on, so it has to run first. Both CreateNewToolBar and
 * LoadUserToolbars build bars through MakeUserToolbar, which enters them in m_userToolbars. That
 * list holds plain pointers to bars that delete themselves, so a bar must leave it before its
 * window is destroyed.
 */
#include "platform/ui/framework/CBCGMDIFrameWnd.h"

#include "platform/base/SettingsStore.h"
#include "platform/ui/framework/CBCGMenuBar.h"
#include "platform/ui/framework/CBCGToolBar.h"
#include "platform/ui/framework/CDockBar.h"
#include "platform/ui/framework/CMiniDockFrameWnd.h"
#include "platform/ui/framework/bcgmessages.h"
#include "platform/ui/winapi/menuapi.h"
#include "platform/ui/winapi/windowapi.h"

#include <algorithm>
#include <set>

IMPLEMENT_DYNCREATE(CBCGMDIFrameWnd, CMDIFrameWnd)

BEGIN_MESSAGE_MAP(CBCGMDIFrameWnd, CMDIFrameWnd)
    ON_WM_CONTEXTMENU()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CBCGMDIFrameWnd::CBCGMDIFrameWnd() = default;

CBCGMDIFrameWnd::~CBCGMDIFrameWnd() = default;

void CBCGMDIFrameWnd::SetMenuBar(CBCGMenuBar* pMenuBar)
{
    m_pMenuBar = pMenuBar;
    // The window's own menu is taken off so that the frame does not show two menus.
    if (pMenuBar && ::GetMenu(m_hWnd))
        ::SetMenu(m_hWnd, nullptr);
}

void CBCGMDIFrameWnd::MDISetMenu(HMENU hMenu)
{
    // Without a live menu bar window the menu goes to the base class, as in an ordinary MDI frame.
    if (!m_pMenuBar || !::IsWindow(m_pMenuBar->m_hWnd)) {
        CMDIFrameWnd::MDISetMenu(hMenu);
        return;
    }
    if (::GetMenu(m_hWnd))
        ::SetMenu(m_hWnd, nullptr);
    // Rebuilding is skipped when the bar already shows this menu. The second argument tells the
    // bar whether it is the frame's default menu.
    if (m_pMenuBar->GetMenu() != hMenu)
        m_pMenuBar->CreateFromMenu(hMenu, hMenu == m_hMenuDefault);
}

BOOL CBCGMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    // The base class goes first; a message it has consumed must not open a menu as well.
    if (CMDIFrameWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // Alt and a letter drop the menu bar's entry with that mnemonic down.
    if (pMsg->message == WM_SYSKEYDOWN && m_pMenuBar && ::IsWindow(m_pMenuBar->m_hWnd)) {
        UINT key = static_cast<UINT>(pMsg->wParam);
        // Virtual key codes of letters and digits equal their ASCII capitals and digits, so the
        // key can be passed on as the mnemonic.
        if ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))
            return m_pMenuBar->TranslateMnemonic(key);
    }
    return FALSE;
}

void CBCGMDIFrameWnd::OnContextMenu(CWnd* pWnd, CPoint point)
{
    // A right click on a dock bar (between the toolbars) asks for the
    // toolbar menu as a click on a toolbar does.
    if (pWnd && pWnd->IsKindOf(RUNTIME_CLASS(CControlBar))) {
        // wParam carries the bar's window and lParam the point in two 16-bit halves. A negative
        // coordinate survives if the receiver reads the half as signed: -5 travels as 0xFFFB.
        SendMessage(BCGM_TOOLBARMENU, reinterpret_cast<WPARAM>(pWnd->m_hWnd),
                    MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
        return;
    }
    CMDIFrameWnd::OnContextMenu(pWnd, point);
}

void CBCGMDIFrameWnd::OnDestroy()
{
    // The user's toolbars delete themselves with their windows.
    m_userToolbars.clear();
    // From here on MDISetMenu and PreTranslateMessage no longer touch the menu bar while the base
    // class tears the frame down.
    m_pMenuBar = nullptr;
    CMDIFrameWnd::OnDestroy();
}

// ---- User-defined toolbars ----------------------------------------------------------

BOOL CBCGMDIFrameWnd::InitUserToobars(LPCSTR lpszRegEntry, UINT uiUserToolbarFirstId, UINT uiUserToolbarLastId)
{
    // Id 0 is refused along with a reversed range; LoadUserToolbars counts on this when it
    // computes the size of the range.
    if (uiUserToolbarFirstId == 0 || uiUserToolbarLastId < uiUserToolbarFirstId)
        return FALSE;
    m_strUserToolbarsKey = lpszRegEntry ? lpszRegEntry : "";
    m_uiUserToolbarFirst = uiUserToolbarFirstId;
    m_uiUserToolbarLast = uiUserToolbarLastId;
    return TRUE;
}

CBCGToolBar* CBCGMDIFrameWnd::MakeUserToolbar(UINT nID, LPCSTR lpszName)
{
    auto* bar = new CBCGToolBar;
    bar->m_bAutoDelete = TRUE;
    bar->m_bUserDefined = TRUE;
    if (!bar->Create(this, dwDefaultToolbarStyle | CBRS_TOOLTIPS | CBRS_FLYBY | CBRS_SIZE_DYNAMIC, nID)) {
        delete bar;
        return nullptr;
    }
    bar->SetWindowText(lpszName);
    bar->EnableDocking(CBRS_ALIGN_ANY);
    // Only a bar whose window was created gets into the list, so the other methods can ask each
    // one for its control id.
    m_userToolbars.push_back(bar);
    return bar;
}

CBCGToolBar* CBCGMDIFrameWnd::CreateNewToolBar(LPCSTR lpszName)
{
    if (!AreUserToolbarsEnabled())
        return nullptr;
    std::set<UINT> taken;
    for (CBCGToolBar* bar : m_userToolbars)
        taken.insert(static_cast<UINT>(bar->GetDlgCtrlID()));
    // Takes the lowest free id, so the id of a deleted toolbar is used again: with a range from
    // 100 and bars 100, 101 and 103, the new one gets 102.
    UINT id = m_uiUserToolbarFirst;
    while (id <= m_uiUserToolbarLast && taken.count(id))
        ++id;
    if (id > m_uiUserToolbarLast)
        return nullptr;
    CBCGToolBar* bar = MakeUserToolbar(id, lpszName);
    if (!bar)
        return nullptr;
    // A new toolbar floats in the middle of the frame until the user docks it.
    CRect window;
    GetWindowRect(&window);
    FloatControlBar(bar, window.CenterPoint(), CBRS_ALIGN_TOP);
    return bar;
}

BOOL CBCGMDIFrameWnd::DeleteToolBar(CBCGToolBar* pToolBar)
{
    // Only toolbars in the user list can be deleted this way; any other pointer is refused without
    // being dereferenced.
    auto it = std::find(m_userToolbars.begin(), m_userToolbars.end(), pToolBar);
    if (it == m_userToolbars.end())
        return FALSE;
    m_userToolbars.erase(it);
    // The floating bar's mini frame has to be found now, because the bar deletes itself with its
    // window and cannot be asked afterwards.
    CWnd* mini = pToolBar->IsFloating() && pToolBar->m_pDockBar ? pToolBar->m_pDockBar->GetParent() : nullptr;
    pToolBar->DestroyWindow();
    // The message is posted, not sent, so the mini frame checks whether it is empty only after
    // this call has finished.
    if (mini && ::IsWindow(mini->m_hWnd))
        mini->PostMessage(CMiniDockFrameWnd::WM_CHECKEMPTY);
    RecalcLayout();
    return TRUE;
}

CBCGToolBar* CBCGMDIFrameWnd::GetUserBarByIndex(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetUserToolbarCount())
        return nullptr;
    return m_userToolbars[static_cast<std::size_t>(iIndex)];
}

BOOL CBCGMDIFrameWnd::SaveUserToolbars()
{
    if (!AreUserToolbarsEnabled())
        return FALSE;
    CString key = m_strUserToolbarsKey + "\\BCGUserToolbars";
    SettingsStore& store = SettingsStore::Get();
    // Clearing the key first removes entries of a longer earlier list: after three bars shrink to
    // one, ID1 and ID2 would otherwise remain.
    store.DeleteKey(key);
    BOOL ok = store.SetDWord(key, "Count", static_cast<DWORD>(m_userToolbars.size()));
    for (std::size_t i = 0; i < m_userToolbars.size(); ++i) {
        CBCGToolBar* bar = m_userToolbars[i];
        CString id;
        id.Format("ID%d", static_cast<int>(i));
        CString title;
        title.Format("Title%d", static_cast<int>(i));
        CString name;
        bar->GetWindowText(name);
        ok = store.SetDWord(key, id, static_cast<DWORD>(bar->GetDlgCtrlID())) && ok;
        ok = store.SetString(key, title, name) && ok;
        // The bar's own state goes under the parent key by control id, not into the list's subkey;
        // LoadUserToolbars reads it from the same place.
        ok = bar->SaveState(m_strUserToolbarsKey, bar->GetDlgCtrlID()) && ok;
    }
    return ok;
}

BOOL CBCGMDIFrameWnd::LoadUserToolbars()
{
    if (!AreUserToolbarsEnabled())
        return FALSE;
    CString key = m_strUserToolbarsKey + "\\BCGUserToolbars";
    SettingsStore& store = SettingsStore::Get();
    DWORD count = 0;
    if (!store.GetDWord(key, "Count", count))
        return FALSE;
    // The stored count is capped at the number of ids available, for example 10 for the range 100
    // to 109, so a damaged value cannot make the loop run long.
    count = std::min<DWORD>(count, m_uiUserToolbarLast - m_uiUserToolbarFirst + 1);
    std::set<UINT> taken;
    // Bars that already exist keep their ids, so calling this again does not make them twice.
    for (CBCGToolBar* bar : m_userToolbars)
        taken.insert(static_cast<UINT>(bar->GetDlgCtrlID()));
    for (DWORD i = 0; i < count; ++i) {
        CString idName;
        idName.Format("ID%d", static_cast<int>(i));
        CString titleName;
        titleName.Format("Title%d", static_cast<int>(i));
        DWORD id = 0;
        CString title;
        // An entry with a missing, out-of-range or repeated id is skipped, and the remaining ones
        // still load.
        if (!store.GetDWord(key, idName, id) || id < m_uiUserToolbarFirst || id > m_uiUserToolbarLast ||
            taken.count(id))
            continue;
        store.GetString(key, titleName, title);
        CBCGToolBar* bar = MakeUserToolbar(id, title);
        if (!bar)
            continue;
        taken.insert(id);
        DockControlBar(bar);
        bar->LoadState(m_strUserToolbarsKey, static_cast<int>(id));
    }
    // One layout pass serves all the bars docked above.
    RecalcLayout();
    return TRUE;
}
