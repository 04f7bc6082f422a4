#pragma once

// Reading device-independent bitmaps: bitmap files ("BM" + file header +
// info header + colour table + bits) and packed DIBs (the same without the
// 14-byte file header), as bitmap files and the system's pattern and symbol
// bitmaps hold them.
//
// Everything is checked against the bytes that are really there: the header
// size and kind, width, height, planes, bit count, compression, the colour
// table's length, the bits' offset and the bits' length (or, for RLE, every
// run). A DIB that does not hold together is refused with a message saying
// what is wrong, and nothing is ever read out of bounds.
//
// Layout of a bitmap file (all little-endian):
//   OFFSET SIZE DESCRIPTION
//   0      2    "BM"
//   2      4    file size
//   6      4    reserved
//   10     4    offset of the bits from the start of the file
//   14     4    info header size: 12 (core), 40, 52, 56, 64, 108 or 124
//   18     4    width (a core header has 2-byte width, height, planes
//   22     4    height  and bit count)
//   26     2    planes (1)
//   28     2    bit count: 1, 4, 8, 16, 24 or 32
//   30     4    compression: BI_RGB, BI_RLE8 (8 bits), BI_RLE4 (4 bits),
//               BI_BITFIELDS (16 and 32 bits)
//   34     4    size of the bits (may be 0 for BI_RGB)
//   46     4    colours used (0: all 2^bits for up to 8 bits)
//   14+hdr      BI_BITFIELDS masks (3 x 4 bytes) after a 40-byte header,
//               then the colour table: 4-byte RGBQUADs (3-byte triples
//               after a core header)
// Rows are padded to 4 bytes and run bottom-up unless the height is negative.

#include "platform/base/wintypes.h"

#include <cstddef>
#include <cstdint>
#include <string>

struct DibInfo {
    int width = 0;
    int height = 0;            // always positive
    bool topDown = false;
    int bitCount = 0;
    DWORD compression = 0;
    int colourCount = 0;       // entries in `colours`
    std::uint32_t colours[256] = {};   // 0x00RRGGBB
    std::uint32_t masks[3] = {};       // red, green, blue for BI_BITFIELDS
    const BYTE* bits = nullptr;
    std::size_t bitsSize = 0;  // bytes available at `bits`
};

// The header and colour table at `header` (`headerSize` bytes available)
// with the bits at `bits` (`bitsSize` bytes available). Returns false and
// sets `error` when the DIB does not hold together.
bool ParseDib(const void* header, std::size_t headerSize, const void* bits, std::size_t bitsSize, DibInfo* out,
              std::string* error);
// A packed DIB: header, colour table and bits in one block of `size` bytes.
bool ParsePackedDib(const void* data, std::size_t size, DibInfo* out, std::string* error);
// A whole bitmap file of `size` bytes.
bool ParseBmpFile(const void* data, std::size_t size, DibInfo* out, std::string* error);

// Bytes of one uncompressed row.
std::size_t DibStride(int width, int bitCount);

// Writes the DIB's pixels as 0xFFRRGGBB values into rows of `stride` pixels,
// top row first. Pixel indexes beyond the colour table come out black; RLE
// pixels that the runs leave out stay as `out` had them.
void DibToPixels(const DibInfo& dib, std::uint32_t* out, std::size_t stride);
