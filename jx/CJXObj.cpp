/*
 * Keeps a shape's box, pen and brush and turns them into GDI calls. Construction copies what the
 * caller gives over the defaults and derives the extent from the box. Drawing reads the box, while
 * position and size are copies of it, so code that changes the box has to call ComputeExtent
 * afterwards, as EditProperties does.
 */
#include "jx/CJXObj.h"

#include "jx/CObjectsDlg.h"
#include "platform/gdi/framework/CBrush.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/framework/CPen.h"

IMPLEMENT_DYNCREATE(CJXObj, CObject)

namespace {

// Pulls the ends of a line inward along one axis by half the pen's width
// there, so that a wide pen stays within the line's ends.
void PullInward(LONG& first, LONG& second, int width)
{
    if (second < first) {
        first -= width / 2;
        second += (width + 1) / 2;
    } else {
        // With width 3, ends 10 and 50 become 12 and 49: (3 + 1) / 2 = 2 and 3 / 2 = 1 add up to
        // the whole width.
        first += (width + 1) / 2;
        second -= width / 2;
    }
}

}  // namespace

CJXObj::CJXObj()
{
    m_logPen = LOGPEN{PS_INSIDEFRAME, {1, 1}, RGB(0, 0, 0)};
    m_logBrush = LOGBRUSH{BS_SOLID, 0xC0C0C0, 0};
}

CJXObj::CJXObj(int type, const RECT& rect, const LOGPEN* pen, const LOGBRUSH* brush) : CJXObj()
{
    m_nType = type;
    m_rect = rect;
    SetPen(pen);
    SetBrush(brush);
    // Inside this constructor the call runs the base version, not a subclass's override.
    ComputeExtent();
}

void CJXObj::SetPen(const LOGPEN* pen)
{
    if (!pen)
        return;
    m_logPen = *pen;
    m_bHasPen = TRUE;
}

void CJXObj::SetBrush(const LOGBRUSH* brush)
{
    if (!brush)
        return;
    m_logBrush = *brush;
    m_bHasBrush = TRUE;
}

void CJXObj::Draw(CDC* pDC)
{
    if (m_nType != JX_OBJ_LINE && m_nType != JX_OBJ_RECT && m_nType != JX_OBJ_ELLIPSE)
        return;
    CBrush brush;
    CPen pen;
    // Both are created even when a has- flag is off, so a failure of either one draws nothing.
    if (!brush.CreateBrushIndirect(&m_logBrush) || !pen.CreatePenIndirect(&m_logPen))
        return;
    CGdiObject* oldBrush = m_bHasBrush ? pDC->SelectObject(&brush) : pDC->SelectStockObject(NULL_BRUSH);
    CGdiObject* oldPen = m_bHasPen ? pDC->SelectObject(&pen) : pDC->SelectStockObject(NULL_PEN);
    switch (m_nType) {
    case JX_OBJ_LINE: {
        POINT a{m_rect.left, m_rect.top};
        POINT b{m_rect.right, m_rect.bottom};
        PullInward(a.x, b.x, m_logPen.lopnWidth.x);
        PullInward(a.y, b.y, m_logPen.lopnWidth.y);
        pDC->MoveTo(a);
        pDC->LineTo(b);
        break;
    }
    case JX_OBJ_RECT:
        pDC->Rectangle(&m_rect);
        break;
    case JX_OBJ_ELLIPSE:
        pDC->Ellipse(&m_rect);
        break;
    }
    pDC->SelectObject(oldPen);
    pDC->SelectObject(oldBrush);
}

CSize CJXObj::ComputeExtent()
{
    m_ptOffset = CPoint(0, 0);
    m_ptPosition = CPoint(m_rect.left, m_rect.top);
    m_size = CSize(m_rect.right - m_rect.left, m_rect.bottom - m_rect.top);
    return m_size;
}

void CJXObj::EditProperties()
{
    if (m_nType == JX_OBJ_LINE || m_nType == JX_OBJ_RECT || m_nType == JX_OBJ_ELLIPSE) {
        CObjectsDlg dlg(this, CWnd::GetActiveWindow());
        dlg.DoModal();
    }
    ComputeExtent();
}
