#include "platform/gdi/CWindowDC.h"

#include "platform/gdi/windowdc.h"

IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CWindowDC::CWindowDC(CWnd* wnd)
{
    const WindowDcProvider* p = GetWindowDcProvider();
    if (p && wnd)
        m_hWnd = p->handleOf(wnd);
    HDC hdc = (p && m_hWnd) ? p->getWindowDC(m_hWnd) : ::CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    Attach(hdc);
}

CWindowDC::~CWindowDC()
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
