/*
 * Holds a window's DC from constructor to destructor, which detaches the handle before closing it.
 */
#include "platform/gdi/framework/CWindowDC.h"

#include "platform/gdi/winapi/windowdc.h"

IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CWindowDC::CWindowDC(CWnd* wnd)
{
    m_hWnd = WindowDcHandleOf(wnd);
    Attach(OpenWindowDc(m_hWnd, true));
}

CWindowDC::~CWindowDC() { CloseWindowDc(m_hWnd, Detach()); }
