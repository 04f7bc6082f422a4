#include "platform/ui/framework/CBCGPopupMenu.h"

#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/framework/CWinApp.h"
#include "platform/ui/winapi/deferredcalls.h"
#include "platform/ui/winapi/menudata.h"
#include "platform/ui/winapi/openpopupmenu.h"
#include "platform/ui/winapi/windowapi.h"

IMPLEMENT_DYNAMIC(CBCGPopupMenu, CObject)

CBCGPopupMenu::CBCGPopupMenu() = default;

CBCGPopupMenu::~CBCGPopupMenu()
{
    ::DestroyMenu(m_hMenu);
}

BOOL CBCGPopupMenu::Create(CWnd* pWndParent, int x, int y, HMENU hMenu, BOOL, BOOL bOwnMessage)
{
    m_hMenu = menudata::Duplicate(hMenu);
    CWnd* target = pWndParent;
    if (!bOwnMessage) {
        // Commands go to the main frame unless the owner asks for them.
        CWnd* main = AfxGetMainWnd();
        if (main && ::IsWindow(main->m_hWnd))
            target = main;
        else if (pWndParent && pWndParent->GetTopLevelFrame())
            target = pWndParent->GetTopLevelFrame();
    }
    m_hWndTarget = HwndOf(target);
    if (!m_hMenu || !::IsWindow(m_hWndTarget)) {
        delete this;
        return FALSE;
    }
    m_open = ::OpenPopupMenu(m_hMenu, x, y, m_hWndTarget, [this] { Closed(); });
    if (!m_open) {
        delete this;
        return FALSE;
    }
    return TRUE;
}

void CBCGPopupMenu::CloseMenu()
{
    if (m_open)
        ::CloseOpenPopupMenu(m_hMenu);
}

void CBCGPopupMenu::Closed()
{
    if (m_closing)
        return;
    m_closing = true;
    m_open = false;
    // The chosen command is posted after the menu hides; the object goes
    // once the menu is done with.
    DeferCall([this] { delete this; });
}
