/*
 * Holds the items of a drop-down list button, measures and draws its field, and puts it in and out
 * of the saved form. The item list and the selected index go together: selecting accepts only -1
 * or an index in the list, and drawing takes its text from that index. A click hands the button to
 * its toolbar, which shows the list. Write and Read must keep the same order of fields.
 */
#include "platform/ui/framework/CBCGToolbarComboBoxButton.h"

#include "platform/gdi/framework/CBrush.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/framework/CPen.h"
#include "platform/ui/framework/CBCGToolBar.h"
#include "platform/ui/framework/StateBytes.h"

IMPLEMENT_DYNCREATE(CBCGToolbarComboBoxButton, CBCGToolbarButton)

CBCGToolbarComboBoxButton::CBCGToolbarComboBoxButton() = default;

CBCGToolbarComboBoxButton::CBCGToolbarComboBoxButton(UINT uiID, int iImage, DWORD dwStyle, int iWidth)
    : CBCGToolbarButton(uiID, iImage), m_dwStyle(dwStyle), m_iWidth(iWidth > 0 ? iWidth : 150)
{
    m_nStyle = TBBS_BUTTON;
}

CBCGToolbarComboBoxButton::~CBCGToolbarComboBoxButton() = default;

void CBCGToolbarComboBoxButton::CopyFrom(const CBCGToolbarButton& src)
{
    CBCGToolbarButton::CopyFrom(src);
    // A source that is no combo button gives only the common part; the items and selection here
    // then stay as they were.
    if (src.IsKindOf(RUNTIME_CLASS(CBCGToolbarComboBoxButton))) {
        const auto& combo = static_cast<const CBCGToolbarComboBoxButton&>(src);
        m_dwStyle = combo.m_dwStyle;
        m_iWidth = combo.m_iWidth;
        m_items = combo.m_items;
        m_iSelected = combo.m_iSelected;
    }
}

int CBCGToolbarComboBoxButton::AddItem(LPCSTR lpszItem, DWORD dwData)
{
    m_items.push_back({lpszItem ? lpszItem : "", dwData});
    return static_cast<int>(m_items.size()) - 1;
}

LPCSTR CBCGToolbarComboBoxButton::GetItem(int iIndex) const
{
    // -1 stands for the selected item. With nothing selected it stays -1 and the range check
    // returns null, which is how GetText reports no selection.
    if (iIndex == -1)
        iIndex = m_iSelected;
    if (iIndex < 0 || iIndex >= GetCount())
        return nullptr;
    // The pointer goes into the item's own string, so it is good only until the items change.
    return m_items[static_cast<std::size_t>(iIndex)].text;
}

DWORD CBCGToolbarComboBoxButton::GetItemData(int iIndex) const
{
    if (iIndex == -1)
        iIndex = m_iSelected;
    if (iIndex < 0 || iIndex >= GetCount())
        return 0;
    return m_items[static_cast<std::size_t>(iIndex)].data;
}

BOOL CBCGToolbarComboBoxButton::SelectItem(int iIndex)
{
    // -1 is allowed and clears the selection; a refused index leaves the former one.
    if (iIndex < -1 || iIndex >= GetCount())
        return FALSE;
    m_iSelected = iIndex;
    return TRUE;
}

BOOL CBCGToolbarComboBoxButton::SelectItem(LPCSTR lpszText)
{
    // The first item with exactly this text wins; when none matches, the selection stays.
    for (int i = 0; i < GetCount(); ++i)
        if (m_items[static_cast<std::size_t>(i)].text == (lpszText ? lpszText : ""))
            return SelectItem(i);
    return FALSE;
}

void CBCGToolbarComboBoxButton::RemoveAllItems()
{
    m_items.clear();
    m_iSelected = -1;
}

CSize CBCGToolbarComboBoxButton::OnCalculateSize(CDC* pDC, const CSize& sizeImage, BOOL bHorz)
{
    // A vertical bar shows the button as a plain button.
    if (!bHorz)
        return CBCGToolbarButton::OnCalculateSize(pDC, sizeImage, bHorz);
    // The width is fixed whatever the texts; the height follows the image, so an image height of
    // 16 gives 23.
    return CSize(m_iWidth, sizeImage.cy + 7);
}

void CBCGToolbarComboBoxButton::OnDraw(CDC* pDC, const CRect& rect, CBCGToolBarImages* pImages, BOOL bHorz,
                                       BOOL bHot, BOOL bPressed)
{
    if (!bHorz) {
        DrawFace(pDC, rect, pImages, bHorz, bHot, bPressed, 0);
        return;
    }
    BOOL disabled = (m_nStyle & TBBS_DISABLED) != 0;
    CRect field = rect;
    field.DeflateRect(1, 2);
    pDC->FillSolidRect(&field, ::GetSysColor(disabled ? COLOR_BTNFACE : COLOR_WINDOW));
    pDC->Draw3dRect(&field, ::GetSysColor(COLOR_3DSHADOW), ::GetSysColor(COLOR_3DHILIGHT));
    // The arrow button takes the right end of the field. For a rect of 0, 0, 150, 23 the field is
    // 1, 2, 149, 21, arrowLeft is 135 and the triangle is centred on 141, 11.
    int arrowLeft = field.right - 14;
    CRect button(arrowLeft, field.top + 1, field.right - 1, field.bottom - 1);
    pDC->FillSolidRect(&button, ::GetSysColor(COLOR_BTNFACE));
    if (bPressed)
        pDC->Draw3dRect(&button, ::GetSysColor(COLOR_3DSHADOW), ::GetSysColor(COLOR_3DHILIGHT));
    else
        pDC->Draw3dRect(&button, ::GetSysColor(COLOR_3DHILIGHT), ::GetSysColor(COLOR_3DSHADOW));
    COLORREF ink = ::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    int cx = button.left + button.Width() / 2;
    int cy = button.top + button.Height() / 2;
    POINT points[3] = {{cx - 3, cy - 1}, {cx + 3, cy - 1}, {cx, cy + 2}};
    CPen pen(PS_SOLID, 1, ink);
    CBrush brush(ink);
    CPen* oldPen = pDC->SelectObject(&pen);
    CBrush* oldBrush = pDC->SelectObject(&brush);
    pDC->Polygon(points, 3);
    // The old brush and pen go back before the local ones are destroyed, as GDI objects must not
    // be deleted while selected.
    pDC->SelectObject(oldBrush);
    pDC->SelectObject(oldPen);

    CRect text(field.left + 3, field.top, arrowLeft - 2, field.bottom);
    HGDIOBJ old = ::SelectObject(pDC->m_hDC, ::GetStockObject(DEFAULT_GUI_FONT));
    pDC->SetBkMode(TRANSPARENT);
    pDC->SetTextColor(ink);
    LPCSTR shown = GetText();
    pDC->DrawText(shown ? shown : "", &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX | DT_END_ELLIPSIS);
    ::SelectObject(pDC->m_hDC, old);
}

BOOL CBCGToolbarComboBoxButton::OnClick(CBCGToolBar* pBar)
{
    pBar->DropDownComboList(this);
    return TRUE;
}

void CBCGToolbarComboBoxButton::Write(StateWriter& out) const
{
    CBCGToolbarButton::Write(out);
    out.U32(m_dwStyle);
    out.I32(m_iWidth);
    out.I32(m_iSelected);
    out.U32(static_cast<DWORD>(m_items.size()));
    for (const Item& item : m_items) {
        out.Text(item.text);
        out.U32(item.data);
    }
}

BOOL CBCGToolbarComboBoxButton::Read(StateReader& in)
{
    if (!CBCGToolbarButton::Read(in))
        return FALSE;
    m_nStyle = TBBS_BUTTON;
    DWORD style = in.U32();
    int width = in.I32();
    int selected = in.I32();
    std::size_t count = in.Count(4096, 6);
    // The items are collected aside, and the combo's own fields are set only after the checks
    // pass, so a failed read leaves the former list and selection.
    std::vector<Item> items;
    for (std::size_t i = 0; i < count && in.Ok(); ++i) {
        CString text = in.Text();
        DWORD data = in.U32();
        items.push_back({text, data});
    }
    // The selection must fit the items just read: with three items -1 to 2 pass, with none only
    // -1.
    if (!in.Ok() || width <= 0 || width > 2048 || selected < -1 || selected >= static_cast<int>(items.size()))
        return FALSE;
    m_dwStyle = style;
    m_iWidth = width;
    m_iSelected = selected;
    m_items = std::move(items);
    return TRUE;
}
