#pragma once

// Whether a control shows its whole text: the pixels by which the text (with
// a check box's or radio button's box) is wider than the control, as the
// screen lays it out; 0 or less when it fits.

#include "platform/ui/winapi/uitypes.h"

int TextOverflow(HWND control);
