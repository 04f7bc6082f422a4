/*
 * Opens the window's DC, then closes it after Detach, leaving ~CDC nothing to delete.
 */
#include "platform/gdi/framework/CClientDC.h"

#include "platform/gdi/winapi/windowdc.h"

IMPLEMENT_DYNAMIC(CClientDC, CDC)

CClientDC::CClientDC(CWnd* wnd)
{
    m_hWnd = WindowDcHandleOf(wnd);
    Attach(OpenWindowDc(m_hWnd, false));
}

CClientDC::~CClientDC() { CloseWindowDc(m_hWnd, Detach()); }
