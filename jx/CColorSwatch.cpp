/*
 * Shows one colour in a read-only edit control that it paints itself: a new colour is stored and
 * the window invalidated, the paint handler fills with it, and a left click goes on to the parent.
 */
#include "jx/CColorSwatch.h"

#include "jx/jxresources.h"
#include "platform/gdi/framework/CPaintDC.h"
#include "platform/ui/winapi/dialogtypes.h"

BEGIN_MESSAGE_MAP(CColorSwatch, CEdit)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CColorSwatch::Create(const RECT& rect, CWnd* pColorBox)
{
    return CEdit::Create(WS_CHILD | WS_VISIBLE | ES_READONLY, rect, pColorBox, IDC_JX_COLOR_SWATCH);
}

void CColorSwatch::SetColour(COLORREF color)
{
    // The colour is kept even before the window exists; the first paint then picks it up.
    m_crColour = color;
    if (GetSafeHwnd())
        Invalidate(FALSE);
}

void CColorSwatch::OnPaint()
{
    CPaintDC dc(this);
    CRect area = dc.m_ps.rcPaint;
    area.left += 2;
    area.top += 2;
    area.right -= 1;
    area.bottom -= 2;
    dc.FillSolidRect(&area, m_crColour);
    HideCaret();
}

void CColorSwatch::OnLButtonDown(UINT nFlags, CPoint point)
{
    CWnd* box = GetParent();
    if (!box)
        return;
    // The parent reads the point in its own client coordinates.
    MapWindowPoints(box, &point, 1);
    box->SendMessage(WM_LBUTTONDOWN, nFlags, MAKELPARAM(point.x, point.y));
}
