/*
 * Keeps each item's style number in its item data, with no text or table beside it. FillStyles
 * adds the styles through AddStyle, and searching, sorting and drawing turn the item data back
 * into a number with StyleOf. AsItemData and StyleOf must therefore stay exact inverses, negative
 * numbers included.
 */
#include "engine/views/CLineStyleCombo.h"

#include "kavel/kavel.h"

#include "platform/gdi/winapi/wingdi.h"

namespace {

// Owner-drawn items without strings carry their data where a string would go.
LPCSTR AsItemData(int style)
{
    // Widening through INT_PTR keeps the sign: -2 comes back from StyleOf as -2 on 32 and 64 bits.
    return reinterpret_cast<LPCSTR>(static_cast<INT_PTR>(style));
}

int StyleOf(ULONG_PTR data)
{
    return static_cast<int>(static_cast<INT_PTR>(data));
}

} // namespace

void CLineStyleCombo::FillStyles()
{
    // The list is not emptied first, so a second call adds the styles again.
    for (int style = 0; style <= 4; ++style)
        AddStyle(style);
    const int libraryStyles = QLGetNumUseStyles();
    for (int i = 1; i <= libraryStyles; ++i)
        AddStyle(-i);
}

int CLineStyleCombo::AddStyle(int style)
{
    return AddString(AsItemData(style));
}

int CLineStyleCombo::FindStyle(int style) const
{
    const int count = GetCount();
    for (int i = 0; i < count; ++i)
        if (StyleOf(GetItemData(i)) == style)
            return i;
    // As a result, -1 means no item; as an argument it is the first library style.
    return -1;
}

void CLineStyleCombo::MeasureItem(MEASUREITEMSTRUCT* lpMeasureItemStruct)
{
    lpMeasureItemStruct->itemHeight = ItemHeight;
}

int CLineStyleCombo::CompareItem(COMPAREITEMSTRUCT* lpCompareItemStruct)
{
    const int a = StyleOf(lpCompareItemStruct->itemData1);
    const int b = StyleOf(lpCompareItemStruct->itemData2);
    // Signed order puts library styles before plain ones: -2, -1, 0, 1.
    return a < b ? -1 : (a > b ? 1 : 0);
}

void CLineStyleCombo::DrawItem(DRAWITEMSTRUCT* lpDrawItemStruct)
{
    HDC hdc = lpDrawItemStruct->hDC;
    RECT box = lpDrawItemStruct->rcItem;
    ::InflateRect(&box, -1, -1);
    if (lpDrawItemStruct->itemAction & ODA_DRAWENTIRE) {
        HPEN pen = QLCreatePen(StyleOf(lpDrawItemStruct->itemData), 1, RGB(0, 0, 0), 1.0f);
        HGDIOBJ previous = QLSelectObject(hdc, pen);
        const int middle = (box.top + box.bottom) / 2;
        QLMoveTo(hdc, box.left, middle);
        QLLineTo(hdc, box.right, middle);
        // The pen must be out of the DC before it is deleted.
        QLSelectObject(hdc, previous);
        QLDeleteObject(pen);
    }
    // The focus rectangle is drawn with XOR, so a second call takes it away
    // again when only the selection changes.
    const bool selected = (lpDrawItemStruct->itemState & ODS_SELECTED) != 0;
    if ((lpDrawItemStruct->itemAction & ODA_SELECT) || ((lpDrawItemStruct->itemAction & ODA_DRAWENTIRE) && selected))
        ::DrawFocusRect(hdc, &lpDrawItemStruct->rcItem);
}
