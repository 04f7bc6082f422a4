#pragma once

// The map print options of a map window: what part of the map a print or
// preview run takes, and over how many pages it is spread. The page setup's
// "Option" button edits them (CMapPrintOptionDlg); the map view reads them
// for every run and writes the area it took back into them.

#include "platform/base/wintypes.h"

#include <cstddef>

// Area modes.
inline constexpr int MAP_PRINT_WHOLE_MAP = 0;
inline constexpr int MAP_PRINT_SCREEN_AREA = 1;
// Scale modes.
inline constexpr int MAP_PRINT_FIT_TO_PAGES = 1;
inline constexpr int MAP_PRINT_FIXED_SCALE = 2;
// Pages across and down stay within these bounds.
inline constexpr int MAP_PRINT_MIN_PAGES = 1;
inline constexpr int MAP_PRINT_MAX_PAGES = 100;

#pragma pack(push, 1)

// OFFSET SIZE DESCRIPTION
//      0    8 area x: minimum x of the printed area (map units), set by each run
//      8    8 area y: minimum y of the printed area
//     16    8 area width
//     24    8 area height
//     32    4 area mode: 0 the whole map, 1 the view's visible window
//     36    8 scale denominator S of a fixed scale 1:S
//     44    4 pages across (1 to 100)
//     48    4 pages down (1 to 100)
//     52    4 scale mode: 1 fit the area to the pages, 2 fixed scale 1:S
struct MAP_PRINT_OPTIONS {
    double dAreaX;
    double dAreaY;
    double dAreaWidth;
    double dAreaHeight;
    int nAreaMode;
    double dScaleDenominator;
    int nPagesAcross;
    int nPagesDown;
    int nScaleMode;
};

#pragma pack(pop)

static_assert(sizeof(MAP_PRINT_OPTIONS) == 56);
static_assert(offsetof(MAP_PRINT_OPTIONS, nAreaMode) == 32 && offsetof(MAP_PRINT_OPTIONS, dScaleDenominator) == 36);
static_assert(offsetof(MAP_PRINT_OPTIONS, nPagesAcross) == 44 && offsetof(MAP_PRINT_OPTIONS, nScaleMode) == 52);

// The options of a new map window: the screen area on one page, fitted.
constexpr MAP_PRINT_OPTIONS InitialMapPrintOptions()
{
    return MAP_PRINT_OPTIONS{0.0, 0.0, 0.0, 0.0, MAP_PRINT_SCREEN_AREA, 20000.0, 1, 1, MAP_PRINT_FIT_TO_PAGES};
}
