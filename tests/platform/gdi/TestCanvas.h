#pragma once

// A memory DC with a bitmap selected, for pixel tests: the bitmap starts in
// one colour, and the test reads pixels straight from the bitmap (whatever
// the DC's clipping and mapping).

#include "platform/gdi/winapi/wingdi.h"

#include <set>
#include <string>
#include <utility>

class TestCanvas {
public:
    explicit TestCanvas(int width, int height, COLORREF background = RGB(255, 255, 255));
    ~TestCanvas();
    TestCanvas(const TestCanvas&) = delete;
    TestCanvas& operator=(const TestCanvas&) = delete;

    HDC dc() const { return m_dc; }
    HBITMAP bitmap() const { return m_bitmap; }
    int width() const { return m_width; }
    int height() const { return m_height; }

    COLORREF At(int x, int y) const;
    void Fill(COLORREF c);
    // Pixels that differ from the background colour, or that have colour `c`.
    std::set<std::pair<int, int>> Ink() const;
    std::set<std::pair<int, int>> PixelsOf(COLORREF c) const;
    int Count(COLORREF c) const { return static_cast<int>(PixelsOf(c).size()); }
    // Bounding box of the ink: left, top, right, bottom (inclusive); false when there is none.
    bool InkBox(int* l, int* t, int* r, int* b) const;
    // Rows of '.' (background) and '#' (anything else), for failure messages.
    std::string Art() const;

private:
    HDC m_dc;
    HBITMAP m_bitmap;
    HGDIOBJ m_old;
    int m_width, m_height;
    COLORREF m_background;
};

using Pixels = std::set<std::pair<int, int>>;
