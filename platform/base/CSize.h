/*
 * Adds component-wise arithmetic and comparison to SIZE and no data, so values convert implicitly
 * both ways. The other operators return new values, while += and -= change the object itself.
 */
#pragma once

// The framework's size: SIZE with arithmetic.

#include "platform/base/wintypes.h"

class CSize : public SIZE {
public:
    CSize() : SIZE{0, 0} {}
    CSize(int x, int y) : SIZE{x, y} {}
    CSize(SIZE s) : SIZE(s) {}

    bool operator==(const SIZE& o) const { return cx == o.cx && cy == o.cy; }
    bool operator!=(const SIZE& o) const { return !(*this == o); }
    CSize operator+(SIZE o) const { return CSize(cx + o.cx, cy + o.cy); }
    CSize operator-(SIZE o) const { return CSize(cx - o.cx, cy - o.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
    void operator+=(SIZE o) { cx += o.cx; cy += o.cy; }
    void operator-=(SIZE o) { cx -= o.cx; cy -= o.cy; }
};
