/*
 * Shows the frame's menu as toolbar buttons, one for each entry that is not a separator, and lets
 * a letter key stand in for a click. Create attaches the bar to a CBCGMDIFrameWnd parent and fills
 * it through CreateFromMenu, which rebuilds the buttons each time it is called. LoadState runs
 * CreateFromMenu again after the base class, so the buttons follow m_hMenu and not the settings
 * store.
 */
#include "platform/ui/framework/CBCGMenuBar.h"

#include "platform/ui/framework/CBCGMDIFrameWnd.h"
#include "platform/ui/framework/CBCGToolbarMenuButton.h"
#include "platform/ui/winapi/menudata.h"
#include "platform/ui/winapi/windowapi.h"

#include <cctype>

IMPLEMENT_DYNCREATE(CBCGMenuBar, CBCGToolBar)

namespace {

// The mnemonic letter of a text ("&File": 'F'), upper case; 0 for none.
UINT Mnemonic(const CString& text)
{
    // The bound keeps text[i + 1] inside the text, so a lone '&' at the end counts as no mnemonic.
    // "A && &B" gives 'B', because the doubled '&' is a literal one and is stepped over.
    for (int i = 0; i + 1 < text.GetLength(); ++i) {
        if (text[i] != '&')
            continue;
        if (text[i + 1] == '&') {
            ++i;
            continue;
        }
        return static_cast<UINT>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    }
    return 0;
}

} // namespace

CBCGMenuBar::CBCGMenuBar() = default;

CBCGMenuBar::~CBCGMenuBar()
{
    DestroyWindow();
}

BOOL CBCGMenuBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    if (!CBCGToolBar::Create(pParentWnd, dwStyle, nID))
        return FALSE;
    // It takes the place of the frame's own menu bar.
    if (pParentWnd && pParentWnd->IsKindOf(RUNTIME_CLASS(CBCGMDIFrameWnd))) {
        auto* frame = static_cast<CBCGMDIFrameWnd*>(pParentWnd);
        HMENU menu = ::GetMenu(frame->m_hWnd);
        if (!menu)
            menu = frame->m_hMenuDefault;
        frame->SetMenuBar(this);
        CreateFromMenu(menu, TRUE);
    }
    return TRUE;
}

void CBCGMenuBar::CreateFromMenu(HMENU hMenu, BOOL bDefaultMenu)
{
    m_hMenu = hMenu;
    if (bDefaultMenu)
        m_hDefaultMenu = hMenu;
    // A null or unknown menu leaves the bar empty.
    RemoveAllButtons();
    if (HMENU__* menu = menudata::Lookup(hMenu)) {
        for (const MenuItemData& item : menu->items) {
            if (item.type & MF_SEPARATOR)
                continue;
            if (item.popup) {
                // Popups get id 0, which SendButtonCommand and OnUpdateCmdUI both pass over, so a
                // click opens the popup without sending a command.
                CBCGToolbarMenuButton button(0, item.popup, -1, item.text);
                button.m_bDrawDownArrow = FALSE;
                button.m_bText = TRUE;
                InsertButton(button);
            } else {
                CBCGToolbarButton button(item.id, -1, item.text);
                button.m_bText = TRUE;
                InsertButton(button);
            }
        }
    }
    AdjustLayout();
}

BOOL CBCGMenuBar::TranslateMnemonic(UINT nChar)
{
    UINT wanted = static_cast<UINT>(std::toupper(static_cast<int>(nChar & 0xFF)));
    for (int i = 0; i < GetCount(); ++i) {
        CBCGToolbarButton* button = GetButton(i);
        if (!button || button->IsSeparator() || Mnemonic(button->m_strText) != wanted)
            continue;
        // The search ends at a disabled match; a later entry with the same letter is not tried.
        if (button->m_nStyle & TBBS_DISABLED)
            return FALSE;
        if (!button->OnClick(this))
            SendButtonCommand(button->m_nID);
        return TRUE;
    }
    return FALSE;
}

BOOL CBCGMenuBar::FillsDockRow() const
{
    return IsHorz() && !IsFloating();
}

BOOL CBCGMenuBar::LoadState(LPCSTR lpszProfileName, int nIndex, UINT uiID)
{
    BOOL found = CBCGToolBar::LoadState(lpszProfileName, nIndex, uiID);
    // The entries are the menu's, whatever was saved.
    CreateFromMenu(m_hMenu);
    return found;
}
