/*
 * Holds a device context from construction to destruction: the window's when a provider and a
 * handle exist, otherwise one created on the display, which is deleted rather than released.
 */
#include "platform/gdi/CClientDC.h"

#include "platform/gdi/windowdc.h"

IMPLEMENT_DYNAMIC(CClientDC, CDC)

CClientDC::CClientDC(CWnd* wnd)
{
    const WindowDcProvider* p = GetWindowDcProvider();
    if (p && wnd)
        m_hWnd = p->handleOf(wnd);
    HDC hdc = (p && m_hWnd) ? p->getDC(m_hWnd) : ::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    Attach(hdc);
}

CClientDC::~CClientDC()
{
    const WindowDcProvider* p = GetWindowDcProvider();
    HDC hdc = Detach();
    if (!hdc)
        return;
    if (p && m_hWnd)
        p->releaseDC(m_hWnd, hdc);
    else
        ::DeleteDC(hdc);
}
