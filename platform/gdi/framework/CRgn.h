/*
 * Wraps a region handle in an object. The creators call the matching Win32 function and hand the
 * new handle to the inherited Attach, whose result they return. The other methods pass m_hObject
 * straight to the API, so one of the creators has to succeed before they are of use.
 */
#pragma once

#include "platform/gdi/framework/CGdiObject.h"

class CDC;

// The framework's region.
class CRgn : public CGdiObject {
    DECLARE_DYNAMIC(CRgn)
public:
    CRgn() = default;

    // The downcast is unchecked, so h must be a region's handle.
    static CRgn* FromHandle(HRGN h) { return static_cast<CRgn*>(CGdiObject::FromHandle(h)); }
    operator HRGN() const { return m_hObject; }

    BOOL CreateRectRgn(int l, int t, int r, int b) { return Attach(::CreateRectRgn(l, t, r, b)); }
    BOOL CreateRectRgnIndirect(LPCRECT rect) { return Attach(::CreateRectRgnIndirect(rect)); }
    BOOL CreateEllipticRgn(int l, int t, int r, int b) { return Attach(::CreateEllipticRgn(l, t, r, b)); }
    BOOL CreateEllipticRgnIndirect(LPCRECT rect) { return Attach(::CreateEllipticRgnIndirect(rect)); }
    BOOL CreatePolygonRgn(const POINT* points, int count, int mode)
    {
        return Attach(::CreatePolygonRgn(points, count, mode));
    }
    BOOL CreatePolyPolygonRgn(const POINT* points, const INT* counts, int polygons, int mode)
    {
        return Attach(::CreatePolyPolygonRgn(points, counts, polygons, mode));
    }
    // The DC's closed path as a region (the path is used up).
    BOOL CreateFromPath(CDC* dc);
    // Writes the result into this object's region, which must already exist, because ::CombineRgn
    // creates none. A null operand is passed on as a null handle.
    int CombineRgn(CRgn* a, CRgn* b, int mode)
    {
        return ::CombineRgn(m_hObject, a ? a->m_hObject : nullptr, b ? b->m_hObject : nullptr, mode);
    }
    // Like CombineRgn, this needs an existing region to overwrite.
    int CopyRgn(CRgn* src) { return ::CombineRgn(m_hObject, src ? src->m_hObject : nullptr, nullptr, RGN_COPY); }
    BOOL EqualRgn(CRgn* other) const { return other && ::EqualRgn(m_hObject, other->m_hObject); }
    int OffsetRgn(int dx, int dy) { return ::OffsetRgn(m_hObject, dx, dy); }
    int OffsetRgn(POINT p) { return ::OffsetRgn(m_hObject, p.x, p.y); }
    int GetRgnBox(LPRECT rect) const { return ::GetRgnBox(m_hObject, rect); }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(m_hObject, x, y); }
    BOOL PtInRegion(POINT p) const { return ::PtInRegion(m_hObject, p.x, p.y); }
    BOOL RectInRegion(LPCRECT rect) const { return ::RectInRegion(m_hObject, rect); }
    void SetRectRgn(int l, int t, int r, int b) { ::SetRectRgn(m_hObject, l, t, r, b); }
    // Reads through rect, which therefore must not be null.
    void SetRectRgn(LPCRECT rect) { ::SetRectRgn(m_hObject, rect->left, rect->top, rect->right, rect->bottom); }
};
