#pragma once

// Owner drawing: the records a window gets with WM_MEASUREITEM and
// WM_DRAWITEM when an item it owns (a menu item made with MF_OWNERDRAW, or
// an owner-drawn control) is to be measured or drawn; they stand with the
// controls' constants (dialogtypes.h). For a menu item the framework's CMenu
// of the item's menu (when the program made one with its own DrawItem and
// MeasureItem) is asked directly; otherwise the owner of the menu gets the
// message, with the item's menu handle as hwndItem.

#include "platform/ui/winapi/dialogtypes.h"
