#pragma once

// A pen: the LOGPEN it was made from. How wide it draws on a device depends
// on the device context's mapping, so the device context works that out.

#include "platform/gdi/winapi/GdiObject.h"
#include "platform/gdi/winapi/wingdi.h"

struct GdiPen : HGDIOBJ__ {
    explicit GdiPen(const LOGPEN& lp) : HGDIOBJ__(OBJ_PEN), m_log(lp) {}

    int Style() const { return static_cast<int>(m_log.lopnStyle & PS_STYLE_MASK); }
    int Width() const { return m_log.lopnWidth.x; }
    COLORREF Color() const { return m_log.lopnColor; }

    LOGPEN m_log;
};
