/*
 * Gives a toolbar button a menu of its own and drops it down on a click. The button owns its menu
 * handle: menus given to it are duplicated, CreateMenu hands out a duplicate, and the destructor
 * destroys the one held. Measuring and drawing make room for the arrow under the same condition,
 * so they must change together. The two menu item functions walk popups recursively and must agree
 * on the order of fields, since Write and Read rest on them.
 */
#include "platform/ui/framework/CBCGToolbarMenuButton.h"

#include "platform/gdi/framework/CBrush.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/framework/CPen.h"
#include "platform/ui/framework/CBCGToolBar.h"
#include "platform/ui/framework/StateBytes.h"
#include "platform/ui/winapi/menudata.h"

IMPLEMENT_DYNCREATE(CBCGToolbarMenuButton, CBCGToolbarButton)

namespace {

constexpr int kMaxMenuDepth = 8;
constexpr std::size_t kMaxMenuItems = 256;

} // namespace

void WriteMenuItems(StateWriter& out, HMENU hMenu)
{
    HMENU__* menu = menudata::Lookup(hMenu);
    if (!menu) {
        // An unknown handle is saved as a menu of no items and reads back as an empty one.
        out.U32(0);
        return;
    }
    out.U32(static_cast<DWORD>(menu->items.size()));
    for (const MenuItemData& item : menu->items) {
        // Owner-drawn items keep only their place; their data is the program's.
        out.U32(item.type & ~MF_OWNERDRAW);
        out.U32(item.state);
        // A popup is written with command 0; the flag after the text tells the reader that the
        // popup's own items follow.
        out.U32(item.popup ? 0 : item.id);
        out.Text(item.text);
        out.U8(item.popup ? 1 : 0);
        if (item.popup)
            WriteMenuItems(out, item.popup);
    }
}

BOOL ReadMenuItems(StateReader& in, HMENU hMenu, int depth)
{
    // Bounds the recursion whatever the data says. Fail marks the reader, and the levels above
    // then stop too, as they all go by in.Ok().
    if (depth > kMaxMenuDepth) {
        in.Fail();
        return FALSE;
    }
    std::size_t count = in.Count(kMaxMenuItems, 15);
    for (std::size_t i = 0; i < count && in.Ok(); ++i) {
        // Bits outside the masks are dropped; whether an item is a popup comes from the flag byte
        // alone.
        UINT type = in.U32() & (MF_SEPARATOR | MFT_RADIOCHECK | MF_HELP);
        UINT state = in.U32() & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_DEFAULT);
        UINT id = in.U32() & 0xFFFF;
        CString text = in.Text();
        BYTE popup = in.U8();
        // An item cut short is not appended.
        if (!in.Ok())
            break;
        if (popup) {
            HMENU sub = ::CreatePopupMenu();
            // A popup belongs to its parent only once appended, so one that failed must be
            // destroyed here. Items already appended stay in hMenu, which Read destroys on
            // failure.
            if (!ReadMenuItems(in, sub, depth + 1)) {
                ::DestroyMenu(sub);
                break;
            }
            ::AppendMenu(hMenu, MF_POPUP | type | state, reinterpret_cast<UINT_PTR>(sub), text);
        } else {
            ::AppendMenu(hMenu, type | state, id, text);
        }
    }
    return in.Ok() ? TRUE : FALSE;
}

CBCGToolbarMenuButton::CBCGToolbarMenuButton() = default;

CBCGToolbarMenuButton::CBCGToolbarMenuButton(UINT uiID, HMENU hMenu, int iImage, LPCSTR lpszText, BOOL bUserButton)
    : CBCGToolbarButton(uiID, iImage, lpszText, bUserButton)
{
    // A menu button is never a separator, whatever its command.
    m_nStyle = TBBS_BUTTON;
    m_hMenu = menudata::Duplicate(hMenu);
}

// Goes through CopyFrom so that the menu is duplicated; two buttons sharing one handle would both
// destroy it.
CBCGToolbarMenuButton::CBCGToolbarMenuButton(const CBCGToolbarMenuButton& src) : CBCGToolbarButton()
{
    CopyFrom(src);
}

CBCGToolbarMenuButton::~CBCGToolbarMenuButton()
{
    ::DestroyMenu(m_hMenu);
}

void CBCGToolbarMenuButton::CopyFrom(const CBCGToolbarButton& src)
{
    CBCGToolbarButton::CopyFrom(src);
    if (src.IsKindOf(RUNTIME_CLASS(CBCGToolbarMenuButton))) {
        const auto& menuSrc = static_cast<const CBCGToolbarMenuButton&>(src);
        SetMenu(menuSrc.m_hMenu);
        m_bDrawDownArrow = menuSrc.m_bDrawDownArrow;
    }
}

HMENU CBCGToolbarMenuButton::CreateMenu() const
{
    return menudata::Duplicate(m_hMenu);
}

void CBCGToolbarMenuButton::SetMenu(HMENU hMenu)
{
    // Copied before the old menu is destroyed, so hMenu may be the button's own menu.
    HMENU copy = menudata::Duplicate(hMenu);
    ::DestroyMenu(m_hMenu);
    m_hMenu = copy;
}

CSize CBCGToolbarMenuButton::OnCalculateSize(CDC* pDC, const CSize& sizeImage, BOOL bHorz)
{
    CSize size = CBCGToolbarButton::OnCalculateSize(pDC, sizeImage, bHorz);
    if (m_bDrawDownArrow && bHorz)
        size.cx += kArrowWidth;
    return size;
}

void CBCGToolbarMenuButton::OnDraw(CDC* pDC, const CRect& rect, CBCGToolBarImages* pImages, BOOL bHorz, BOOL bHot,
                                   BOOL bPressed)
{
    int arrow = m_bDrawDownArrow && bHorz ? kArrowWidth : 0;
    DrawFace(pDC, rect, pImages, bHorz, bHot, bPressed, arrow);
    if (!arrow)
        return;
    // A small triangle pointing down.
    int shift = bPressed ? 1 : 0;
    // While pressed, the arrow moves one pixel right and down.
    int cx = rect.right - kArrowWidth / 2 - 2 + shift;
    int cy = rect.top + rect.Height() / 2 + shift;
    COLORREF colour = ::GetSysColor((m_nStyle & TBBS_DISABLED) ? COLOR_3DSHADOW : COLOR_BTNTEXT);
    POINT points[3] = {{cx - 3, cy - 1}, {cx + 3, cy - 1}, {cx, cy + 2}};
    CPen pen(PS_SOLID, 1, colour);
    CBrush brush(colour);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    pDC->Polygon(points, 3);
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);
}

BOOL CBCGToolbarMenuButton::OnClick(CBCGToolBar* pBar)
{
    pBar->DropDownButtonMenu(this);
    return TRUE;
}

void CBCGToolbarMenuButton::Write(StateWriter& out) const
{
    CBCGToolbarButton::Write(out);
    out.U8(m_bDrawDownArrow ? 1 : 0);
    WriteMenuItems(out, m_hMenu);
}

BOOL CBCGToolbarMenuButton::Read(StateReader& in)
{
    if (!CBCGToolbarButton::Read(in))
        return FALSE;
    m_nStyle = TBBS_BUTTON;
    m_bDrawDownArrow = in.U8() != 0;
    // The new menu is built aside and takes the place of the held one only when read whole; on
    // failure the held menu stays.
    HMENU menu = ::CreatePopupMenu();
    if (!ReadMenuItems(in, menu)) {
        ::DestroyMenu(menu);
        return FALSE;
    }
    ::DestroyMenu(m_hMenu);
    m_hMenu = menu;
    return TRUE;
}
