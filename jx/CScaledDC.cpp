/*
 * Turns viewport origins given in list units into screen pixels with a kept scale and base origin.
 * Only SetViewportExt recomputes the scale, so the window extent has to be set first.
 */
#include "jx/CScaledDC.h"

#include <algorithm>

CPoint CScaledDC::SetViewportOrg(int x, int y)
{
    // Scale 0.25 and base (10, 20) turn (100, 50) into (35, 33).
    return CDC::SetViewportOrg(static_cast<int>(x * m_dScale + 0.5) + m_ptBase.x,
                               static_cast<int>(y * m_dScale + 0.5) + m_ptBase.y);
}

CSize CScaledDC::SetViewportExt(int x, int y)
{
    const CSize old = CDC::SetViewportExt(x, y);
    m_sizeViewportExt = CSize(x, y);
    // A window extent of zero is refused by the platform; the scale stays.
    if (m_sizeWindowExt.cx != 0 && m_sizeWindowExt.cy != 0)
        m_dScale = std::min(static_cast<double>(x) / m_sizeWindowExt.cx, static_cast<double>(y) / m_sizeWindowExt.cy);
    return old;
}

CSize CScaledDC::SetWindowExt(int x, int y)
{
    const CSize old = CDC::SetWindowExt(x, y);
    m_sizeWindowExt = CSize(x, y);
    return old;
}

void CScaledDC::SetBaseViewportOrg(int x, int y)
{
    m_ptBase = CPoint(x, y);
    CDC::SetViewportOrg(x, y);
}
