/*
 * Draws a button's four looks once, into bitmaps, and afterwards only copies the one that fits the
 * state. Subclassing the control triggers MakeImages, which calls DrawImage per look; DrawItem
 * then picks an image for each paint request. A caption changed later does not reach the images.
 */
#include "jx/PreviewButton.h"

#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/framework/CFont.h"
#include "platform/ui/winapi/dialogtypes.h"

#include <cstring>

namespace {

enum class Look { normal, pressed, focused, disabled };

// Creates the bitmap itself, so `bitmap` must not hold a handle yet.
void DrawImage(CBitmap& bitmap, const CString& caption, Look look)
{
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, PreviewButton::kWidth, PreviewButton::kHeight);
    CBitmap* old = dc.SelectObject(&bitmap);
    CRect rect(0, 0, PreviewButton::kWidth, PreviewButton::kHeight);
    dc.FillSolidRect(&rect, ::GetSysColor(COLOR_BTNFACE));
    const COLORREF light = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    const COLORREF dark = ::GetSysColor(COLOR_BTNSHADOW);
    if (look == Look::pressed)
        dc.Draw3dRect(&rect, dark, light);
    else
        dc.Draw3dRect(&rect, light, dark);

    LOGFONT lf{};
    // A negative height asks for the character height, without internal leading, instead of the
    // cell height.
    lf.lfHeight = -11;
    lf.lfWeight = FW_BOLD;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    CFont font;
    font.CreateFontIndirect(&lf);
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    CRect text = rect;
    if (look == Look::pressed)
        text.OffsetRect(1, 1);
    if (look == Look::disabled) {
        // Engraved: a light copy one pixel down and right under the grey.
        CRect shadow = text;
        shadow.OffsetRect(1, 1);
        dc.SetTextColor(light);
        dc.DrawText(caption, &shadow, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        dc.SetTextColor(::GetSysColor(COLOR_GRAYTEXT));
    } else {
        dc.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
    }
    dc.DrawText(caption, &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    if (look == Look::focused) {
        CRect focus = rect;
        // Three pixels in on each side: a 20 x 18 rectangle inside the 26 x 24 image.
        focus.DeflateRect(3, 3);
        dc.DrawFocusRect(&focus);
    }
    // Both go back out before the return: the local font is about to be destroyed, and a bitmap
    // can be selected into only one DC at a time, so DrawItem could not select it otherwise.
    dc.SelectObject(oldFont);
    dc.SelectObject(old);
}

}  // namespace

void PreviewButton::PreSubclassWindow()
{
    CButton::PreSubclassWindow();
    CString caption;
    GetWindowText(caption);
    MakeImages(caption);
}

void PreviewButton::MakeImages(const CString& caption)
{
    DrawImage(m_bitmap, caption, Look::normal);
    DrawImage(m_bitmapSel, caption, Look::pressed);
    DrawImage(m_bitmapFocus, caption, Look::focused);
    DrawImage(m_bitmapDisabled, caption, Look::disabled);
}

void PreviewButton::DrawItem(DRAWITEMSTRUCT* lpDrawItemStruct)
{
    // The order of the tests sets the priority: disabled wins over pressed, and pressed over
    // focused, so a focused button being pushed shows m_bitmapSel.
    CBitmap* image = &m_bitmap;
    if (lpDrawItemStruct->itemState & ODS_DISABLED)
        image = &m_bitmapDisabled;
    else if (lpDrawItemStruct->itemState & ODS_SELECTED)
        image = &m_bitmapSel;
    else if (lpDrawItemStruct->itemState & ODS_FOCUS)
        image = &m_bitmapFocus;
    CDC* dc = CDC::FromHandle(lpDrawItemStruct->hDC);
    CDC memory;
    memory.CreateCompatibleDC(dc);
    CBitmap* old = memory.SelectObject(image);
    const CRect& r = lpDrawItemStruct->rcItem;
    dc->BitBlt(r.left, r.top, r.right - r.left, r.bottom - r.top, &memory, 0, 0, SRCCOPY);
    memory.SelectObject(old);
}
