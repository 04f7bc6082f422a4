/*
 * Pairs beginPaint with endPaint for a window, or creates and deletes a display DC when there is
 * no provider or window handle.
 */
#include "platform/gdi/framework/CPaintDC.h"

#include "platform/gdi/winapi/windowdc.h"

IMPLEMENT_DYNAMIC(CPaintDC, CDC)

CPaintDC::CPaintDC(CWnd* wnd)
{
    const WindowDcProvider* p = GetWindowDcProvider();
    m_hWnd = WindowDcHandleOf(wnd);
    HDC hdc = (p && m_hWnd) ? p->beginPaint(m_hWnd, &m_ps) : ::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    m_ps.hdc = hdc;
    Attach(hdc);
}

CPaintDC::~CPaintDC()
{
    const WindowDcProvider* p = GetWindowDcProvider();
    // Detached first, so the base destructor finds no handle to release.
    HDC hdc = Detach();
    if (!hdc)
        return;
    if (p && m_hWnd)
        p->endPaint(m_hWnd, &m_ps);
    else
        ::DeleteDC(hdc);
}
