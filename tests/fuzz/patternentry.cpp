// A bitmap file used as a region's fill pattern in each pattern kind, and as
// a point symbol, as drawing a layer uses it: the brush made and a region
// filled with it, the bitmap drawn stretched onto squares of several sizes.

#include "tests/fuzz/FuzzEntries.h"

#include "tests/fuzz/FuzzSession.h"
#include "tests/fuzz/MemoryDC.h"

#include "engine/bitmapfiles.h"
#include "engine/folders.h"
#include "engine/records/records.h"
#include "engine/views/renderers.h"

#include <cstring>

namespace {

void UseFuzzFolders()
{
    static const bool set = [] {
        const std::string folder = FuzzFilePath("");
        std::strncpy(g_szPatternDir, folder.c_str(), FOLDER_BUFFER_SIZE - 1);
        std::strncpy(g_szSymbolDir, folder.c_str(), FOLDER_BUFFER_SIZE - 1);
        return true;
    }();
    (void)set;
}

} // namespace

void FuzzPatternBitmap(const std::uint8_t* data, std::size_t size)
{
    UseFuzzFolders();
    const std::string path = WriteFuzzFile("input.bmp", data, size);
    MemoryDC dc(64, 64);
    for (SHORT kind : {FILL_PATTERN, FILL_PATTERN_MONO, FILL_PATTERN_BLACK}) {
        REGION_STYLE style{};
        style.nFillKind = kind;
        style.crFill = RGB(10, 200, 30);
        style.crBackground = RGB(250, 250, 0);
        std::strcpy(style.szPattern, "input.bmp");
        HBRUSH brush = CreateFillBrush(&style);
        if (!brush)
            continue;
        RECT box{3, 3, 60, 50};
        ::FillRect(dc.m_hDC, &box, brush);
        ::DeleteObject(brush);
    }
    for (int squareSize : {1, 16, 61})
        for (int mode : {DIB_MODE_CENTRE, DIB_MODE_TOPLEFT})
            DrawDibFile(&dc, 32, 32, squareSize, path.c_str(), mode);
    if (HBITMAP bitmap = LoadDibBitmap(path.c_str(), &dc))
        ::DeleteObject(bitmap);
}
