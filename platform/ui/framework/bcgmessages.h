#pragma once

// The registered messages through which the toolbar library asks the main
// frame for things: BCGM_TOOLBARMENU (a right click on a toolbar or a dock
// bar: wParam the bar's window, lParam the screen point in its low and high
// words; the frame shows its toolbar context menu), BCGM_CUSTOMIZEHELP (the
// customization dialog's Help: wParam the page number, lParam the dialog
// object) and BCGM_RESETTOOLBAR (a toolbar was reloaded from its resource:
// wParam the resource id). Each holds the number that
// RegisterWindowMessage gives its name.

#include "platform/base/wintypes.h"

extern const UINT BCGM_TOOLBARMENU;
extern const UINT BCGM_CUSTOMIZEHELP;
extern const UINT BCGM_RESETTOOLBAR;
