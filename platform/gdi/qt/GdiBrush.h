#pragma once

// A brush: solid, null, one of the six 8x8 hatches, or a pattern image.
// Pattern images are kept as 32-bit pixels; a pattern made from a
// monochrome bitmap remembers that, because its two colours come from the
// device context (text colour for 0 bits, background colour for 1 bits).

#include "platform/gdi/winapi/GdiObject.h"
#include "platform/gdi/winapi/wingdi.h"

#include <QImage>

struct GdiBrush : HGDIOBJ__ {
    GdiBrush() : HGDIOBJ__(OBJ_BRUSH) {}

    UINT m_style = BS_SOLID;
    COLORREF m_color = 0;
    int m_hatch = 0;
    QImage m_pattern;          // BS_PATTERN and BS_DIBPATTERN: Format_RGB32
    bool m_monoPattern = false;

    // Bit x of row y of a hatch (0..7) tells whether that pixel is a line pixel.
    static bool HatchBit(int hatch, int x, int y);
};
