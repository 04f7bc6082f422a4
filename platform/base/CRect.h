/*
 * Wraps RECT without adding data, so a CRect can be passed where a RECT or a pointer to one is
 * expected. Much of the work goes to the Win32 functions of the same names, written with ::
 * because the members hide them. Constructors and arithmetic keep the sides as given, so a
 * rectangle made from two arbitrary corners needs NormalizeRect before it is tested or
 * intersected.
 */
#pragma once

// The framework's rectangle: RECT with the Win32 rules (right and bottom lie
// outside it; it is empty when its width or height is not positive).

#include "platform/base/CPoint.h"

class CRect : public RECT {
public:
    CRect() : RECT{0, 0, 0, 0} {}
    CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    CRect(const RECT& r) : RECT(r) {}
    // A null pointer gives the zero rectangle.
    CRect(const RECT* r) : RECT(r ? *r : RECT{0, 0, 0, 0}) {}
    CRect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
    CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(Width(), Height()); }
    CPoint TopLeft() const { return CPoint(left, top); }
    CPoint BottomRight() const { return CPoint(right, bottom); }
    // The sum is formed before halving, so it must fit the coordinate type. Division drops the
    // fraction towards zero: sides 0 and 5 give 2, sides -5 and 0 give -2.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    operator RECT*() { return this; }
    operator const RECT*() const { return this; }

    BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
    // Stricter than IsRectEmpty: (5, 5, 5, 9) is empty but not null.
    BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    BOOL PtInRect(POINT p) const { return ::PtInRect(this, p); }
    void SetRect(int l, int t, int r, int b) { ::SetRect(this, l, t, r, b); }
    void SetRectEmpty() { ::SetRectEmpty(this); }
    void CopyRect(const RECT* r) { ::CopyRect(this, r); }
    BOOL EqualRect(const RECT* r) const { return ::EqualRect(this, r); }

    void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
    void InflateRect(SIZE s) { ::InflateRect(this, s.cx, s.cy); }
    void InflateRect(int l, int t, int r, int b) { left -= l; top -= t; right += r; bottom += b; }
    void DeflateRect(int dx, int dy) { ::InflateRect(this, -dx, -dy); }
    void DeflateRect(SIZE s) { ::InflateRect(this, -s.cx, -s.cy); }
    // Nothing stops at zero: taking 3 from both sides of a width of 4 leaves a width of -2.
    void DeflateRect(int l, int t, int r, int b) { left += l; top += t; right -= r; bottom -= b; }
    void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
    void OffsetRect(POINT p) { ::OffsetRect(this, p.x, p.y); }
    void OffsetRect(SIZE s) { ::OffsetRect(this, s.cx, s.cy); }
    // Shifts by the distance to the target, so the size is kept: (10, 20, 40, 60) moved to (0, 0)
    // becomes (0, 0, 30, 40).
    void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
    void MoveToX(int x) { OffsetRect(x - left, 0); }
    void MoveToY(int y) { OffsetRect(0, y - top); }
    // Swaps the sides so that left <= right and top <= bottom.
    void NormalizeRect();

    BOOL IntersectRect(const RECT* a, const RECT* b) { return ::IntersectRect(this, a, b); }
    BOOL UnionRect(const RECT* a, const RECT* b) { return ::UnionRect(this, a, b); }

    bool operator==(const RECT& r) const { return ::EqualRect(this, &r); }
    bool operator!=(const RECT& r) const { return !(*this == r); }
    // Rectangles that do not overlap give the zero rectangle.
    CRect operator&(const RECT& r) const { CRect out; out.IntersectRect(this, &r); return out; }
    // The smallest rectangle around both; an empty operand is ignored, so a zero rectangle can
    // start a running union.
    CRect operator|(const RECT& r) const { CRect out; out.UnionRect(this, &r); return out; }
    void operator&=(const RECT& r) { ::IntersectRect(this, this, &r); }
    void operator|=(const RECT& r) { ::UnionRect(this, this, &r); }
    CRect operator+(POINT p) const { CRect out(*this); out.OffsetRect(p); return out; }
    CRect operator-(POINT p) const { CRect out(*this); out.OffsetRect(-p.x, -p.y); return out; }
    void operator+=(POINT p) { OffsetRect(p); }
    void operator-=(POINT p) { OffsetRect(-p.x, -p.y); }
};
