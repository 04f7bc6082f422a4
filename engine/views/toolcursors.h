#pragma once

// The cursors of the map tools: the images of the program's cursor resources
// 140 to 148 and the handles the map views show for each tool. The images
// are registered with the program's resources the first time a tool cursor
// is loaded (or when the application registers them at start-up), so the
// application's cursor table and the views get the same handles.

#include "platform/ui/winapi/uitypes.h"

// Cursor resources of the tools.
inline constexpr UINT CURSOR_ZOOM_IN = 140;   // magnifier with a plus, hot spot (5, 4)
inline constexpr UINT CURSOR_ZOOM_OUT = 141;  // magnifier with a minus
inline constexpr UINT CURSOR_MOVE = 142;      // four-headed arrow
inline constexpr UINT CURSOR_MOVE_COPY = 143; // four-headed arrow with a small plus
inline constexpr UINT CURSOR_PAN = 144;       // open hand, hot spot (8, 8)
inline constexpr UINT CURSOR_BOX_SELECT = 145;  // thick cross
inline constexpr UINT CURSOR_TEXT = 146;        // I-beam
inline constexpr UINT CURSOR_NO_TOOL = 147;     // second box-select mode
inline constexpr UINT CURSOR_ADD_POINT = 148;   // thin cross, hot spot (5, 5)

// Adds the images of cursors 140 to 148 to the program's resources.
void RegisterToolCursors();
// The handle of a tool cursor (registering the images first when needed);
// NULL for a number that is not one of them.
HCURSOR LoadToolCursor(UINT id);
// The platform's standard arrow.
HCURSOR LoadArrowCursor();
