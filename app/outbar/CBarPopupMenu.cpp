/*
 * Turns an ordinary popup menu into one that paints itself, with toolbar images beside the texts.
 * The images must be loaded first: RemapMenu looks up a command's image while it makes the record,
 * so a toolbar read later does not reach items already remapped. The record's address travels
 * through the menu as item data and comes back in MeasureItem and DrawItem, which take text,
 * command and image from it. Those two share their margins and must be changed together.
 */
#include "app/outbar/CBarPopupMenu.h"

#include "platform/gdi/framework/CBitmap.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/framework/CPen.h"
#include "platform/ui/framework/CCmdUI.h"
#include "platform/ui/framework/CWnd.h"
#include "platform/ui/winapi/imagedrawing.h"
#include "platform/ui/framework/toolbarresources.h"

#include <algorithm>
#include <cstring>

namespace {

// A memory DC for measuring with a font selected.
class Measurer {
public:
    // Keeps only the handle, so the font must outlive the measurer.
    explicit Measurer(const CFont& font)
    {
        m_dc.CreateCompatibleDC(nullptr);
        m_old = m_dc.SelectObject(static_cast<HGDIOBJ>(font.m_hObject));
    }
    // The font belongs to the menu, so it is taken out of the DC before the DC goes.
    ~Measurer() { m_dc.SelectObject(m_old); }
    CDC* DC() { return &m_dc; }

private:
    CDC m_dc;
    HGDIOBJ m_old = nullptr;
};

const BARMENU_ITEM* RecordOf(ULONG_PTR itemData)
{
    return reinterpret_cast<const BARMENU_ITEM*>(itemData);
}

} // namespace

// The size of 20 by 20 holds until a toolbar resource brings its own; item heights depend on it
// even without images.
CBarPopupMenu::CBarPopupMenu() : m_szImage(20, 20)
{
    // The desktop's menu font: the platform's GUI font.
    LOGFONT lf{};
    ::GetObject(::GetStockObject(DEFAULT_GUI_FONT), sizeof(LOGFONT), &lf);
    m_fontMenu.CreateFontIndirect(&lf);
    CreateBoldFont();
    // The order is that of the Colour enum, whose values index m_colours; a colour added to one
    // must be added to the other at the same place.
    static const int indexes[kColours] = {COLOR_MENUTEXT,      COLOR_HIGHLIGHTTEXT, COLOR_BTNFACE,
                                          COLOR_MENU,          COLOR_HIGHLIGHT,     COLOR_3DHIGHLIGHT,
                                          COLOR_3DSHADOW,      COLOR_GRAYTEXT,      COLOR_BTNFACE,
                                          COLOR_3DHIGHLIGHT,   COLOR_3DSHADOW};
    // Read once, so a change of the system colours shows only in a menu made afterwards.
    for (int i = 0; i < kColours; ++i)
        m_colours[i] = ::GetSysColor(indexes[i]);
}

CBarPopupMenu::~CBarPopupMenu()
{
    // The items point at the records: the menu goes first.
    DestroyMenu();
}

void CBarPopupMenu::CreateBoldFont()
{
    if (m_fontBold.m_hObject)
        m_fontBold.DeleteObject();
    // Copies the menu font and changes only the weight, so m_fontMenu must exist before this is
    // called.
    LOGFONT lf{};
    m_fontMenu.GetLogFont(&lf);
    lf.lfWeight = FW_BOLD;
    m_fontBold.CreateFontIndirect(&lf);
}

// ---- images of commands ---------------------------------------------------------------

BOOL CBarPopupMenu::LoadToolBarResource(UINT nToolBarID)
{
    return ReadToolBar(nToolBarID, FALSE);
}

BOOL CBarPopupMenu::AddToolBarResource(UINT nToolBarID)
{
    return ReadToolBar(nToolBarID, TRUE);
}

BOOL CBarPopupMenu::ReadToolBar(UINT nToolBarID, BOOL bAppend)
{
    const ToolBarResource* toolbar = FindToolBarResource(nToolBarID);
    if (!toolbar || toolbar->width <= 0 || toolbar->height <= 0)
        return FALSE;
    CBitmap bitmap;
    if (!bitmap.LoadBitmap(nToolBarID))
        return FALSE;
    // With no list yet there is nothing to add to, so an append becomes a plain load.
    const BOOL append = bAppend && m_imageList.GetSafeHandle();
    // Images of another size cannot join the list.
    if (append && !(m_szImage == CSize(toolbar->width, toolbar->height)))
        return FALSE;
    if (!append) {
        // The pairs hold indexes into the list, so both are emptied together.
        m_imageList.DeleteImageList();
        m_commandImages.clear();
        if (!m_imageList.Create(toolbar->width, toolbar->height, ILC_COLOR24 | ILC_MASK, 0, 4))
            return FALSE;
        m_szImage = CSize(toolbar->width, toolbar->height);
    }
    // Light grey is the mask colour: pixels of exactly this colour become transparent. The result
    // is the index of the first image added.
    const int first = m_imageList.Add(&bitmap, RGB(0xC0, 0xC0, 0xC0));
    if (first < 0)
        return FALSE;
    // Buttons and images run in step: if the list held 5 images, the first command gets image 5,
    // the next 6.
    int image = first;
    for (UINT command : toolbar->Commands())
        AddCommandImage(image++, command);
    return TRUE;
}

void CBarPopupMenu::AddCommandImage(int nImage, UINT nCommand)
{
    // Only the low 16 bits are kept, and FindCommandImage cuts its argument likewise, so the two
    // must agree.
    m_commandImages.push_back({static_cast<DWORD>(nImage), nCommand & 0xFFFF});
}

int CBarPopupMenu::FindCommandImage(UINT nCommand) const
{
    // The first match wins: a command that comes again in an added toolbar keeps its earlier
    // image.
    for (const BARMENU_COMMAND_IMAGE& pair : m_commandImages)
        if (pair.nCommand == (nCommand & 0xFFFF))
            return static_cast<int>(pair.nImage);
    return -1;
}

// ---- owner-drawn items ------------------------------------------------------------------

BARMENU_ITEM* CBarPopupMenu::AddItemRecord(LPCSTR lpszText, LONG nCommand)
{
    // Each record has its own allocation, so the vector may grow without moving records whose
    // addresses menus already hold.
    auto record = std::make_unique<BARMENU_ITEM>();
    std::memset(record.get(), 0, sizeof(BARMENU_ITEM));
    record->nCommand = nCommand;
    // The negative codes are not looked up: cut to 16 bits, -3 would read as 65533 and could match
    // a real command.
    record->nImage = nCommand >= 0 ? FindCommandImage(static_cast<UINT>(nCommand)) : -1;
    if (lpszText) {
        // Longer text is cut to 127 characters; the zeroed record supplies the terminator.
        const std::size_t length = std::min<std::size_t>(std::strlen(lpszText), sizeof(record->szText) - 1);
        std::memcpy(record->szText, lpszText, length);
    }
    m_items.push_back(std::move(record));
    return m_items.back().get();
}

void CBarPopupMenu::RemapMenu(CMenu* pMenu)
{
    RemapLevel(pMenu, 0);
}

void CBarPopupMenu::RemapLevel(CMenu* pMenu, int nDepth)
{
    if (!pMenu)
        return;
    for (int pos = static_cast<int>(pMenu->GetMenuItemCount()) - 1; pos >= 0; --pos) {
        const UINT state = pMenu->GetMenuState(static_cast<UINT>(pos), MF_BYPOSITION);
        if (state == MENU_ITEM_NOT_FOUND)
            continue;
        // A popup's state holds its item count where MF_OWNERDRAW would be:
        // an owner-drawn item is known by its data.
        const BOOL ownerDrawn = (state & MF_POPUP) ? ::GetMenuItemData(pMenu->m_hMenu, static_cast<UINT>(pos), MF_BYPOSITION) != 0
                                                   : (state & MF_OWNERDRAW) != 0;
        if (ownerDrawn || (!(state & MF_POPUP) && (state & MF_BITMAP)))
            continue;
        // ModifyMenu replaces the item's flags, so the grey and check states are carried over by
        // hand.
        const UINT kept = state & (MF_GRAYED | MF_DISABLED | MF_CHECKED);
        CString text;
        // Read before the item is modified: from then on the menu holds the record's address in
        // place of the text.
        pMenu->GetMenuString(static_cast<UINT>(pos), text, MF_BYPOSITION);
        if (state & MF_POPUP) {
            CMenu* sub = pMenu->GetSubMenu(pos);
            // The submenu is remapped even when its own title is empty and stays as it is.
            RemapLevel(sub, nDepth + 1);
            if (text.IsEmpty() || !sub)
                continue;
            // Depth 0 is the menu given to RemapMenu, so its submenu titles get -4 and those
            // further down -2.
            BARMENU_ITEM* record = AddItemRecord(text, nDepth == 0 ? BARMENU_TITLE : BARMENU_SUBTITLE);
            pMenu->ModifyMenu(static_cast<UINT>(pos), MF_BYPOSITION | MF_POPUP | MF_OWNERDRAW | kept,
                              reinterpret_cast<UINT_PTR>(sub->m_hMenu), reinterpret_cast<LPCSTR>(record));
        } else if (state & MF_SEPARATOR) {
            BARMENU_ITEM* record = AddItemRecord(nullptr, BARMENU_SEPARATOR);
            pMenu->ModifyMenu(static_cast<UINT>(pos), MF_BYPOSITION | MF_SEPARATOR | MF_OWNERDRAW, 0,
                              reinterpret_cast<LPCSTR>(record));
        } else {
            const UINT id = pMenu->GetMenuItemID(pos);
            BARMENU_ITEM* record = AddItemRecord(text, static_cast<LONG>(id));
            pMenu->ModifyMenu(static_cast<UINT>(pos), MF_BYPOSITION | MF_OWNERDRAW | kept, id,
                              reinterpret_cast<LPCSTR>(record));
        }
    }
}

void CBarPopupMenu::EnableMenuItems(CMenu* pMenu, CWnd* pOwner)
{
    if (pMenu && pOwner)
        EnableLevel(pMenu, pOwner);
}

void CBarPopupMenu::EnableLevel(CMenu* pMenu, CWnd* pOwner)
{
    const int count = static_cast<int>(pMenu->GetMenuItemCount());
    for (int pos = count - 1; pos >= 0; --pos) {
        const UINT state = pMenu->GetMenuState(static_cast<UINT>(pos), MF_BYPOSITION);
        if (state == MENU_ITEM_NOT_FOUND || (state & MF_SEPARATOR))
            continue;
        if (state & MF_POPUP) {
            EnableLevel(pMenu->GetSubMenu(pos), pOwner);
            continue;
        }
        CCmdUI update;
        update.m_nID = pMenu->GetMenuItemID(pos);
        update.m_nIndex = static_cast<UINT>(pos);
        update.m_nIndexMax = static_cast<UINT>(count);
        update.m_pMenu = pMenu;
        // FALSE leaves an unhandled command to the line below, which greys it by position.
        if (!update.DoUpdate(pOwner, FALSE))
            pMenu->EnableMenuItem(static_cast<UINT>(pos), MF_BYPOSITION | MF_GRAYED);
    }
}

CSize CBarPopupMenu::TextSize(LPCSTR lpszText, BOOL bBold) const
{
    Measurer measurer(bBold ? m_fontBold : m_fontMenu);
    CRect rc(0, 0, 0, 0);
    // Measures without drawing. A tab is expanded here, which leaves a gap between the label and
    // the shortcut that DrawItemText later sets apart.
    measurer.DC()->DrawText(lpszText, -1, rc, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
    return rc.Size();
}

int CBarPopupMenu::ImageBoxWidth(int nItemHeight) const
{
    // As wide as the item is high, unless the image is wider: an image of 20 in an item of 25
    // gives 25.
    return MaxByValue(m_szImage.cx, nItemHeight);
}

void CBarPopupMenu::MeasureItem(LPMEASUREITEMSTRUCT lpMeasureItemStruct)
{
    const BARMENU_ITEM* record = RecordOf(lpMeasureItemStruct->itemData);
    if (!record)
        return;
    UINT width = 0;
    UINT height = 0;
    if (record->nCommand == BARMENU_SEPARATOR) {
        width = 10;
        // DrawItem puts its two lines at rows 2 and 3, so six rows leave two free above and below.
        height = 6;
    } else if (record->nCommand == BARMENU_TITLE || record->nCommand == BARMENU_SUBTITLE) {
        const CSize text = TextSize(record->szText, FALSE);
        width = static_cast<UINT>(text.cx);
        height = static_cast<UINT>(text.cy);
    } else if (record->szText[0]) {
        const CSize text = TextSize(record->szText, FALSE);
        // Tall enough for the image with 5 pixels to spare, or for the text if that is higher:
        // image 20 and text 16 give 25.
        const int h = std::max<int>(m_szImage.cy + 5, text.cy);
        height = static_cast<UINT>(h);
        // The 17 are the margins DrawItem takes off, 2 before the text and 15 after it. A text 80
        // wide in an item 25 high asks for 80 + 17 + 25 = 122, and 122 - 25 - 17 leaves 80 again.
        width = static_cast<UINT>(text.cx + 17 + ImageBoxWidth(h));
    } else {
        height = static_cast<UINT>(m_szImage.cy + 5);
        width = 100;
    }
    lpMeasureItemStruct->itemWidth = width;
    lpMeasureItemStruct->itemHeight = height;
}

void CBarPopupMenu::DrawItem(LPDRAWITEMSTRUCT lpDrawItemStruct)
{
    const BARMENU_ITEM* record = RecordOf(lpDrawItemStruct->itemData);
    CDC* pDC = CDC::FromHandle(lpDrawItemStruct->hDC);
    if (!record || !pDC)
        return;
    const CRect rect(lpDrawItemStruct->rcItem);
    const UINT state = lpDrawItemStruct->itemState;
    if (record->nCommand == BARMENU_SEPARATOR) {
        pDC->FillSolidRect(rect, m_colours[crMenu]);
        CPen shadow(PS_SOLID, 1, m_colours[cr3dShadow]);
        CPen light(PS_SOLID, 1, m_colours[cr3dHighlight]);
        CPen* old = pDC->SelectObject(&shadow);
        pDC->MoveTo(rect.left, rect.top + 2);
        pDC->LineTo(rect.right, rect.top + 2);
        pDC->SelectObject(&light);
        pDC->MoveTo(rect.left, rect.top + 3);
        pDC->LineTo(rect.right, rect.top + 3);
        // The old pen goes back before the two local pens are destroyed, as a selected pen must
        // not be deleted.
        pDC->SelectObject(old);
        return;
    }
    const BOOL selected = (state & ODS_SELECTED) != 0;
    const BOOL disabled = (state & (ODS_GRAYED | ODS_DISABLED)) != 0;
    // The whole item is filled first, which also wipes the highlight when the selection moves on.
    pDC->FillSolidRect(rect, selected ? m_colours[crHighlight] : m_colours[crMenu]);

    const CRect box(rect.left, rect.top, rect.left + ImageBoxWidth(rect.Height()), rect.bottom);
    if (record->nImage >= 0 && m_imageList.GetSafeHandle()) {
        // Centres the image: 20 in a box of 25 starts 2 pixels in.
        const CPoint at(box.left + (box.Width() - m_szImage.cx) / 2, box.top + (box.Height() - m_szImage.cy) / 2);
        if (disabled)
            DrawDisabledImage(pDC, &m_imageList, record->nImage, at);
        else
            m_imageList.Draw(pDC, record->nImage, at, ILD_TRANSPARENT);
        // Light at the top left and dark at the bottom right make the box look raised.
        if (selected && !disabled)
            pDC->Draw3dRect(box, m_colours[cr3dHighlight], m_colours[cr3dShadow]);
    } else if (state & ODS_CHECKED) {
        // Reached only without an image: the box shows either the image or the tick.
        DrawCheck(pDC, box, disabled ? m_colours[crGrayText] : m_colours[crMenuText]);
    }

    CRect text(box.right + 2, rect.top, rect.right - 15, rect.bottom);
    DrawItemText(pDC, record, text, state);
}

void CBarPopupMenu::DrawItemText(CDC* pDC, const BARMENU_ITEM* pRecord, CRect rect, UINT state)
{
    const BOOL selected = (state & ODS_SELECTED) != 0;
    const BOOL disabled = (state & (ODS_GRAYED | ODS_DISABLED)) != 0;
    // The text before the first tab is the label, set left; the rest, such as a shortcut, is set
    // right in the same rectangle.
    const char* tab = std::strchr(pRecord->szText, '\t');
    const CString left = tab ? CString(pRecord->szText, static_cast<int>(tab - pRecord->szText))
                             : CString(pRecord->szText);
    const CString right = tab ? CString(tab + 1) : CString();
    const UINT format = DT_SINGLELINE | DT_VCENTER;

    CFont* oldFont = pDC->SelectObject(const_cast<CFont*>(&m_fontMenu));
    // Without this each text would fill its background and cover the highlight, or the light copy
    // drawn beneath grey text.
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    auto draw = [&](CRect rc, COLORREF color) {
        pDC->SetTextColor(color);
        pDC->DrawText(left, rc, format | DT_LEFT);
        if (!right.IsEmpty())
            pDC->DrawText(right, rc, format | DT_RIGHT);
    };
    if (!disabled) {
        draw(rect, selected ? m_colours[crHighlightText] : m_colours[crMenuText]);
    } else if (selected) {
        // A disabled item still gets the highlight background, so its text takes the menu colour
        // to stand out from it.
        draw(rect, m_colours[crMenu]);
    } else {
        // The light copy lies one pixel right and down and is drawn first, so the grey text on top
        // looks engraved.
        CRect raised = rect;
        raised.OffsetRect(1, 1);
        draw(raised, m_colours[cr3dHighlight]);
        draw(rect, m_colours[crGrayText]);
    }
    pDC->SetBkMode(oldMode);
    pDC->SelectObject(oldFont);
}

void CBarPopupMenu::DrawCheck(CDC* pDC, const CRect& box, COLORREF color)
{
    // A tick of three pixels' thickness in the middle of the box.
    CPen pen(PS_SOLID, 1, color);
    CPen* old = pDC->SelectObject(&pen);
    const CPoint c = box.CenterPoint();
    // Each pass draws the same tick one pixel lower. With the centre at (12, 12) the first runs
    // from (9, 11) through (11, 13) towards (16, 8).
    for (int i = 0; i < 3; ++i) {
        pDC->MoveTo(c.x - 3, c.y - 1 + i);
        pDC->LineTo(c.x - 1, c.y + 1 + i);
        pDC->LineTo(c.x + 4, c.y - 4 + i);
    }
    pDC->SelectObject(old);
}
