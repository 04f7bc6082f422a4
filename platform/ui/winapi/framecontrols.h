#pragma once

// The platform's small pieces of controls and menus drawn with
// DrawFrameControl into a rectangle of any DC, for owner-drawn menus and
// for windows that paint a control's look themselves (a colour box with its
// own drop button):
// - DFC_MENU: the check mark, the radio bullet and the submenu arrow, drawn
//   in the DC's text colour;
// - DFC_SCROLL: the scroll-bar arrow buttons, raised in the classic 3-D
//   colours, sunken with the arrow moved one pixel when pressed
//   (DFCS_PUSHED), with a grey arrow when inactive (DFCS_INACTIVE).
//
// Kept: DFC_MENU with DFCS_MENUCHECK, DFCS_MENUBULLET, DFCS_MENUARROW;
// DFC_SCROLL with DFCS_SCROLLUP, DFCS_SCROLLDOWN, DFCS_SCROLLLEFT,
// DFCS_SCROLLRIGHT.
// Left out: the button and caption glyphs, DFCS_FLAT, DFCS_MONO.

#include "platform/ui/winapi/uitypes.h"

inline constexpr UINT DFC_CAPTION = 1;
inline constexpr UINT DFC_MENU = 2;
inline constexpr UINT DFC_SCROLL = 3;
inline constexpr UINT DFC_BUTTON = 4;

inline constexpr UINT DFCS_MENUARROW = 0x0000;
inline constexpr UINT DFCS_MENUCHECK = 0x0001;
inline constexpr UINT DFCS_MENUBULLET = 0x0002;

inline constexpr UINT DFCS_SCROLLUP = 0x0000;
inline constexpr UINT DFCS_SCROLLDOWN = 0x0001;
inline constexpr UINT DFCS_SCROLLLEFT = 0x0002;
inline constexpr UINT DFCS_SCROLLRIGHT = 0x0003;
inline constexpr UINT DFCS_INACTIVE = 0x0100;
inline constexpr UINT DFCS_PUSHED = 0x0200;

// FALSE for the kinds that are left out.
BOOL DrawFrameControl(HDC hdc, LPRECT lprc, UINT uType, UINT uState);
