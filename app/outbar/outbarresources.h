#pragma once

// The outlook bar's own resources: the cursors over captions (136), while a
// dragged item can drop (134) and while it cannot (135), and the favourite
// icon strips of the search bar's image lists (bitmap 131 with 32-pixel
// images, bitmap 132 with 16-pixel images; magenta is transparent).

#include "platform/base/wintypes.h"

inline constexpr UINT IDB_OUTBAR_LARGEICONS = 131;
inline constexpr UINT IDB_OUTBAR_SMALLICONS = 132;

// Registers them; safe to call more than once.
void RegisterOutBarResources();
