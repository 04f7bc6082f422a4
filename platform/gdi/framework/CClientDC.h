#pragma once

// A DC on a window's client area for the life of the object: it draws into
// the window's persistent surface at once (see windowdc.h).

#include "platform/gdi/framework/CDC.h"

class CWnd;

class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

    HWND m_hWnd = nullptr;
};
