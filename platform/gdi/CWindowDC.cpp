/*
 * Opens a window's device context on construction and closes it on destruction.
 */
#include "platform/gdi/CWindowDC.h"

#include "platform/gdi/windowdc.h"

IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CWindowDC::CWindowDC(CWnd* wnd)
{
    m_hWnd = WindowDcHandleOf(wnd);
    Attach(OpenWindowDc(m_hWnd, true));
}

CWindowDC::~CWindowDC() { CloseWindowDc(m_hWnd, Detach()); }
