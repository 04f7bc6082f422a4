/*
 * Measures, draws, copies and stores a single toolbar button or separator. Measuring and drawing
 * share the padding constants and the tests for a visible image or text, so a change to one must
 * be matched in the other for the content to fit its rectangle. State such as disabled and checked
 * comes from the style bits, while hot and pressed are passed in by the caller for each drawing.
 */
#include "platform/ui/framework/CBCGToolbarButton.h"

#include "platform/gdi/framework/CDC.h"
#include "platform/ui/framework/CBCGToolBarImages.h"
#include "platform/ui/framework/StateBytes.h"

#include <algorithm>

IMPLEMENT_DYNCREATE(CBCGToolbarButton, CObject)

namespace {

constexpr int kPadX = 7; // around the image, making a 23 x 22 button of 16 x 15 images
constexpr int kPadY = 7;
constexpr int kTextGap = 4;
constexpr int kSeparator = 8;

HGDIOBJ BarFont()
{
    return ::GetStockObject(DEFAULT_GUI_FONT);
}

} // namespace

CBCGToolbarButton::CBCGToolbarButton() = default;

CBCGToolbarButton::CBCGToolbarButton(UINT uiID, int iImage, LPCSTR lpszText, BOOL bUserButton)
    : m_nID(uiID), m_iImage(iImage), m_strText(lpszText ? lpszText : ""), m_bUserButton(bUserButton)
{
    if (uiID == 0)
        m_nStyle = TBBS_SEPARATOR;
}

CBCGToolbarButton::~CBCGToolbarButton() = default;

CBCGToolbarButton* CBCGToolbarButton::Clone() const
{
    // The runtime class gives the copy the same class as this object, so that class must support
    // dynamic creation. The caller owns the result.
    auto* copy = static_cast<CBCGToolbarButton*>(GetRuntimeClass()->CreateObject());
    copy->CopyFrom(*this);
    return copy;
}

void CBCGToolbarButton::CopyFrom(const CBCGToolbarButton& src)
{
    m_nID = src.m_nID;
    m_iImage = src.m_iImage;
    m_strText = src.m_strText;
    m_bText = src.m_bText;
    m_bImage = src.m_bImage;
    m_bUserButton = src.m_bUserButton;
    m_nStyle = src.m_nStyle;
    m_rect = src.m_rect;
}

BOOL CBCGToolbarButton::ShowsImage() const
{
    return m_bImage && m_iImage >= 0;
}

BOOL CBCGToolbarButton::ShowsText() const
{
    // A button without a visible image shows its text even when m_bText is off, so it does not
    // appear blank.
    return !m_strText.IsEmpty() && (m_bText || !ShowsImage());
}

CSize CBCGToolbarButton::OnCalculateSize(CDC* pDC, const CSize& sizeImage, BOOL bHorz)
{
    if (IsSeparator())
        return bHorz ? CSize(kSeparator, sizeImage.cy + kPadY) : CSize(sizeImage.cx + kPadX, kSeparator);
    CSize size(sizeImage.cx + kPadX, sizeImage.cy + kPadY);
    // Texts show in horizontal bars only; a vertical bar shows the image
    // (or the text of a button that has none).
    if (ShowsText() && (bHorz || !ShowsImage()) && pDC) {
        HGDIOBJ old = ::SelectObject(pDC->m_hDC, BarFont());
        CRect text(0, 0, 0, 0);
        pDC->DrawText(m_strText, &text, DT_SINGLELINE | DT_CALCRECT);
        ::SelectObject(pDC->m_hDC, old);
        int width = text.Width() + 2 * kTextGap;
        // A text 40 wide gives a width of 48 with its gaps. Beside a 16-wide image the button
        // becomes 23 + 48 - 4 = 67; alone it takes 48, and a short text still gets the 23 of an
        // image button.
        size.cx = ShowsImage() ? size.cx + width - kTextGap : MaxByValue(width, size.cx);
    }
    return size;
}

void CBCGToolbarButton::DrawFace(CDC* pDC, const CRect& rect, CBCGToolBarImages* pImages, BOOL bHorz, BOOL bHot,
                                 BOOL bPressed, int textRight)
{
    COLORREF light = ::GetSysColor(COLOR_3DHILIGHT);
    COLORREF shadow = ::GetSysColor(COLOR_3DSHADOW);
    BOOL disabled = (m_nStyle & TBBS_DISABLED) != 0;
    BOOL checked = (m_nStyle & TBBS_CHECKED) != 0;
    // A disabled button never looks sunken, though a checked one still gets the lighter face
    // below.
    BOOL sunken = !disabled && (bPressed || checked);
    if (checked && !bPressed) {
        // A checked button shows a lighter face.
        CRect face = rect;
        face.DeflateRect(1, 1);
        pDC->FillSolidRect(&face, ::GetSysColor(COLOR_3DLIGHT));
    }
    if (sunken)
        pDC->Draw3dRect(&rect, shadow, light);
    else if (bHot && !disabled)
        pDC->Draw3dRect(&rect, light, shadow);

    int shift = sunken ? 1 : 0;
    int x = rect.left + shift;
    if (ShowsImage() && pImages) {
        CSize image = pImages->GetImageSize();
        // Beside a text the image stays near the left edge, otherwise it is centred. In a 23-wide
        // button both give an offset of 3, and a sunken button moves its content one pixel right
        // and down.
        int ix = ShowsText() && bHorz ? rect.left + kPadX / 2 + shift : rect.left + (rect.Width() - image.cx) / 2 + shift;
        int iy = rect.top + (rect.Height() - image.cy) / 2 + shift;
        pImages->Draw(pDC, ix, iy, m_iImage, disabled);
        x = ix + image.cx;
    }
    if (ShowsText() && (bHorz || !ShowsImage())) {
        // The text starts where the image ended; textRight keeps that many pixels free at the
        // right edge.
        CRect text(x, rect.top + shift, rect.right - textRight + shift, rect.bottom + shift);
        HGDIOBJ old = ::SelectObject(pDC->m_hDC, BarFont());
        pDC->SetBkMode(TRANSPARENT);
        UINT format = DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_END_ELLIPSIS;
        if (disabled) {
            // The highlight copy, one pixel lower and to the right, must be drawn first so that
            // the shadow-coloured text lies over it and looks engraved.
            CRect embossed = text;
            embossed.OffsetRect(1, 1);
            pDC->SetTextColor(light);
            pDC->DrawText(m_strText, &embossed, format);
            pDC->SetTextColor(shadow);
        } else {
            pDC->SetTextColor(::GetSysColor(COLOR_BTNTEXT));
        }
        pDC->DrawText(m_strText, &text, format);
        ::SelectObject(pDC->m_hDC, old);
    }
}

void CBCGToolbarButton::OnDraw(CDC* pDC, const CRect& rect, CBCGToolBarImages* pImages, BOOL bHorz, BOOL bHot,
                               BOOL bPressed)
{
    if (IsSeparator()) {
        COLORREF light = ::GetSysColor(COLOR_3DHILIGHT);
        COLORREF shadow = ::GetSysColor(COLOR_3DSHADOW);
        if (bHorz) {
            // In a separator 8 wide the shadow line falls at offset 3 and the highlight at 4,
            // which together look like a groove.
            int x = rect.left + rect.Width() / 2 - 1;
            pDC->FillSolidRect(x, rect.top + 2, 1, rect.Height() - 4, shadow);
            pDC->FillSolidRect(x + 1, rect.top + 2, 1, rect.Height() - 4, light);
        } else {
            int y = rect.top + rect.Height() / 2 - 1;
            pDC->FillSolidRect(rect.left + 2, y, rect.Width() - 4, 1, shadow);
            pDC->FillSolidRect(rect.left + 2, y + 1, rect.Width() - 4, 1, light);
        }
        return;
    }
    DrawFace(pDC, rect, pImages, bHorz, bHot, bPressed, 0);
}

BOOL CBCGToolbarButton::OnClick(CBCGToolBar*)
{
    return FALSE;
}

BYTE CBCGToolbarButton::GetKind() const
{
    return IsSeparator() ? 1 : 0;
}

void CBCGToolbarButton::Write(StateWriter& out) const
{
    out.U32(m_nID);
    out.I32(m_iImage);
    // Bit 0 is text shown, bit 1 image shown, bit 2 user button: a plain button showing both
    // stores 3. Read must take the fields in this same order. The style bits are not written.
    out.U8(static_cast<BYTE>((m_bText ? 1 : 0) | (m_bImage ? 2 : 0) | (m_bUserButton ? 4 : 0)));
    out.Text(m_strText);
}

BOOL CBCGToolbarButton::Read(StateReader& in)
{
    UINT id = in.U32();
    int image = in.I32();
    BYTE flags = in.U8();
    CString text = in.Text();
    // Everything is read into locals and checked first, so a failed read leaves the button
    // unchanged. An image of -1 is valid and means none.
    if (!in.Ok() || image < -1 || image > 0xFFFF)
        return FALSE;
    m_nID = id;
    m_iImage = image;
    m_bText = (flags & 1) != 0;
    m_bImage = (flags & 2) != 0;
    m_bUserButton = (flags & 4) != 0;
    m_strText = text;
    return TRUE;
}
