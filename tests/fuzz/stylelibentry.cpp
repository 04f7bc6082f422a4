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
// pixel) along every line: large circles at a tiny period cost a stroked
// circle per pixel drawn, far more in a wide pen, so the lines and shapes
// here are short and the wide pen small.
constexpr int DrawnStyles = 2;
struct PenSize {
    int width;
    float scale;
};
constexpr PenSize PenSizes[] = {{1, 1.0f}, {4, 0.25f}};

void DrawWithPen(MemoryDC& dc, HPEN pen)
{
    if (!pen)
        return;
    const HGDIOBJ old = QLSelectObject(dc.m_hDC, pen);
    QLMoveTo(dc.m_hDC, 5, 5);
    QLLineTo(dc.m_hDC, 15, 12);
    QLLineTo(dc.m_hDC, 8, 20);
    const POINT points[] = {{0, 0}, {12, 1}, {12, 1}, {20, 14}, {-6, 10}};
    QLPolyline(dc.m_hDC, points, 5);
    QLRectangle(dc.m_hDC, 30, 30, 38, 36);
    QLCircle(dc.m_hDC, 50, 50, 4);
    QLEllipse(dc.m_hDC, 60, 60, 70, 65);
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
