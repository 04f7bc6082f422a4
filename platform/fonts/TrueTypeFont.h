#pragma once

// A small TrueType font put together in memory and written out as an sfnt
// file: simple glyphs of quadratic outlines, one advance width each, one
// Unicode character map (platform 3, encoding 1, format 4) and the naming a
// font database needs to list the font under its family. Every table carries
// its checksum and the head table the whole file's adjustment, so the file is
// accepted by rasterizers that check them.
//
// It keeps what a symbol font drawn at one size needs: no hinting
// instructions, no kerning, no composite glyphs, no glyph names (post 3.0),
// no vertical metrics.

#include <cstdint>
#include <string>
#include <vector>

struct OutlinePoint {
    int x;
    int y;
    bool onCurve;
};

// A closed outline. Outer contours run clockwise (ink on the right, y up),
// holes anticlockwise.
using Contour = std::vector<OutlinePoint>;

struct Glyph {
    std::vector<Contour> contours;   // none for a glyph that draws nothing
    int advance = 0;
};

class TrueTypeFont {
public:
    // Font units per em; the ascender above and the descender (negative)
    // below the baseline bound the cell every glyph is drawn in.
    TrueTypeFont(std::string family, int unitsPerEm, int ascender, int descender);

    // Glyph 0 is the one drawn for characters that map to nothing; it is the
    // first glyph added. Returns the new glyph's index.
    int AddGlyph(Glyph glyph);
    // Characters of the Basic Multilingual Plane only; a later mapping of the
    // same character replaces the earlier one.
    void MapCharacter(char16_t code, int glyph);

    // The whole font file.
    std::vector<std::uint8_t> Build() const;

private:
    struct Bounds {
        int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
        bool empty = true;
    };
    static Bounds BoundsOf(const Glyph& glyph);

    std::vector<std::uint8_t> Head() const;
    std::vector<std::uint8_t> Hhea() const;
    std::vector<std::uint8_t> Maxp() const;
    std::vector<std::uint8_t> Os2() const;
    std::vector<std::uint8_t> Hmtx() const;
    std::vector<std::uint8_t> Cmap() const;
    void GlyfAndLoca(std::vector<std::uint8_t>* glyf, std::vector<std::uint8_t>* loca) const;
    std::vector<std::uint8_t> Name() const;
    std::vector<std::uint8_t> Post() const;

    std::string m_family;
    int m_unitsPerEm;
    int m_ascender;
    int m_descender;
    std::vector<Glyph> m_glyphs;
    std::vector<std::pair<char16_t, int>> m_map;   // sorted by character
};
