#pragma once

// A region in device units: a set of pixels kept as banded rectangles.

#include "platform/gdi/winapi/GdiObject.h"
#include "platform/gdi/winapi/wingdi.h"

#include <QRegion>

struct GdiRegion : HGDIOBJ__ {
    GdiRegion() : HGDIOBJ__(OBJ_REGION) {}
    explicit GdiRegion(const QRegion& r) : HGDIOBJ__(OBJ_REGION), m_region(r) {}

    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    static int Complexity(const QRegion& r)
    {
        if (r.isEmpty())
            return NULLREGION;
        return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
    }

    QRegion m_region;
};
