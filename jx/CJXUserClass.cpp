/*
 * Fills the base object's fields from the caller's values and leaves drawing and preparing to the
 * caller's two callbacks, which the engine calls with the stored user data.
 */
#include "jx/CJXUserClass.h"

#include "jx/CUserPropDlg.h"

IMPLEMENT_DYNAMIC(CJXUserClass, CJXObj)

CJXUserClass::CJXUserClass(int type, int offsetX, int offsetY, int x, int y, int cx, int cy, JX_CLASSDRAWPROC pfnDraw,
                           JX_PREPAREPROC pfnPrepare, void* pUserData)
{
    m_nType = type;
    m_ptOffset = CPoint(offsetX, offsetY);
    m_ptPosition = CPoint(x, y);
    m_size = CSize(cx, cy);
    m_rect = CRect(x, y, x + cx, y + cy);
    m_pfnClassDraw = pfnDraw;
    m_pfnPrepare = pfnPrepare;
    // Kept as a bare pointer and not freed here.
    m_pUserData = pUserData;
}

BOOL CJXUserClass::s_bClipInsideData = FALSE;

void CJXUserClass::EditProperties()
{
    CUserPropDlg dlg(this, s_bClipInsideData, CWnd::GetActiveWindow());
    dlg.DoModal();
}
