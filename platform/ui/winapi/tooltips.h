#pragma once

// The tip that names the thing under the pointer (a toolbar button's
// tooltip): one at a time, in the desktop's tooltip look, above the windows.

#include "platform/ui/winapi/uitypes.h"

// Shows the text with its top-left corner at the screen point, in place of
// the tip shown before.
void ShowToolTip(int x, int y, LPCSTR lpszText);
void HideToolTip();
