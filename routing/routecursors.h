#pragma once

// The cursors of the route view: the images of the program's cursor
// resources 173 (removing a route position, shown while Shift is held over
// one) and 177 (the object information tool). The images are registered
// with the program's resources the first time one is loaded (or when the
// application registers them at start-up), so the application's cursor table
// and the route view get the same handles.

#include "platform/ui/winapi/uitypes.h"

inline constexpr UINT CURSOR_ROUTE_REMOVE = 173; // arrow with a cross, hot spot (0, 0)
inline constexpr UINT CURSOR_ROUTE_INFO = 177;   // arrow with an "i", hot spot (0, 0)

// Adds the images of cursors 173 and 177 to the program's resources.
void RegisterRouteCursors();
// The handle of a route cursor (registering the images first when needed);
// NULL for a number that is not one of them.
HCURSOR LoadRouteCursor(UINT id);
