#pragma once

// The 64 fixed colours of the colour box's drop-down palette, 8 x 8 cells
// in order row by row.

#include "platform/gdi/winapi/wingdi.h"

#include <array>

inline constexpr int kPaletteColumns = 8;
inline constexpr int kPaletteRows = 8;
inline constexpr int kPaletteCells = kPaletteColumns * kPaletteRows;

const std::array<COLORREF, kPaletteCells>& PaletteColors();

// The first cell that holds `color` (only its RGB bytes count), or -1 when
// the palette does not have it.
int FindPaletteCell(COLORREF color);
