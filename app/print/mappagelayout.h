#pragma once

// How a print run lays the image of the printed area over its pages: a grid
// of whole pages side by side, with the image in its middle. Each page then
// shows a whole page of the grid, so no page holds a mere sliver of the map
// cut at its edge, and every page has its own corner for the notice. All
// sizes are page units (0.1 mm).

#include "platform/base/CRect.h"
#include "platform/base/CSize.h"

struct MapPageLayout {
    CSize grid;   // the printable areas of the pages, across x down
    CRect image;  // where the image lies in the grid
};

// The image (width x height) on `across` x `down` pages of the printable
// size `page`, more where the image needs more. Without a printable size
// the grid is the image itself.
MapPageLayout LayOutMapPages(int width, int height, CSize page, int across, int down);
