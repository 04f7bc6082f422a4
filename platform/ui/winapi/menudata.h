#pragma once

// What the menu functions keep behind an HMENU: the items in order, each a
// command, a separator or a popup, with its state and text. Handles are the
// addresses of these records and are checked against the live ones, so a
// destroyed menu is refused rather than read.
//
// Internal to platform/ui (menuapi.cpp, qtmenus.cpp, PopupMenuHook.cpp).

#include "platform/base/CString.h"
#include "platform/ui/winapi/menuapi.h"

#include <vector>

struct MenuItemData {
    UINT type = MF_STRING;  // MF_STRING, MF_SEPARATOR, MF_OWNERDRAW, MF_BITMAP, with MFT_RADIOCHECK, MF_HELP
    UINT state = 0;         // MF_GRAYED, MF_DISABLED, MF_CHECKED, MF_DEFAULT
    UINT id = 0;
    HMENU popup = nullptr;
    CString text;
    ULONG_PTR data = 0;
};

struct HMENU__ {
    bool isPopup = false;
    std::vector<MenuItemData> items;
};

namespace menudata {

// The record of a live menu; nullptr for anything else.
HMENU__* Lookup(HMENU hMenu);
// The item at a position or with a command (searched into popups); the
// menu that holds it and its index there. FALSE when there is none.
bool FindItem(HMENU hMenu, UINT item, UINT byFlags, HMENU* owner, int* index);
// Makes the item at a position show its check as a radio bullet or as a
// check mark.
void SetRadioMark(HMENU hMenu, UINT position, bool radio);
// A new menu with copies of the items of hMenu (and of its popups); NULL
// for a handle that is not a live menu.
HMENU Duplicate(HMENU hMenu);
// Windows whose menu bar shows this menu are told it changed or went away.
void MenuChanged(HMENU hMenu);

} // namespace menudata
