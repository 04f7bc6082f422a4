/*
 * Builds 1-bit and other DIBs in memory as byte strings, every number written low byte first so
 * the result doesn't depend on the host's struct layout. A test sets the fields, fills the pixel
 * rows (MonoRow makes them for 1-bit images), then asks for a packed DIB or a whole bitmap file.
 * Both forms share one info header with its colour table, and the fields are written without being
 * checked against each other, so mismatched headers can be built as well.
 */
#pragma once

// Bitmap files and packed DIBs written byte by byte, for the tests of bitmap
// reading and pattern brushes.

#include <cstdint>
#include <string>
#include <vector>

struct DibBuilder {
    int width = 8;
    int height = 8;          // negative: top-down
    int bitCount = 1;
    std::uint32_t compression = 0;
    std::vector<std::uint32_t> colours;   // 0x00RRGGBB
    std::string bits;                     // rows as stored
    std::uint32_t clrUsed = 0;

    // Row of a 1-bit bitmap from a string of '0' and '1', padded to 4 bytes.
    static std::string MonoRow(const std::string& pixels)
    {
        // Rounds up to whole 32-bit words: 8 pixels take 4 bytes, 33 take 8, and an empty string
        // gives an empty row.
        std::string row(((pixels.size() + 31) / 32) * 4, '\0');
        // The leftmost pixel is the highest bit: pixel 9 sets 0x40 in byte 1.
        for (std::size_t i = 0; i < pixels.size(); ++i)
            if (pixels[i] == '1')
                row[i / 8] = static_cast<char>(row[i / 8] | (0x80 >> (i % 8)));
        return row;
    }

    std::string InfoHeader() const
    {
        std::string h;
        auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                h += static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        auto u16 = [&](std::uint16_t v) {
            h += static_cast<char>(v & 0xFF);
            h += static_cast<char>(v >> 8);
        };
        // The fields from here to the last u32 add up to these 40 bytes; the colour table isn't
        // counted.
        u32(40);
        u32(static_cast<std::uint32_t>(width));
        // A negative height wraps to its two's complement form, so -8 is stored as F8 FF FF FF.
        u32(static_cast<std::uint32_t>(height));
        u16(1);
        u16(static_cast<std::uint16_t>(bitCount));
        u32(compression);
        u32(static_cast<std::uint32_t>(bits.size()));
        u32(2835);
        u32(2835);
        u32(clrUsed);
        u32(0);
        // Each entry is stored blue, green, red, zero. The table's length comes from `colours`
        // alone, whatever clrUsed says.
        for (std::uint32_t c : colours) {
            h += static_cast<char>(c & 0xFF);
            h += static_cast<char>((c >> 8) & 0xFF);
            h += static_cast<char>((c >> 16) & 0xFF);
            h += '\0';
        }
        return h;
    }

    std::string Packed() const { return InfoHeader() + bits; }

    std::string File() const
    {
        const std::string info = InfoHeader();
        std::string f = "BM";
        auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i)
                f += static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        u32(static_cast<std::uint32_t>(14 + info.size() + bits.size()));
        u32(0);
        // Offset of the pixels: the 14 bytes of file header, then info header and colours. With
        // two colours that is 14 + 48 = 62.
        u32(static_cast<std::uint32_t>(14 + info.size()));
        return f + info + bits;
    }
};
