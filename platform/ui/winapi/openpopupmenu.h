#pragma once

// Popup menus that stay open without waiting for the choice (the toolbar
// library's popups): shown at a screen point, the command chosen is posted
// to the owner as WM_COMMAND. The owner gets WM_INITMENUPOPUP as each popup
// opens and WM_MENUSELECT as the pointer passes an item, as for
// TrackPopupMenu. PopupMenuHook finds the open popup for the tests.

#include "platform/ui/winapi/uitypes.h"

#include <functional>

// Shows hMenu with its top-left corner at the screen point; the menu must
// live while it is open. `onClosed` runs as the popup closes, with or without
// a choice (a chosen command is posted after it). FALSE when nothing opened.
BOOL OpenPopupMenu(HMENU hMenu, int x, int y, HWND hWndOwner, std::function<void()> onClosed);

// Closes the open popup of hMenu without a choice; FALSE when none is open.
BOOL CloseOpenPopupMenu(HMENU hMenu);
