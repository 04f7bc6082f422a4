#pragma once

// Bitmap files built byte by byte for the drawing tests: a header, a colour
// table and bottom-up rows padded to 4 bytes, as the symbol and pattern
// bitmaps of a map hold them.

#include "platform/base/wintypes.h"

#include <cstring>
#include <string>
#include <vector>

namespace bmpbytes {

inline void Put16(std::string& s, std::size_t at, WORD v) { std::memcpy(&s[at], &v, 2); }
inline void Put32(std::string& s, std::size_t at, DWORD v) { std::memcpy(&s[at], &v, 4); }

// A bitmap file of width x height pixels at 1, 8 or 24 bits per pixel. For
// 1 and 8 bits `pixels` holds colour indexes and `colours` the table
// (COLORREF values); for 24 bits `pixels` holds COLORREF values. Rows of
// `pixels` run top to bottom.
inline std::string Bitmap(int width, int height, int bitCount, const std::vector<COLORREF>& colours,
                          const std::vector<DWORD>& pixels)
{
    const std::size_t stride = ((std::size_t(width) * bitCount + 31) / 32) * 4;
    const std::size_t table = bitCount <= 8 ? colours.size() * 4 : 0;
    const std::size_t offBits = 14 + 40 + table;
    std::string s(offBits + stride * height, '\0');
    s[0] = 'B';
    s[1] = 'M';
    Put32(s, 2, static_cast<DWORD>(s.size()));
    Put32(s, 10, static_cast<DWORD>(offBits));
    Put32(s, 14, 40);
    Put32(s, 18, static_cast<DWORD>(width));
    Put32(s, 22, static_cast<DWORD>(height));
    Put16(s, 26, 1);
    Put16(s, 28, static_cast<WORD>(bitCount));
    Put32(s, 46, bitCount <= 8 ? static_cast<DWORD>(colours.size()) : 0);
    for (std::size_t i = 0; i < colours.size() && bitCount <= 8; ++i) {
        s[54 + i * 4 + 0] = static_cast<char>(GetBValue(colours[i]));
        s[54 + i * 4 + 1] = static_cast<char>(GetGValue(colours[i]));
        s[54 + i * 4 + 2] = static_cast<char>(GetRValue(colours[i]));
    }
    for (int y = 0; y < height; ++y) {
        const std::size_t row = offBits + stride * std::size_t(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const DWORD p = pixels[std::size_t(y) * width + x];
            if (bitCount == 1) {
                if (p)
                    s[row + x / 8] = static_cast<char>(s[row + x / 8] | (0x80 >> (x % 8)));
            } else if (bitCount == 8) {
                s[row + x] = static_cast<char>(p);
            } else {
                s[row + x * 3 + 0] = static_cast<char>(GetBValue(p));
                s[row + x * 3 + 1] = static_cast<char>(GetGValue(p));
                s[row + x * 3 + 2] = static_cast<char>(GetRValue(p));
            }
        }
    }
    return s;
}

// A width x height bitmap of one colour at 24 bits.
inline std::string Solid(int width, int height, COLORREF colour)
{
    return Bitmap(width, height, 24, {}, std::vector<DWORD>(std::size_t(width) * height, colour));
}

// An 8 x 8 two-colour pattern: index 1 on the pixels where (x + y) is even
// ("checker"), index 0 elsewhere; the table colours are placeholders that
// drawing replaces.
inline std::string Checker()
{
    std::vector<DWORD> pixels(64);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pixels[y * 8 + x] = (x + y) % 2 == 0 ? 1 : 0;
    return Bitmap(8, 8, 1, {RGB(1, 2, 3), RGB(4, 5, 6)}, pixels);
}

} // namespace bmpbytes
