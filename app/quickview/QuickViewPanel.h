#pragma once

// What a map view asks of the quick-view bar it shows its overview in: the
// bar's one-time set-up, the overview area (the bar's client coordinates of
// its overview control) and the frame that marks the part of the map the
// view shows. The quick-view bar implements it; the map view reaches it
// through the main frame (MapViewHost).

#include "platform/base/CRect.h"

class QuickViewPanel {
public:
    virtual ~QuickViewPanel() = default;

    // Sets the overview area up once; later calls do nothing.
    virtual void InitOverview() = 0;
    // The overview area in the bar's client coordinates; empty until set up.
    virtual CRect GetOverviewRect() = 0;
    // Moves the frame to a rectangle in overview pixels (from the overview's
    // top-left), kept inside the target view's overview bitmap.
    virtual void SetViewRect(const CRect& rect) = 0;
};
