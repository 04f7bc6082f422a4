#pragma once

// The platform's small glyphs of menus that owner-drawn menus draw with
// DrawFrameControl: the check mark, the radio bullet and the submenu arrow
// (DFC_MENU), drawn in the DC's text colour into the rectangle.
//
// Kept: DFC_MENU with DFCS_MENUCHECK, DFCS_MENUBULLET, DFCS_MENUARROW.
// Left out: the button, caption and scroll-bar glyphs.

#include "platform/ui/uitypes.h"

inline constexpr UINT DFC_CAPTION = 1;
inline constexpr UINT DFC_MENU = 2;
inline constexpr UINT DFC_SCROLL = 3;
inline constexpr UINT DFC_BUTTON = 4;

inline constexpr UINT DFCS_MENUARROW = 0x0000;
inline constexpr UINT DFCS_MENUCHECK = 0x0001;
inline constexpr UINT DFCS_MENUBULLET = 0x0002;

// FALSE for the kinds that are left out.
BOOL DrawFrameControl(HDC hdc, LPRECT lprc, UINT uType, UINT uState);
