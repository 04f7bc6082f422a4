#pragma once

// A DC on a whole window for the life of the object (see windowdc.h).

#include "platform/gdi/framework/CDC.h"

class CWnd;

class CWindowDC : public CDC {
    DECLARE_DYNAMIC(CWindowDC)
public:
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

    HWND m_hWnd = nullptr;
};
