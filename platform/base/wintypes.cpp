/*
 * Does the integer scaling and rectangle arithmetic of the Win32 helpers. Rectangles are
 * half-open: left and top belong to them, right and bottom do not. IsRectEmpty defines emptiness
 * for the intersection and union too, and null pointers give FALSE except there, where null counts
 * as empty.
 */
#include "platform/base/wintypes.h"

#include <algorithm>

int MulDiv(int number, int numerator, int denominator)
{
    if (denominator == 0)
        return -1;
    // Widened first, since the product of two ints can need up to 63 bits.
    long long product = static_cast<long long>(number) * numerator;
    long long q = product / denominator;
    long long r = product % denominator;
    // Division truncates toward zero, so the remainder decides the rounding: 7 * 1 / 2 gives q =
    // 3, r = 1, and 2 >= 2 moves q to 4; -7 gives -4.
    if (2 * (r < 0 ? -r : r) >= (denominator < 0 ? -static_cast<long long>(denominator) : denominator))
        q += ((product < 0) != (denominator < 0)) ? -1 : 1;
    return static_cast<int>(q);
}

BOOL SetRect(RECT* r, int left, int top, int right, int bottom)
{
    if (!r)
        return FALSE;
    *r = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(RECT* r) { return SetRect(r, 0, 0, 0, 0); }

BOOL CopyRect(RECT* dst, const RECT* src)
{
    if (!dst || !src)
        return FALSE;
    *dst = *src;
    return TRUE;
}

BOOL IsRectEmpty(const RECT* r)
{
    return !r || r->right <= r->left || r->bottom <= r->top;
}

BOOL PtInRect(const RECT* r, POINT p)
{
    return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}

BOOL InflateRect(RECT* r, int dx, int dy)
{
    if (!r)
        return FALSE;
    // Negative amounts shrink the rectangle.
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}

BOOL OffsetRect(RECT* r, int dx, int dy)
{
    if (!r)
        return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b)
        return FALSE;
    // Built in a local, so `dst` may be `a` or `b`. Rectangles that only share an edge give left
    // == right and count as empty.
    RECT r{MaxByValue(a->left, b->left), MaxByValue(a->top, b->top), MinByValue(a->right, b->right),
           MinByValue(a->bottom, b->bottom)};
    if (IsRectEmpty(&r)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b)
{
    if (!dst || !a || !b)
        return FALSE;
    bool ea = IsRectEmpty(a), eb = IsRectEmpty(b);
    if (ea && eb) {
        SetRectEmpty(dst);
        return FALSE;
    }
    // An empty rectangle is ignored, so its coordinates do not stretch the union.
    if (ea) {
        *dst = *b;
        return TRUE;
    }
    if (eb) {
        *dst = *a;
        return TRUE;
    }
    *dst = RECT{MinByValue(a->left, b->left), MinByValue(a->top, b->top), MaxByValue(a->right, b->right),
                MaxByValue(a->bottom, b->bottom)};
    return TRUE;
}

BOOL EqualRect(const RECT* a, const RECT* b)
{
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
