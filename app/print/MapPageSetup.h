#pragma once

// The page setup a user chose for a map, kept with the map between
// sessions: the printer, its paper and orientation, the margins and the map
// print options, in section "Page Setup" of the map's configuration file
// (".cfg"), which the search bar reads when the map opens and writes when
// its window closes.
//
// The file is outside input. A section with a value that does not hold
// (not a number, out of its range, margins that leave no paper between
// them) is not taken at all: the map window keeps its own page setup, as it
// does without a section.
//
//   key           value
//   Printer       the printer's name ("" for the default printer)
//   Paper Width   portrait width of the paper, 0.1 mm
//   Paper Length  portrait length of the paper, 0.1 mm
//   Landscape     1 landscape, 0 portrait
//   Left Margin, Top Margin, Right Margin, Bottom Margin
//                 thousandths of an inch
//   Pages Across, Pages Down
//                 1 to 100
//   Contents      0 the whole map, 1 the screen area

#include "platform/base/wintypes.h"

#include <string>

struct MapPageSetup {
    bool kept = false;  // the map has a page setup of its own
    std::string printer;
    int paperWidth = 0;
    int paperLength = 0;
    bool landscape = false;
    RECT margins{0, 0, 0, 0};
    int pagesAcross = 1;
    int pagesDown = 1;
    int areaMode = 1;
};

// The section of the file; `kept` FALSE when the file has none that holds.
MapPageSetup ReadMapPageSetup(const char* file);
// Writes the section when the setup is kept; FALSE when the file could not
// be written.
BOOL WriteMapPageSetup(const char* file, const MapPageSetup& setup);
