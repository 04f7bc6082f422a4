#pragma once

// What the files of CEditLayerView share: the tests of its tool mode word
// and a zeroed working object.

#include "engine/views/CEditLayerView.h"
#include "engine/records/records.h"

#include <cstring>

inline DWORD NavigationOf(DWORD mode) { return mode & TOOL_NAVIGATION_MASK; }
inline DWORD SelectOf(DWORD mode) { return mode & TOOL_SELECT_MASK; }
inline DWORD AddOf(DWORD mode) { return mode & TOOL_ADD_MASK; }
inline DWORD EditOf(DWORD mode) { return mode & TOOL_EDIT_MASK; }

inline bool IsNavigating(DWORD mode)
{
    const DWORD n = NavigationOf(mode);
    return n >= TOOL_ZOOM_RECT && n <= TOOL_PAN;
}
inline bool IsAddTool(DWORD mode)
{
    const DWORD a = AddOf(mode);
    return a >= TOOL_ADD_POINT && a <= TOOL_ADD_TEXT;
}
// Vertex edit, move or rotate.
inline bool IsEditTool(DWORD mode)
{
    const DWORD e = EditOf(mode);
    return e >= TOOL_VERTEX_EDIT && e <= TOOL_ROTATE;
}
inline bool IsVertexEdit(DWORD mode)
{
    const DWORD e = EditOf(mode);
    return e >= TOOL_VERTEX_EDIT && e <= TOOL_VERTEX_EDIT_LAST;
}
inline bool IsMoveOrRotate(DWORD mode)
{
    const DWORD e = EditOf(mode);
    return e == TOOL_MOVE || e == TOOL_ROTATE;
}
// A value of a mode range that steps by 0x100.
inline bool InSteps(DWORD mode, DWORD first, DWORD last)
{
    return mode >= first && mode <= last && (mode & 0xff) == 0;
}

inline GRAPHIC_OBJECT ZeroObject()
{
    GRAPHIC_OBJECT object;
    std::memset(&object, 0, sizeof object);
    return object;
}
