#include "jx/CJXUserObj.h"

CJXUserObj::CJXUserObj(int offsetX, int offsetY, int x, int y, int cx, int cy, JX_DRAWPROC pfnDraw)
{
    m_nType = JX_OBJ_USEROBJ;
    m_ptOffset = CPoint(offsetX, offsetY);
    m_ptPosition = CPoint(x, y);
    m_size = CSize(cx, cy);
    m_rect = CRect(x, y, x + cx, y + cy);
    m_pfnDraw = pfnDraw;
}

// The "User Properties" dialog is not there yet: cancelled, it writes back
// the values it showed, which changes nothing; the extent is never
// recomputed for a caller-drawn object.
void CJXUserObj::EditProperties() {}
