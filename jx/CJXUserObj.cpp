/*
 * Stores a draw callback with its place and size, and derives the box from these two; the extent
 * is not computed, so the given offset stays.
 */
#include "jx/CJXUserObj.h"

#include "jx/CUserPropDlg.h"

CJXUserObj::CJXUserObj(int offsetX, int offsetY, int x, int y, int cx, int cy, JX_DRAWPROC pfnDraw)
{
    m_nType = JX_OBJ_USEROBJ;
    m_ptOffset = CPoint(offsetX, offsetY);
    m_ptPosition = CPoint(x, y);
    m_size = CSize(cx, cy);
    m_rect = CRect(x, y, x + cx, y + cy);
    m_pfnDraw = pfnDraw;
}

BOOL CJXUserObj::s_bClipInsideData = FALSE;

void CJXUserObj::EditProperties()
{
    CUserPropDlg dlg(this, s_bClipInsideData, CWnd::GetActiveWindow());
    dlg.DoModal();
}
