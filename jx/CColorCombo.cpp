/*
 * Shows the current colour in a child swatch beside a painted drop button, and opens the palette
 * on a click. SetColour is the one place that passes a colour on to swatch and palette, so the
 * three stay in step.
 */
#include "jx/CColorCombo.h"

#include "jx/colorpalette.h"
#include "platform/gdi/framework/CPaintDC.h"
#include "platform/ui/winapi/cursors.h"
#include "platform/ui/winapi/framecontrols.h"
#include "platform/ui/winapi/windowapi.h"

BEGIN_MESSAGE_MAP(CColorCombo, CWnd)
    ON_WM_PAINT()
    ON_WM_LBUTTONDOWN()
    ON_WM_SETCURSOR()
END_MESSAGE_MAP()

void CColorCombo::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    CRect face;
    GetClientRect(&face);
    // DropButtonRect takes off the same width, so the two areas meet: with a client width of 100
    // and a scroll bar of 16, the swatch ends and the button starts at 84.
    face.right -= ::GetSystemMetrics(SM_CXVSCROLL);
    m_swatch.Create(face, this);
    // Brings in a colour that was set before the control was taken over.
    m_swatch.SetColour(m_crColour);
    m_hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    m_popup.Create(this, GetFont());
}

CRect CColorCombo::DropButtonRect() const
{
    CRect r;
    GetClientRect(&r);
    r.left = r.right - ::GetSystemMetrics(SM_CXVSCROLL);
    return r;
}

void CColorCombo::SetColour(COLORREF color)
{
    m_crColour = color;
    m_swatch.SetColour(color);
    // A colour that the palette lacks leaves its selected cell as it was.
    const int cell = FindPaletteCell(color);
    if (cell >= 0)
        m_popup.m_nSelected = cell;
    m_popup.m_crCurrent = color;
}

COLORREF CColorCombo::GetColour() const { return m_swatch.GetSafeHwnd() ? m_swatch.GetColour() : 0; }

void CColorCombo::OnPaint()
{
    CPaintDC dc(this);
    CRect button = DropButtonRect();
    ::DrawFrameControl(dc.m_hDC, &button, DFC_SCROLL, DFCS_SCROLLDOWN);
    if (m_swatch.GetSafeHwnd())
        m_swatch.Invalidate(FALSE);
}

void CColorCombo::OnLButtonDown(UINT nFlags, CPoint point)
{
    // Without a palette window a click does nothing.
    if (!m_popup.GetSafeHwnd())
        return;
    COLORREF color = m_crColour;
    if (m_popup.Track(this, color))
        SetColour(color);
}

BOOL CColorCombo::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    if (!m_hCursor)
        return CWnd::OnSetCursor(pWnd, nHitTest, message);
    ::SetCursor(m_hCursor);
    return TRUE;
}
