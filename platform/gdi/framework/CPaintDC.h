#pragma once

// The DC of one paint message: BeginPaint when made, EndPaint when
// destroyed; m_ps holds the area to paint (see windowdc.h).

#include "platform/gdi/framework/CDC.h"

class CWnd;

class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
public:
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;

    HWND m_hWnd = nullptr;
    PAINTSTRUCT m_ps{};
};
