#pragma once

// The outline that shows where a dragged control bar would go while the
// mouse moves it: one at a time, a rubber band above every window.

#include "platform/ui/winapi/uitypes.h"

// Shows the band over the screen rectangle, or moves it there.
void ShowTrackingBand(const RECT& screenRect);
// Takes the band away; nothing when none is shown.
void HideTrackingBand();
