#pragma once

// Where a control bar stands, as the frame saves and restores it: shown or
// hidden, docked (the dock bar's id, the row and the position along it) or
// floating (the floating frame's top-left on the screen, and its shape),
// and where it was docked last. The values are named integers, so the same
// record goes into the application profile (CFrameWnd::SaveBarState) or a
// key of the settings store (the toolbar library's bar states).
//
// Values read back are checked by the frame before use: an unknown dock
// bar, a row or a position out of range, or a floating point off the screen
// do not move a bar out of reach.

#include "platform/base/CPoint.h"
#include "platform/base/wintypes.h"

#include <functional>

struct BarPlacement {
    BOOL visible = TRUE;
    BOOL floating = FALSE;
    BOOL horz = TRUE;        // the shape while floating
    UINT dockBarID = 0;      // AFX_IDW_DOCKBAR_... while docked
    int row = 0;
    int pos = 0;
    CPoint floatPoint{0, 0};
    UINT mruDockBarID = 0;   // where it was docked last
    int mruRow = 0;
    int mruPos = 0;
};

using BarValueWriter = std::function<void(const char* name, int value)>;
// FALSE when the value is missing.
using BarValueReader = std::function<bool(const char* name, int& value)>;

void WriteBarPlacement(const BarPlacement& placement, const BarValueWriter& write);
// FALSE when the record is incomplete; the placement is then unchanged.
BOOL ReadBarPlacement(BarPlacement& placement, const BarValueReader& read);
