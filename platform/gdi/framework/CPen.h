/*
 * A thin pen wrapper: its creation calls make a GDI pen and pass it to Attach, which makes this
 * object the owner.
 */
#pragma once

#include "platform/gdi/framework/CGdiObject.h"

// The framework's pen.
class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
public:
    CPen() = default;
    // The result is dropped here, so callers tell a failure by a null handle.
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }

    static CPen* FromHandle(HPEN h) { return static_cast<CPen*>(CGdiObject::FromHandle(h)); }
    operator HPEN() const { return m_hObject; }

    BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
    BOOL CreatePenIndirect(const LOGPEN* lp) { return Attach(::CreatePenIndirect(lp)); }
    int GetLogPen(LOGPEN* lp) const { return ::GetObject(m_hObject, sizeof(LOGPEN), lp); }
};
