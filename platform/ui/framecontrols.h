#pragma once

// DrawFrameControl: the platform's standard pieces of controls drawn into a
// rectangle of any DC, for windows that paint a control's look themselves
// (a colour box with its own drop button).
//
// Kept: the scroll-bar arrow buttons (DFC_SCROLL with DFCS_SCROLLUP,
// DFCS_SCROLLDOWN, DFCS_SCROLLLEFT, DFCS_SCROLLRIGHT), pressed
// (DFCS_PUSHED, drawn sunken with the arrow moved one pixel) and inactive
// (DFCS_INACTIVE, a grey arrow), in the classic 3-D colours.
// Left out: the caption, menu and button kinds, DFCS_FLAT, DFCS_MONO.

#include "platform/ui/uitypes.h"

inline constexpr UINT DFC_CAPTION = 1;
inline constexpr UINT DFC_MENU = 2;
inline constexpr UINT DFC_SCROLL = 3;
inline constexpr UINT DFC_BUTTON = 4;

inline constexpr UINT DFCS_SCROLLUP = 0x0000;
inline constexpr UINT DFCS_SCROLLDOWN = 0x0001;
inline constexpr UINT DFCS_SCROLLLEFT = 0x0002;
inline constexpr UINT DFCS_SCROLLRIGHT = 0x0003;
inline constexpr UINT DFCS_INACTIVE = 0x0100;
inline constexpr UINT DFCS_PUSHED = 0x0200;

// FALSE for a kind it does not draw.
BOOL DrawFrameControl(HDC hdc, LPRECT lprc, UINT uType, UINT uState);
