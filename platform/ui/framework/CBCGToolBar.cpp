/*
 * Lays out, draws and runs a row or column of buttons, turning clicks into WM_COMMAND for the
 * docking frame. The bar owns its buttons and knows the hot, pressed and dragged ones by position,
 * so those indexes go stale when the list changes. LayoutButtons sets the button rectangles, and
 * painting and hit testing run it first. A press starts in OnLButtonDown, is followed in
 * OnMouseMove, and ends in OnLButtonUp or OnCaptureChanged. Bars with a window are listed in a
 * shared Library, which is how a dragged button finds its target bar.
 */
#include "platform/ui/framework/CBCGToolBar.h"

#include "platform/base/SettingsStore.h"
#include "platform/base/resources.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/ui/framework/CBCGKeyboardManager.h"
#include "platform/ui/framework/CBCGPopupMenu.h"
#include "platform/ui/framework/CBCGToolBarImages.h"
#include "platform/ui/framework/CBCGToolbarComboBoxButton.h"
#include "platform/ui/framework/CBCGToolbarMenuButton.h"
#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/framework/CFrameWnd.h"
#include "platform/ui/framework/DockTracker.h"
#include "platform/ui/framework/StateBytes.h"
#include "platform/ui/framework/bcgmessages.h"
#include "platform/ui/winapi/menuapi.h"
#include "platform/ui/framework/toolbarresources.h"
#include "platform/ui/winapi/tooltips.h"
#include "platform/ui/winapi/windowapi.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNCREATE(CBCGToolBar, CControlBar)

BEGIN_MESSAGE_MAP(CBCGToolBar, CControlBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_LBUTTONDOWN()
    ON_WM_MOUSEMOVE()
    ON_WM_LBUTTONUP()
    ON_WM_CAPTURECHANGED()
    ON_WM_CONTEXTMENU()
    ON_WM_TIMER()
END_MESSAGE_MAP()

namespace {

constexpr UINT_PTR kLeaveTimer = 1;

// State shared by the program's toolbars. OnCreate adds a bar to the list, and OnDestroy and the
// destructor take it out, so the loops over the list do not meet a deleted bar.
struct Library {
    std::vector<CBCGToolBar*> toolbars;
    bool quickCustomization = false;
    bool customizeMode = false;
    bool showTooltips = true;
    bool showShortcutKeys = true;
};

Library& L()
{
    static Library library;
    return library;
}

// The idle-time update of one button.
class ToolCmdUI : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_bEnableChanged = TRUE;
        SetStyle(TBBS_DISABLED, !bOn);
    }
    void SetCheck(int nCheck) override
    {
        // The two bits exclude each other: 0 clears both, 1 sets checked, 2 sets indeterminate.
        SetStyle(TBBS_CHECKED, nCheck == 1);
        SetStyle(TBBS_INDETERMINATE, nCheck == 2);
    }
    void SetText(const char*) override {}

    CBCGToolBar* m_pBar = nullptr;
    bool m_changed = false;

private:
    void SetStyle(UINT bit, bool on)
    {
        // The button is looked up by index at each call, because an update handler may have
        // removed buttons since the update began.
        CBCGToolbarButton* button = m_pBar->GetButton(static_cast<int>(m_nIndex));
        if (!button)
            return;
        UINT style = on ? (button->m_nStyle | bit) : (button->m_nStyle & ~bit);
        // Recording real changes alone lets OnUpdateCmdUI skip the repaint when an idle pass
        // alters nothing.
        if (style != button->m_nStyle) {
            button->m_nStyle = style;
            m_changed = true;
        }
    }
};

// Turns the kind byte written by SaveState back into a button. The numbers are part of the saved
// format, so existing ones must keep their meaning. Kinds 0 and 1 share a class, and LoadState
// makes 1 a separator afterwards; an unknown kind gives null, which rejects the record.
std::unique_ptr<CBCGToolbarButton> NewButtonOfKind(BYTE kind)
{
    switch (kind) {
    case 0:
    case 1: return std::make_unique<CBCGToolbarButton>();
    case 2: return std::make_unique<CBCGToolbarMenuButton>();
    case 3: return std::make_unique<CBCGToolbarComboBoxButton>();
    default: return nullptr;
    }
}

CString StateKey(LPCSTR profile, const char* name, int index)
{
    CString key;
    // Profile "App", name "BCGToolBar" and index 5 give "App\BCGToolBar-5".
    key.Format("%s\\%s-%d", profile ? profile : "", name, index);
    return key;
}

} // namespace

CBCGToolBar::CBCGToolBar()
{
    m_cxLeftBorder = m_cxRightBorder = 2;
    m_cyTopBorder = m_cyBottomBorder = 2;
}

CBCGToolBar::~CBCGToolBar()
{
    // The window goes while the object is still a whole CBCGToolBar, so this class's OnDestroy can
    // run. The erase after it does nothing when OnDestroy has already taken the bar out.
    DestroyWindow();
    std::erase(L().toolbars, this);
}

// ---- The library as a whole ---------------------------------------------------------

CBCGToolBarImages& CBCGToolBar::GetImages()
{
    // Kept for the whole run; the images outlive every toolbar.
    static auto* images = new CBCGToolBarImages;
    return *images;
}

int CBCGToolBar::GetDefaultImage(UINT uiID)
{
    return GetImages().GetCommandImage(uiID);
}

const std::vector<CBCGToolBar*>& CBCGToolBar::GetAllToolbars()
{
    return L().toolbars;
}

void CBCGToolBar::EnableQuickCustomization(BOOL bEnable)
{
    L().quickCustomization = bEnable != FALSE;
}

BOOL CBCGToolBar::IsQuickCustomization()
{
    return L().quickCustomization;
}

void CBCGToolBar::SetCustomizeMode(BOOL bSet)
{
    L().customizeMode = bSet != FALSE;
    for (CBCGToolBar* bar : L().toolbars)
        if (::IsWindow(bar->m_hWnd))
            bar->Invalidate();
}

BOOL CBCGToolBar::IsCustomizeMode()
{
    return L().customizeMode;
}

void CBCGToolBar::SetShowTooltips(BOOL bShow)
{
    L().showTooltips = bShow != FALSE;
}

BOOL CBCGToolBar::GetShowTooltips()
{
    return L().showTooltips;
}

BOOL CBCGToolBar::LoadParameters(LPCSTR lpszProfileName)
{
    CString key = CString(lpszProfileName ? lpszProfileName : "") + "\\BCGToolbarParameters";
    SettingsStore& store = SettingsStore::Get();
    // A value missing from the store leaves its setting as it is; finding either one is enough for
    // TRUE.
    DWORD value = 0;
    BOOL found = FALSE;
    if (store.GetDWord(key, "Tooltips", value)) {
        L().showTooltips = value != 0;
        found = TRUE;
    }
    if (store.GetDWord(key, "ShortcutKeys", value)) {
        L().showShortcutKeys = value != 0;
        found = TRUE;
    }
    return found;
}

BOOL CBCGToolBar::SaveParameters(LPCSTR lpszProfileName)
{
    CString key = CString(lpszProfileName ? lpszProfileName : "") + "\\BCGToolbarParameters";
    SettingsStore& store = SettingsStore::Get();
    return store.SetDWord(key, "Tooltips", L().showTooltips ? 1 : 0) &&
           store.SetDWord(key, "ShortcutKeys", L().showShortcutKeys ? 1 : 0);
}

// ---- Creation and buttons -------------------------------------------------------------

BOOL CBCGToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    // The CBRS bits describe the bar, not the window, so they are kept in m_dwStyle and masked out
    // of the window style. The window starts with an empty rectangle.
    m_dwStyle = dwStyle & CBRS_ALL;
    CRect none(0, 0, 0, 0);
    return CWnd::Create(nullptr, nullptr, (dwStyle & ~CBRS_ALL) | WS_CHILD, none, pParentWnd, nID);
}

int CBCGToolBar::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CControlBar::OnCreate(lpCreateStruct) == -1)
        return -1;
    // The test keeps a bar from being listed twice.
    if (std::find(L().toolbars.begin(), L().toolbars.end(), this) == L().toolbars.end())
        L().toolbars.push_back(this);
    return 0;
}

void CBCGToolBar::OnDestroy()
{
    std::erase(L().toolbars, this);
    KillTimer(kLeaveTimer);
    CControlBar::OnDestroy();
}

BOOL CBCGToolBar::LoadToolBar(UINT uiResID)
{
    const ToolBarResource* resource = FindToolBarResource(uiResID);
    // Both lookups come before RemoveAllButtons, so a resource that cannot be loaded leaves the
    // present buttons untouched.
    if (!resource || !GetImages().LoadToolBarResource(uiResID))
        return FALSE;
    RemoveAllButtons();
    for (UINT id : resource->items) {
        if (id == ID_SEPARATOR)
            InsertSeparator();
        else
            InsertButton(CBCGToolbarButton(id, GetImages().GetCommandImage(id)));
    }
    // Remembered for RestoreOriginalstate and written by SaveState as "ResID". It stays 0 for a
    // bar that was not filled from a resource.
    m_uiOriginalResID = uiResID;
    return TRUE;
}

CBCGToolbarButton* CBCGToolBar::GetButton(int iIndex) const
{
    if (iIndex < 0 || iIndex >= GetCount())
        return nullptr;
    return m_buttons[static_cast<std::size_t>(iIndex)].get();
}

int CBCGToolBar::CommandToIndex(UINT nIDFind) const
{
    for (int i = 0; i < GetCount(); ++i) {
        const CBCGToolbarButton* button = m_buttons[static_cast<std::size_t>(i)].get();
        if (!button->IsSeparator() && button->m_nID == nIDFind)
            return i;
    }
    return -1;
}

UINT CBCGToolBar::GetItemID(int nIndex) const
{
    const CBCGToolbarButton* button = GetButton(nIndex);
    return button && !button->IsSeparator() ? button->m_nID : 0;
}

void CBCGToolBar::GetItemRect(int nIndex, LPRECT lpRect) const
{
    if (!lpRect)
        return;
    // A button's rectangle is current only after a layout pass, so one runs before it is read. An
    // index out of range gives an empty rectangle.
    LayoutButtons(IsHorz());
    if (const CBCGToolbarButton* button = GetButton(nIndex))
        *lpRect = button->m_rect;
    else
        ::SetRectEmpty(lpRect);
}

int CBCGToolBar::InsertButton(const CBCGToolbarButton& button, int iInsertAt)
{
    // An index out of range appends. With 3 buttons, -1 and 7 both become 3, and the place really
    // used is returned.
    if (iInsertAt < 0 || iInsertAt > GetCount())
        iInsertAt = GetCount();
    // The bar stores a clone, so the caller keeps its own button, and later changes to that one do
    // not reach the bar.
    m_buttons.insert(m_buttons.begin() + iInsertAt, std::unique_ptr<CBCGToolbarButton>(button.Clone()));
    // Buttons from the insertion point on move up by one, so a hot index there would name the
    // wrong button. With button 4 hot, inserting at 2 clears it and inserting at 5 keeps it.
    if (m_iHot >= iInsertAt)
        m_iHot = -1;
    if (::IsWindow(m_hWnd))
        Invalidate();
    return iInsertAt;
}

int CBCGToolBar::InsertSeparator(int iInsertAt)
{
    CBCGToolbarButton separator;
    separator.m_nStyle = TBBS_SEPARATOR;
    return InsertButton(separator, iInsertAt);
}

BOOL CBCGToolBar::RemoveButton(int iIndex)
{
    if (iIndex < 0 || iIndex >= GetCount())
        return FALSE;
    m_buttons.erase(m_buttons.begin() + iIndex);
    // The remembered positions may now name another button or none, so they are all dropped.
    m_iHot = m_iPressed = m_iDragged = -1;
    if (::IsWindow(m_hWnd))
        Invalidate();
    return TRUE;
}

void CBCGToolBar::RemoveAllButtons()
{
    m_buttons.clear();
    m_iHot = m_iPressed = m_iDragged = -1;
    if (::IsWindow(m_hWnd))
        Invalidate();
}

BOOL CBCGToolBar::SetButtonText(int nIndex, LPCSTR lpszText)
{
    CBCGToolbarButton* button = GetButton(nIndex);
    if (!button || button->IsSeparator())
        return FALSE;
    button->m_strText = lpszText ? lpszText : "";
    InvalidateButton(nIndex);
    return TRUE;
}

CString CBCGToolBar::GetButtonText(int nIndex) const
{
    const CBCGToolbarButton* button = GetButton(nIndex);
    return button ? button->m_strText : CString();
}

void CBCGToolBar::GetButtonText(int nIndex, CString& rString) const
{
    rString = GetButtonText(nIndex);
}

void CBCGToolBar::SetToolBarBtnText(UINT nBtnIndex, LPCSTR lpszText, BOOL bShowText, BOOL bShowImage)
{
    CBCGToolbarButton* button = GetButton(static_cast<int>(nBtnIndex));
    if (!button || button->IsSeparator())
        return;
    // Null keeps the present text here, whereas in SetButtonText it empties the text.
    if (lpszText)
        button->m_strText = lpszText;
    button->m_bText = bShowText;
    button->m_bImage = bShowImage;
    InvalidateButton(static_cast<int>(nBtnIndex));
}

void CBCGToolBar::AdjustLayout()
{
    if (!::IsWindow(m_hWnd))
        return;
    Invalidate();
    if (CFrameWnd* frame = GetDockingFrame())
        frame->RecalcLayout();
}

BOOL CBCGToolBar::RestoreOriginalstate()
{
    // Gives FALSE for a bar with no resource behind it, such as one filled by hand.
    if (!m_uiOriginalResID || !LoadToolBar(m_uiOriginalResID))
        return FALSE;
    // The frame's handler runs inside SendMessage and may destroy this window, so the handle is
    // saved first and tested after. The message follows the reload, so the handler finds the
    // resource's buttons in place.
    HWND self = m_hWnd;
    if (CFrameWnd* frame = GetDockingFrame())
        frame->SendMessage(BCGM_RESETTOOLBAR, m_uiOriginalResID, 0);
    if (::IsWindow(self))
        AdjustLayout();
    return TRUE;
}

// ---- Layout and painting ------------------------------------------------------------------

CSize CBCGToolBar::LayoutButtons(BOOL bHorz) const
{
    // The first pass measures the buttons and finds the thickest; the second gives each one its
    // rectangle. Rectangles start inside the borders and gripper, but the returned size leaves
    // those out, and CalcFixedLayout adds them.
    CRect inside(0, 0, 0, 0);
    CalcInsideRect(inside, bHorz);
    CSize image = GetImages().GetImageSize();
    // Without a window there is no device context, and the buttons are measured with a null one.
    CDC* dc = ::IsWindow(m_hWnd) ? const_cast<CBCGToolBar*>(this)->GetDC() : nullptr;
    std::vector<CSize> sizes;
    int thickness = 0;
    for (const auto& button : m_buttons) {
        CSize size = button->OnCalculateSize(dc, image, bHorz);
        sizes.push_back(size);
        thickness = MaxByValue(thickness, bHorz ? size.cy : size.cx);
    }
    if (dc)
        const_cast<CBCGToolBar*>(this)->ReleaseDC(dc);
    // With images of 16 by 15, an empty horizontal bar comes to 23 by 22.
    if (m_buttons.empty())
        thickness = bHorz ? image.cy + 7 : image.cx + 7;
    // Horizontally, with inside.left at 10 and widths 23, 23 and 8, the buttons run from 10 to 33,
    // 33 to 56 and 56 to 64, and the length returned is 54.
    int along = 0;
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        CBCGToolbarButton* button = m_buttons[i].get();
        int length = bHorz ? sizes[i].cx : sizes[i].cy;
        button->m_rect = bHorz ? CRect(inside.left + along, inside.top, inside.left + along + length, inside.top + thickness)
                               : CRect(inside.left, inside.top + along, inside.left + thickness, inside.top + along + length);
        along += length;
    }
    // An empty toolbar keeps the room of one button, so it can be seen and filled.
    if (m_buttons.empty())
        along = bHorz ? image.cx + 7 : image.cy + 7;
    return bHorz ? CSize(along, thickness) : CSize(thickness, along);
}

CSize CBCGToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    CSize buttons = LayoutButtons(bHorz);
    CSize size = CControlBar::CalcFixedLayout(FALSE, bHorz); // the borders and gripper
    size += buttons;
    // The base class was asked for the unstretched size, so stretching is applied here, after the
    // buttons are added. It replaces the length along the bar and keeps the thickness.
    if (bStretch) {
        if (bHorz)
            size.cx = 32767;
        else
            size.cy = 32767;
    }
    return size;
}

CSize CBCGToolBar::CalcDynamicLayout(int, DWORD nMode)
{
    // The docked modes are tested first and settle the direction; LM_HORZ counts only when neither
    // is set. The requested length is ignored, so the buttons stay in a single row or column.
    if (nMode & LM_VERTDOCK)
        return CalcFixedLayout(FALSE, FALSE);
    if (nMode & LM_HORZDOCK)
        return CalcFixedLayout(FALSE, TRUE);
    return CalcFixedLayout(FALSE, (nMode & LM_HORZ) != 0);
}

void CBCGToolBar::DoPaint(CDC* pDC)
{
    CControlBar::DoPaint(pDC);
    BOOL horz = IsHorz();
    LayoutButtons(horz);
    CBCGToolBarImages* images = &GetImages();
    for (int i = 0; i < GetCount(); ++i) {
        CBCGToolbarButton* button = m_buttons[static_cast<std::size_t>(i)].get();
        // A pressed button is drawn up again while the pointer is off it, and a dragged one looks
        // pressed only once the drag has really begun.
        bool pressed = (i == m_iPressed && m_bPressInside) || (i == m_iDragged && m_bDragMoved);
        button->OnDraw(pDC, button->m_rect, images, horz, i == m_iHot, pressed);
    }
}

void CBCGToolBar::InvalidateButton(int iIndex)
{
    CBCGToolbarButton* button = GetButton(iIndex);
    if (!button || !::IsWindow(m_hWnd))
        return;
    // Copied, not referenced, because LayoutButtons overwrites the button's rectangle.
    const CRect before = button->m_rect;
    LayoutButtons(IsHorz());
    CRect rect = button->m_rect;
    // A button that changed its size moved the buttons after it and left
    // part of its old place bare: the whole bar is painted again.
    if (rect.Size() != before.Size())
        Invalidate();
    else
        InvalidateRect(&rect);
}

int CBCGToolBar::HitTest(CPoint point) const
{
    // Separators are hit like other buttons, so callers that want a command button must test for
    // them.
    LayoutButtons(IsHorz());
    for (int i = 0; i < GetCount(); ++i)
        if (m_buttons[static_cast<std::size_t>(i)]->m_rect.PtInRect(point))
            return i;
    return -1;
}

CRect CBCGToolBar::ButtonScreenRect(const CBCGToolbarButton* pButton) const
{
    LayoutButtons(IsHorz());
    CRect rect = pButton->m_rect;
    ClientToScreen(&rect);
    return rect;
}

// ---- Updates ----------------------------------------------------------------------------

void CBCGToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler)
{
    ToolCmdUI state;
    state.m_pBar = this;
    state.m_nIndexMax = static_cast<UINT>(GetCount());
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; ++state.m_nIndex) {
        CBCGToolbarButton* button = GetButton(static_cast<int>(state.m_nIndex));
        // Id 0 belongs to buttons without a command, such as the menu bar's popups. Updating them
        // would ask the command route about a command that does not exist.
        if (!button || button->IsSeparator() || button->m_nID == 0)
            continue;
        state.m_nID = button->m_nID;
        state.DoUpdate(pTarget, bDisableIfNoHndler);
        // An update handler may have changed the buttons.
        state.m_nIndexMax = std::min(state.m_nIndexMax, static_cast<UINT>(GetCount()));
    }
    if (state.m_changed && ::IsWindow(m_hWnd))
        Invalidate();
}

// ---- Commands ---------------------------------------------------------------------------

void CBCGToolBar::SendButtonCommand(UINT nID)
{
    if (nID == 0)
        return;
    // SendMessage returns after the command has run. Its handler may have changed or destroyed
    // this bar, so callers must check again before they touch the bar or a button.
    if (CFrameWnd* frame = GetDockingFrame())
        frame->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(nID), 0), 0);
}

void CBCGToolBar::DropDownButtonMenu(CBCGToolbarMenuButton* pButton)
{
    // The button's own command runs before its menu opens, so a handler can still affect the menu
    // about to be shown. With id 0 this step does nothing.
    HWND self = m_hWnd;
    SendButtonCommand(pButton->m_nID);
    // The command may have changed the toolbar; the button must still be here.
    if (!::IsWindow(self))
        return;
    // The search compares addresses without reading through pButton, so it works even when the
    // command deleted that button.
    auto it = std::find_if(m_buttons.begin(), m_buttons.end(), [pButton](const auto& b) { return b.get() == pButton; });
    if (it == m_buttons.end())
        return;
    CFrameWnd* frame = GetDockingFrame();
    CRect rect = ButtonScreenRect(pButton);
    // The popup hangs below a horizontal bar and opens to the right of a vertical one.
    CPoint at = IsHorz() ? CPoint(rect.left, rect.bottom) : CPoint(rect.right, rect.top);
    // The popup deletes itself, whether it closes later or Create fails, so the pointer must not
    // be used or deleted after this call.
    auto* popup = new CBCGPopupMenu;
    popup->Create(frame ? static_cast<CWnd*>(frame) : this, at.x, at.y, pButton->GetMenu());
}

void CBCGToolBar::DropDownComboList(CBCGToolbarComboBoxButton* pButton)
{
    HMENU list = ::CreatePopupMenu();
    // Item ids are the index plus 1, because TrackPopupMenu returns 0 when nothing is chosen.
    // Choosing the third entry returns 3, which selects index 2.
    for (int i = 0; i < pButton->GetCount(); ++i)
        ::AppendMenu(list, MF_STRING | (i == pButton->GetCurSel() ? MF_CHECKED : 0), static_cast<UINT_PTR>(i + 1),
                     pButton->GetItem(i));
    CRect rect = ButtonScreenRect(pButton);
    // TrackPopupMenu handles messages until the list closes, and the bar or the button may go in
    // that time. Both are checked before the choice is used.
    HWND self = m_hWnd;
    auto chosen = static_cast<UINT>(
        ::TrackPopupMenu(list, TPM_LEFTALIGN | TPM_RETURNCMD, rect.left, rect.bottom, 0, m_hWnd, nullptr));
    ::DestroyMenu(list);
    if (!chosen || !::IsWindow(self))
        return;
    auto it = std::find_if(m_buttons.begin(), m_buttons.end(), [pButton](const auto& b) { return b.get() == pButton; });
    if (it == m_buttons.end())
        return;
    // The selection changes before the command is sent, so the handler reads the new item.
    pButton->SelectItem(static_cast<int>(chosen) - 1);
    InvalidateButton(static_cast<int>(it - m_buttons.begin()));
    SendButtonCommand(pButton->m_nID);
}

// ---- Mouse -----------------------------------------------------------------------------------

void CBCGToolBar::SetHot(int iIndex)
{
    // OnMouseMove calls this for each move; stopping here keeps the tip, the status text and the
    // timer from being set again over the same button.
    if (iIndex == m_iHot)
        return;
    int old = m_iHot;
    m_iHot = iIndex;
    InvalidateButton(old);
    InvalidateButton(iIndex);
    CFrameWnd* frame = GetDockingFrame();
    if (iIndex >= 0) {
        ShowTip(iIndex);
        if ((m_dwStyle & CBRS_FLYBY) && frame)
            frame->SendMessage(WM_SETMESSAGESTRING, GetItemID(iIndex), 0);
        // Mouse moves stop reaching the bar once the pointer has left it, so a timer checks ten
        // times a second whether the button is still hot.
        SetTimer(kLeaveTimer, 100, nullptr);
    } else {
        ::HideToolTip();
        if ((m_dwStyle & CBRS_FLYBY) && frame)
            frame->SetMessageText(FindStringResource(AFX_IDS_IDLEMESSAGE));
        KillTimer(kLeaveTimer);
    }
}

CString CBCGToolBar::GetTipText(int iIndex) const
{
    const CBCGToolbarButton* button = GetButton(iIndex);
    if (!button || button->IsSeparator())
        return CString();
    CString tip;
    if (const char* prompt = FindStringResource(button->m_nID)) {
        CString text = prompt;
        // A prompt holds the status line text, a newline and then the tip: "Save the
        // document\nSave" gives "Save". Without a newline the whole prompt is the tip.
        int newline = text.Find('\n');
        tip = newline >= 0 ? text.Mid(newline + 1) : text;
    }
    if (tip.IsEmpty()) {
        // The button's own text, without its mnemonic marks.
        const CString& text = button->m_strText;
        for (int i = 0; i < text.GetLength(); ++i) {
            // "&Save && E&xit" becomes "Save & Exit": a single mark is dropped and a doubled one
            // leaves one '&'.
            if (text[i] == '&') {
                if (i + 1 < text.GetLength() && text[i + 1] == '&')
                    tip += text[++i];
                continue;
            }
            tip += text[i];
        }
    }
    CString keys;
    // The shortcut is added only to a tip that has text, as in "Save (Ctrl+S)", so a nameless
    // button does not show bare keys.
    if (!tip.IsEmpty() && L().showShortcutKeys && button->m_nID &&
        CBCGKeyboardManager::FindDefaultAccelerator(button->m_nID, keys, GetDockingFrame()))
        tip += " (" + keys + ")";
    return tip;
}

void CBCGToolBar::ShowTip(int iIndex)
{
    if (!(m_dwStyle & CBRS_TOOLTIPS) || !L().showTooltips)
        return;
    CBCGToolbarButton* button = GetButton(iIndex);
    CString tip = GetTipText(iIndex);
    if (!button || tip.IsEmpty())
        return;
    CRect rect = ButtonScreenRect(button);
    ::ShowToolTip(rect.left, rect.bottom + 2, tip);
}

void CBCGToolBar::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kLeaveTimer) {
        CControlBar::OnTimer(nIDEvent);
        return;
    }
    CPoint pointer;
    ::GetCursorPos(&pointer);
    CRect window;
    GetWindowRect(&window);
    // A button held down stays hot even when the pointer is outside. SetHot(-1) also stops this
    // timer.
    if (!window.PtInRect(pointer) && m_iPressed < 0)
        SetHot(-1);
}

void CBCGToolBar::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The gripper and the bare parts of the bar go to the base class, so the bar can be handled
    // there as a whole.
    if (GetGripperRect().PtInRect(point)) {
        CControlBar::OnLButtonDown(nFlags, point);
        return;
    }
    int index = HitTest(point);
    CBCGToolbarButton* button = GetButton(index);
    if (!button || button->IsSeparator()) {
        CControlBar::OnLButtonDown(nFlags, point);
        return;
    }
    bool alt = (::GetKeyState(VK_MENU) & KEY_DOWN_BIT) != 0;
    // This comes before the disabled test, so a button whose command is unavailable can still be
    // dragged. The capture lets the drop land outside this bar.
    if (IsCustomizeMode() || (alt && IsQuickCustomization())) {
        m_iDragged = index;
        m_dragStart = point;
        m_bDragMoved = false;
        SetCapture();
        return;
    }
    if (button->m_nStyle & TBBS_DISABLED)
        return;
    if (button->IsDropDown()) {
        // Menus and lists open as the button goes down.
        m_iPressed = index;
        m_bPressInside = true;
        InvalidateButton(index);
        // OnClick may show a list or run a command that ends the bar's window, so the members are
        // touched again only when the window is still there. This branch takes no capture, so no
        // button release is awaited.
        HWND self = m_hWnd;
        button->OnClick(this);
        if (::IsWindow(self)) {
            m_iPressed = -1;
            Invalidate();
        }
        return;
    }
    // The click is decided on release. The capture makes sure the release arrives here even when
    // the pointer has left the bar.
    m_iPressed = index;
    m_bPressInside = true;
    SetCapture();
    InvalidateButton(index);
}

void CBCGToolBar::OnMouseMove(UINT nFlags, CPoint point)
{
    if (m_iDragged >= 0) {
        // A drag begins after more than 3 pixels either way: from x 50, 53 is still a click and 54
        // is a drag. Moving back does not undo it.
        if (std::abs(point.x - m_dragStart.x) > 3 || std::abs(point.y - m_dragStart.y) > 3)
            m_bDragMoved = true;
        return;
    }
    if (m_iPressed >= 0) {
        bool inside = HitTest(point) == m_iPressed;
        // The button is repainted when the pointer crosses its edge, not at each move.
        if (inside != m_bPressInside) {
            m_bPressInside = inside;
            InvalidateButton(m_iPressed);
        }
        return;
    }
    // While the bar itself is being dragged, no button lights up under the pointer.
    if (!DockTracker::IsTracking(this)) {
        int index = HitTest(point);
        const CBCGToolbarButton* button = GetButton(index);
        SetHot(button && !button->IsSeparator() && !IsCustomizeMode() ? index : -1);
    }
    CControlBar::OnMouseMove(nFlags, point);
}

void CBCGToolBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_iDragged >= 0) {
        // The drag is copied out and cleared before ReleaseCapture, because that call sends
        // WM_CAPTURECHANGED at once and OnCaptureChanged would treat the drag as lost.
        int dragged = m_iDragged;
        bool moved = m_bDragMoved;
        m_iDragged = -1;
        m_bDragMoved = false;
        ::ReleaseCapture();
        if (moved) {
            CPoint screen = point;
            ClientToScreen(&screen);
            DropButton(dragged, screen, (nFlags & MK_CONTROL) != 0);
        }
        Invalidate();
        return;
    }
    if (m_iPressed >= 0) {
        int index = m_iPressed;
        // Read before ReleaseCapture, for the same reason as in the drag above.
        bool inside = m_bPressInside && HitTest(point) == index;
        m_iPressed = -1;
        m_bPressInside = false;
        ::ReleaseCapture();
        InvalidateButton(index);
        CBCGToolbarButton* button = GetButton(index);
        // OnClick returning FALSE means the button did nothing of its own, so its command is sent.
        // The disabled bit is tested again because an update may have set it since the press.
        if (inside && button && !(button->m_nStyle & TBBS_DISABLED) && !button->OnClick(this))
            SendButtonCommand(button->m_nID);
        return;
    }
    CControlBar::OnLButtonUp(nFlags, point);
}

void CBCGToolBar::OnCaptureChanged(CWnd* pWnd)
{
    // Losing the mouse to another window cancels the press; the bar taking the capture again does
    // not.
    if (pWnd != this) {
        if (m_iPressed >= 0)
            InvalidateButton(m_iPressed);
        m_iPressed = -1;
        m_bPressInside = false;
        // A drag that lost the mouse ends without moving the button.
        if (m_iDragged >= 0 && !DockTracker::IsTracking(this)) {
            m_iDragged = -1;
            m_bDragMoved = false;
        }
    }
    CControlBar::OnCaptureChanged(pWnd);
}

void CBCGToolBar::OnContextMenu(CWnd*, CPoint point)
{
    if (IsCustomizeMode())
        return;
    // The screen point travels as two 16-bit halves. On a monitor left of the main one, x of -10
    // is sent as 0xFFF6 and must be read back as a signed value.
    if (CFrameWnd* frame = GetDockingFrame())
        frame->SendMessage(BCGM_TOOLBARMENU, reinterpret_cast<WPARAM>(m_hWnd),
                           MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
}

// ---- Customizing by dragging --------------------------------------------------------------

CBCGToolBar* CBCGToolBar::ToolbarAt(CPoint screen, int* insertAt)
{
    // Where visible bars overlap, the one created first is taken, whatever their order on the
    // screen.
    for (CBCGToolBar* bar : L().toolbars) {
        if (!::IsWindow(bar->m_hWnd) || !bar->IsWindowVisible())
            continue;
        CRect window;
        bar->GetWindowRect(&window);
        if (!window.PtInRect(screen))
            continue;
        CPoint client = screen;
        bar->ScreenToClient(&client);
        bar->LayoutButtons(bar->IsHorz());
        // Past the middle of the last button, or on an empty bar, the place is the end of the
        // list.
        int index = bar->GetCount();
        for (int i = 0; i < bar->GetCount(); ++i) {
            CRect rect = bar->m_buttons[static_cast<std::size_t>(i)]->m_rect;
            // The middle of a button divides before from after. For one from x 10 to 30, a drop at
            // 19 goes before it and a drop at 20 after it.
            bool before = bar->IsHorz() ? client.x < rect.CenterPoint().x : client.y < rect.CenterPoint().y;
            if (before) {
                index = i;
                break;
            }
        }
        *insertAt = index;
        return bar;
    }
    return nullptr;
}

void CBCGToolBar::DropButton(int iIndex, CPoint screen, BOOL bCopy)
{
    CBCGToolbarButton* button = GetButton(iIndex);
    if (!button)
        return;
    int from = iIndex;
    int at = -1;
    CBCGToolBar* target = ToolbarAt(screen, &at);
    // Cloned now, because RemoveButton destroys the original.
    std::unique_ptr<CBCGToolbarButton> copy(button->Clone());
    if (!target) {
        // Dropped away from every toolbar: the button goes.
        if (!bCopy)
            RemoveButton(from);
        AdjustLayout();
        return;
    }
    if (target == this && !bCopy) {
        // Both places beside the button mean where it already is, so nothing changes.
        if (at == from || at == from + 1)
            return;
        RemoveButton(from);
        // Removing the button moves later places down by one. Moving B from 1 to 3 in A B C D
        // leaves A C D, so it goes in at 2 and gives A C B D.
        if (at > from)
            --at;
        InsertButton(*copy, at);
        AdjustLayout();
        return;
    }
    // Reached for another bar, or for a copy within this one. A removal happens only in the first
    // case, so the insertion has not shifted the index being removed.
    target->InsertButton(*copy, at);
    if (!bCopy)
        RemoveButton(from);
    target->AdjustLayout();
    AdjustLayout();
}

// ---- Saved state -------------------------------------------------------------------------

BOOL CBCGToolBar::SaveState(LPCSTR lpszProfileName, int nIndex, UINT uiID)
{
    // The key number is nIndex when it is not negative, else uiID, else the control id. A bar with
    // id 0xE814 and neither argument is kept under "BCGToolBar-59412". LoadState must choose in
    // the same way.
    int index = nIndex >= 0 ? nIndex : static_cast<int>(uiID != static_cast<UINT>(-1) ? uiID : GetDlgCtrlID());
    CString key = StateKey(lpszProfileName, "BCGToolBar", index);
    StateWriter out;
    // The record is the button count, then a kind byte and the button's own data for each.
    // LoadState reads in this order, so the two must change together.
    out.U32(static_cast<DWORD>(m_buttons.size()));
    for (const auto& button : m_buttons) {
        out.U8(button->GetKind());
        button->Write(out);
    }
    SettingsStore& store = SettingsStore::Get();
    // Each later write goes ahead even after a failure, and the result is TRUE only when they all
    // succeed.
    BOOL ok = store.SetBinary(key, "Buttons", out.Bytes().data(), static_cast<UINT>(out.Bytes().size()));
    ok = store.SetDWord(key, "ResID", m_uiOriginalResID) && ok;
    if (CFrameWnd* frame = GetDockingFrame())
        WriteBarPlacement(frame->GetBarPlacement(this), [&](const char* name, int value) {
            ok = store.SetDWord(key, name, static_cast<DWORD>(value)) && ok;
        });
    return ok;
}

BOOL CBCGToolBar::LoadState(LPCSTR lpszProfileName, int nIndex, UINT uiID)
{
    int index = nIndex >= 0 ? nIndex : static_cast<int>(uiID != static_cast<UINT>(-1) ? uiID : GetDlgCtrlID());
    CString key = StateKey(lpszProfileName, "BCGToolBar", index);
    SettingsStore& store = SettingsStore::Get();
    // FALSE means nothing was saved under this key. Once the key exists the result is TRUE, even
    // when the saved buttons are refused.
    if (!store.KeyExists(key))
        return FALSE;

    std::vector<BYTE> bytes;
    if (store.GetBinary(key, "Buttons", bytes)) {
        // The saved buttons replace the toolbar's only when the whole record
        // holds together.
        StateReader in(bytes);
        std::size_t count = in.Count(512, 12);
        std::vector<std::unique_ptr<CBCGToolbarButton>> buttons;
        for (std::size_t i = 0; i < count && in.Ok(); ++i) {
            BYTE kind = in.U8();
            std::unique_ptr<CBCGToolbarButton> button = NewButtonOfKind(kind);
            if (!button || !button->Read(in)) {
                // An unknown kind or an unreadable button fails the reader, so the test after the
                // loop keeps the present buttons instead of a partial set.
                in.Fail();
                break;
            }
            // The style is set afresh from the kind, so a disabled or checked state is not carried
            // over from the last run; OnUpdateCmdUI sets it again.
            button->m_nStyle = kind == 1 ? TBBS_SEPARATOR : TBBS_BUTTON;
            // The image list may be shorter than when the state was saved. With 40 images, a saved
            // index of 52 is replaced by the image of the button's command.
            if (button->m_iImage >= GetImages().GetCount())
                button->m_iImage = GetImages().GetCommandImage(button->m_nID);
            buttons.push_back(std::move(button));
        }
        // Bytes left over also count as a bad record.
        if (in.Ok() && in.AtEnd()) {
            m_buttons = std::move(buttons);
            // The remembered positions belonged to the replaced buttons.
            m_iHot = m_iPressed = m_iDragged = -1;
            if (::IsWindow(m_hWnd))
                Invalidate();
        }
    }

    if (CFrameWnd* frame = GetDockingFrame()) {
        // Reading starts from the bar's present placement, and the frame applies the result only
        // when ReadBarPlacement succeeds.
        BarPlacement placement = frame->GetBarPlacement(this);
        BOOL read = ReadBarPlacement(placement, [&](const char* name, int& value) {
            DWORD v = 0;
            if (!store.GetDWord(key, name, v))
                return false;
            value = static_cast<int>(v);
            return true;
        });
        if (read)
            frame->SetBarPlacement(this, placement);
    }
    return TRUE;
}
