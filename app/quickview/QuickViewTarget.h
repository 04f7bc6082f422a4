#pragma once

// What the quick-view bar asks of the map view it shows: the view's overview
// bitmap of the whole map, the part of the map the view's window shows (in
// overview pixels, from the bitmap's top-left), and moving the window to a
// part of the overview. The application view implements it; a view that
// does not is shown as an empty overview.

#include "platform/base/CRect.h"
#include "platform/base/CSize.h"

class CBitmap;

class QuickViewTarget {
public:
    virtual ~QuickViewTarget() = default;

    // The overview bitmap; nullptr until the view has made it.
    virtual CBitmap* GetQuickViewBitmap() = 0;
    // Its width and height in pixels.
    virtual CSize GetQuickViewBitmapSize() const = 0;
    // The viewport rectangle the view last stored, in overview pixels.
    virtual CRect GetQuickViewRect() const = 0;
    // Moves the view's window to the rectangle of the overview.
    virtual void ScrollToQuickViewRect(int left, int top, int right, int bottom) = 0;
};
