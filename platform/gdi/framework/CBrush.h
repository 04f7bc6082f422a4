/*
 * Wraps an HBRUSH: the creators, apart from the system colour one, hand a GDI handle to Attach and
 * return its result.
 */
#pragma once

#include "platform/gdi/framework/CGdiObject.h"

class CBitmap;

// The framework's brush.
class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
public:
    CBrush() = default;
    // A constructor cannot return the creator's result; default-construct and call the creator
    // where failure has to be seen.
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    CBrush(int hatch, COLORREF color) { CreateHatchBrush(hatch, color); }
    explicit CBrush(CBitmap* bitmap) { CreatePatternBrush(bitmap); }

    static CBrush* FromHandle(HBRUSH h) { return static_cast<CBrush*>(CGdiObject::FromHandle(h)); }
    operator HBRUSH() const { return m_hObject; }

    BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
    BOOL CreateHatchBrush(int hatch, COLORREF color) { return Attach(::CreateHatchBrush(hatch, color)); }
    BOOL CreateBrushIndirect(const LOGBRUSH* lb) { return Attach(::CreateBrushIndirect(lb)); }
    BOOL CreatePatternBrush(CBitmap* bitmap);
    // Takes the packed bitmap as a global memory handle; the overload below takes a pointer to it.
    BOOL CreateDIBPatternBrush(HGLOBAL packedDib, UINT usage) { return Attach(::CreateDIBPatternBrush(packedDib, usage)); }
    BOOL CreateDIBPatternBrush(const void* packedDib, UINT usage)
    {
        return Attach(::CreateDIBPatternBrushPt(packedDib, usage));
    }
    // A brush of a system colour; it is shared, so the wrapper does not delete it.
    BOOL CreateSysColorBrush(int index)
    {
        // Stored directly, without Attach, through which the other creators take their handles.
        m_hObject = ::GetSysColorBrush(index);
        return m_hObject != nullptr;
    }
    int GetLogBrush(LOGBRUSH* lb) const { return ::GetObject(m_hObject, sizeof(LOGBRUSH), lb); }
};
