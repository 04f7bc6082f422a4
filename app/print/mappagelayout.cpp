/*
 * Rounds a print run's grid up to whole pages and centres the image in it.
 */
#include "app/print/mappagelayout.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace {

// The length of `pages` pages of `page` units, at least `extent` long.
int GridLength(int extent, int page, int pages)
{
    // Rounds up: an extent of 2101 on pages of 2100 gives 4200 / 2100 = 2 pages.
    const std::int64_t needed = (std::int64_t(extent) + page - 1) / page;
    // Multiplied in 64 bits and capped at INT_MAX.
    return static_cast<int>(std::min<std::int64_t>(std::max<std::int64_t>(pages, needed) * page, INT_MAX));
}

} // namespace

MapPageLayout LayOutMapPages(int width, int height, CSize page, int across, int down)
{
    MapPageLayout layout{CSize(width, height), CRect(0, 0, width, height)};
    if (page.cx <= 0 || page.cy <= 0)
        return layout;
    layout.grid = CSize(GridLength(width, page.cx, across), GridLength(height, page.cy, down));
    layout.image.OffsetRect((layout.grid.cx - width) / 2, (layout.grid.cy - height) / 2);
    return layout;
}
