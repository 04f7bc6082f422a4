/*
 * Draws an elliptical arc with a pen made for each call, and works out the extent again after its
 * dialog has run.
 */
#include "jx/CJXArcObj.h"

#include "jx/CArcEditDlg.h"
#include "platform/gdi/framework/CDC.h"
#include "platform/gdi/framework/CPen.h"

CJXArcObj::CJXArcObj(const RECT& rect, const LOGPEN* pen, const POINT& start, const POINT& end)
    : CJXObj(JX_OBJ_ARC, rect, pen, nullptr), m_ptStart(start.x, start.y), m_ptEnd(end.x, end.y)
{
}

void CJXArcObj::Draw(CDC* pDC)
{
    CPen pen;
    CGdiObject* old = nullptr;
    if (m_bHasPen) {
        if (!pen.CreatePenIndirect(&m_logPen))
            return;
        old = pDC->SelectObject(&pen);
    } else {
        old = pDC->SelectStockObject(NULL_PEN);
    }
    pDC->Arc(&m_rect, m_ptStart, m_ptEnd);
    // The old pen goes back before `pen` is destroyed, since a selected GDI pen cannot be deleted.
    pDC->SelectObject(old);
}

void CJXArcObj::EditProperties()
{
    CArcEditDlg dlg(this, CWnd::GetActiveWindow());
    dlg.DoModal();
    ComputeExtent();
}
