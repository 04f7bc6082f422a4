// A line-style library loaded as the program loads it at start, a pen made
// of each of its first styles at a few widths and scales, each pen drawing
// lines, shapes and a polyline, and the library saved and loaded again.

#include "tests/fuzz/FuzzEntries.h"

#include "tests/fuzz/FuzzSession.h"
#include "tests/fuzz/MemoryDC.h"

#include "kavel/kavel.h"
#include "kavel/pentable.h"

#include <algorithm>

namespace {

// Every style goes through the same drawing, so a few styles in a few pens
// reach all of it. A style stamps its pattern once a period (at least a
// pixel) along every line, so large circles at a tiny period, drawn many
// times over or at a large scale, take seconds: the pens keep to scale 1 and
// below, as the map's own drawing does at its usual scales.
constexpr int DrawnStyles = 2;
struct PenSize {
    int width;
    float scale;
};
constexpr PenSize PenSizes[] = {{1, 0.25f}, {4, 1.0f}, {1, 1.0f}};

void DrawWithPen(MemoryDC& dc, HPEN pen)
{
    if (!pen)
        return;
    const HGDIOBJ old = QLSelectObject(dc.m_hDC, pen);
    QLMoveTo(dc.m_hDC, 5, 5);
    QLLineTo(dc.m_hDC, 90, 70);
    QLLineTo(dc.m_hDC, 10, 95);
    const POINT points[] = {{0, 0}, {50, 3}, {50, 3}, {99, 99}, {-20, 40}};
    QLPolyline(dc.m_hDC, points, 5);
    QLRectangle(dc.m_hDC, 10, 10, 60, 40);
    QLCircle(dc.m_hDC, 50, 50, 30);
    QLEllipse(dc.m_hDC, 20, 30, 80, 60);
    QLSelectObject(dc.m_hDC, old);
    QLDeleteObject(pen);
}

void FreeLibrary()
{
    while (kavel::PenCount() > 0)
        QLDeleteObject(kavel::PenTableEntry(0).hPen);
    QLFreeStyleLib();
}

} // namespace

void FuzzStyleLibrary(const std::uint8_t* data, std::size_t size)
{
    const std::string path = WriteFuzzFile("input.lnz", data, size);
    if (QLLoadStyleLib(path.c_str()) == 0) {
        MemoryDC dc(100, 100);
        const int styles = std::min(QLGetNumUseStyles(), DrawnStyles);
        for (int i = 0; i < styles; ++i)
            for (const PenSize& size : PenSizes)
                DrawWithPen(dc, QLCreatePen(-(i + 1), size.width, RGB(200, 0, 0), size.scale));
        const std::string saved = FuzzFilePath("saved.lnz");
        if (QLSaveStyleLib(saved.c_str()) == 0)
            QLLoadStyleLib(saved.c_str());
    }
    FreeLibrary();
}
