#pragma once

// The process-wide drawing state behind the pen and drawing exports of
// kavel.h: the table of the pens the library created, the current pen, the
// current point and the clip box last taken from a device context.

#include "platform/base/wintypes.h"

namespace kavel {

// One pen of the table, and the current pen's copy of it. The brush and
// previous brush are used only in the current pen while a patterned line is
// drawn.
struct PEN_ENTRY {
    COLORREF crColour;
    int nStyle;       // 0-4 a platform pen style, -(i+1) library style i, else plain solid
    SHORT nWidth;     // device units
    float fScale;     // multiplies a library style's pattern units
    HPEN hPen;
    HBRUSH hBrush;
    HGDIOBJ hPrevBrush;
};

inline constexpr int PEN_TABLE_SIZE = 10;

// What tests read of the state.
int PenCount();
PEN_ENTRY PenTableEntry(int slot);
PEN_ENTRY CurrentPen();
POINT CurrentPoint();
RECT CurrentClipBox();

} // namespace kavel
