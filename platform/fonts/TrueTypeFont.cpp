#include "platform/fonts/TrueTypeFont.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

namespace {

// Every number in an sfnt file is big-endian.
template <typename T>
struct BigEndian {
    std::uint8_t bytes[sizeof(T)];

    BigEndian& operator=(T value)
    {
        auto u = static_cast<std::make_unsigned_t<T>>(value);
        for (std::size_t i = 0; i < sizeof(T); ++i)
            bytes[sizeof(T) - 1 - i] = static_cast<std::uint8_t>(u >> (8 * i));
        return *this;
    }
};

using U16 = BigEndian<std::uint16_t>;
using I16 = BigEndian<std::int16_t>;
using U32 = BigEndian<std::uint32_t>;
using I64 = BigEndian<std::int64_t>;

#pragma pack(push, 1)

// Offset table at the start of the file, followed by one TableRecord per
// table in ascending tag order.
// OFFSET SIZE DESCRIPTION
//      0    4 sfnt version 0x00010000 (TrueType outlines)
//      4    2 number of tables
//      6    2 search range: 16 x the largest power of two <= number of tables
//      8    2 entry selector: log2 of that power of two
//     10    2 range shift: 16 x number of tables - search range
struct OffsetTable {
    U32 sfntVersion;
    U16 numTables;
    U16 searchRange;
    U16 entrySelector;
    U16 rangeShift;
};
static_assert(sizeof(OffsetTable) == 12);

// OFFSET SIZE DESCRIPTION
//      0    4 tag
//      4    4 checksum of the table (its 32-bit words summed, zero padded)
//      8    4 offset from the start of the file (a multiple of 4)
//     12    4 length without padding
struct TableRecord {
    char tag[4];
    U32 checksum;
    U32 offset;
    U32 length;
};
static_assert(sizeof(TableRecord) == 16);
static_assert(offsetof(TableRecord, offset) == 8);

// head: font header.
// OFFSET SIZE DESCRIPTION
//      0    4 version 1.0
//      4    4 font revision (16.16)
//      8    4 checksum adjustment: 0xB1B0AFBA minus the checksum of the whole
//             file written with this field 0
//     12    4 magic number 0x5F0F3CF5
//     16    2 flags
//     18    2 units per em
//     20    8 created, seconds since 1904-01-01
//     28    8 modified
//     36    8 xMin, yMin, xMax, yMax over all glyphs
//     44    2 mac style
//     46    2 smallest readable size in pixels
//     48    2 font direction hint (2: left to right with neutrals)
//     50    2 index-to-location format (1: 32-bit offsets)
//     52    2 glyph data format (0)
struct HeadTable {
    U16 majorVersion;
    U16 minorVersion;
    U32 fontRevision;
    U32 checkSumAdjustment;
    U32 magicNumber;
    U16 flags;
    U16 unitsPerEm;
    I64 created;
    I64 modified;
    I16 xMin, yMin, xMax, yMax;
    U16 macStyle;
    U16 lowestRecPPEM;
    I16 fontDirectionHint;
    I16 indexToLocFormat;
    I16 glyphDataFormat;
};
static_assert(sizeof(HeadTable) == 54);
static_assert(offsetof(HeadTable, checkSumAdjustment) == 8);
static_assert(offsetof(HeadTable, indexToLocFormat) == 50);

// hhea: horizontal header.
// OFFSET SIZE DESCRIPTION
//      0    4 version 1.0
//      4    6 ascender, descender (negative), line gap
//     10    2 largest advance width
//     12    2 smallest left side bearing
//     14    2 smallest right side bearing
//     16    2 largest extent (left side bearing + ink width)
//     18    6 caret slope rise, run, offset (upright caret: 1, 0, 0)
//     24    8 reserved, 0
//     32    2 metric data format (0)
//     34    2 number of advance/bearing pairs in hmtx
struct HheaTable {
    U16 majorVersion;
    U16 minorVersion;
    I16 ascender;
    I16 descender;
    I16 lineGap;
    U16 advanceWidthMax;
    I16 minLeftSideBearing;
    I16 minRightSideBearing;
    I16 xMaxExtent;
    I16 caretSlopeRise;
    I16 caretSlopeRun;
    I16 caretOffset;
    I16 reserved[4];
    I16 metricDataFormat;
    U16 numberOfHMetrics;
};
static_assert(sizeof(HheaTable) == 36);
static_assert(offsetof(HheaTable, numberOfHMetrics) == 34);

// maxp: maximum profile, version 1.0 (TrueType outlines).
// OFFSET SIZE DESCRIPTION
//      0    4 version 0x00010000
//      4    2 number of glyphs
//      6    2 most points in a simple glyph
//      8    2 most contours in a simple glyph
//     10    4 most points and contours in a composite glyph (none here)
//     14    2 zones (2)
//     16   16 twilight points, storage, function and instruction definitions,
//             stack depth, instruction size, components, component depth
//             (no instructions, no composites: 0)
struct MaxpTable {
    U32 version;
    U16 numGlyphs;
    U16 maxPoints;
    U16 maxContours;
    U16 maxCompositePoints;
    U16 maxCompositeContours;
    U16 maxZones;
    U16 maxTwilightPoints;
    U16 maxStorage;
    U16 maxFunctionDefs;
    U16 maxInstructionDefs;
    U16 maxStackElements;
    U16 maxSizeOfInstructions;
    U16 maxComponentElements;
    U16 maxComponentDepth;
};
static_assert(sizeof(MaxpTable) == 32);

// OS/2: metrics and classification, version 4.
// OFFSET SIZE DESCRIPTION
//      0    2 version (4)
//      2    2 average advance width of the glyphs that have one
//      4    2 weight class (400 regular)
//      6    2 width class (5 medium)
//      8    2 embedding type (0: installable)
//     10   16 subscript x size, y size, x offset, y offset; superscript same
//     26    4 strike-out size, position
//     30    2 family class
//     32   10 PANOSE classification
//     42   16 Unicode ranges, 128 bits
//     58    4 vendor id
//     62    2 selection flags
//     64    4 first and last character mapped (BMP)
//     68    6 typographic ascender, descender, line gap
//     74    4 Windows ascent, descent (positive): the clipping cell
//     78    8 code page ranges, 64 bits
//     86    4 x height, cap height
//     90    2 default character (0: glyph 0)
//     92    2 break character
//     94    2 longest context of the layout features (none: 0)
struct Os2Table {
    U16 version;
    I16 xAvgCharWidth;
    U16 usWeightClass;
    U16 usWidthClass;
    U16 fsType;
    I16 ySubscriptXSize, ySubscriptYSize, ySubscriptXOffset, ySubscriptYOffset;
    I16 ySuperscriptXSize, ySuperscriptYSize, ySuperscriptXOffset, ySuperscriptYOffset;
    I16 yStrikeoutSize, yStrikeoutPosition;
    I16 sFamilyClass;
    std::uint8_t panose[10];
    U32 ulUnicodeRange[4];
    char achVendID[4];
    U16 fsSelection;
    U16 usFirstCharIndex, usLastCharIndex;
    I16 sTypoAscender, sTypoDescender, sTypoLineGap;
    U16 usWinAscent, usWinDescent;
    U32 ulCodePageRange[2];
    I16 sxHeight, sCapHeight;
    U16 usDefaultChar, usBreakChar, usMaxContext;
};
static_assert(sizeof(Os2Table) == 96);
static_assert(offsetof(Os2Table, panose) == 32);
static_assert(offsetof(Os2Table, fsSelection) == 62);
static_assert(offsetof(Os2Table, usWinAscent) == 74);

// post: PostScript information, version 3.0 (no glyph names).
// OFFSET SIZE DESCRIPTION
//      0    4 version 0x00030000
//      4    4 italic angle (16.16)
//      8    4 underline position, thickness
//     12    4 fixed pitch (non-zero when every advance is the same)
//     16   16 memory use when downloaded (unknown: 0)
struct PostTable {
    U32 version;
    U32 italicAngle;
    I16 underlinePosition;
    I16 underlineThickness;
    U32 isFixedPitch;
    U32 memory[4];
};
static_assert(sizeof(PostTable) == 32);

#pragma pack(pop)

using Bytes = std::vector<std::uint8_t>;

template <typename Record>
Record Zeroed()
{
    Record r;
    std::memset(&r, 0, sizeof r);
    return r;
}

template <typename Record>
void Append(Bytes* out, const Record& record)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(&record);
    out->insert(out->end(), p, p + sizeof record);
}

void Put16(Bytes* out, int value)
{
    assert(value >= std::numeric_limits<std::int16_t>::min() && value <= 0xFFFF && "value beyond 16 bits");
    out->push_back(static_cast<std::uint8_t>(value >> 8));
    out->push_back(static_cast<std::uint8_t>(value));
}

void Put32(Bytes* out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out->push_back(static_cast<std::uint8_t>(value >> shift));
}

void PadTo4(Bytes* out)
{
    while (out->size() % 4 != 0)
        out->push_back(0);
}

std::uint32_t Checksum(const Bytes& bytes, std::size_t offset, std::size_t length)
{
    std::uint32_t sum = 0;
    for (std::size_t i = 0; i < length; i += 4) {
        std::uint32_t word = 0;
        for (std::size_t k = 0; k < 4; ++k)
            word = (word << 8) | (i + k < length ? bytes[offset + i + k] : 0u);
        sum += word;
    }
    return sum;
}

int Log2Floor(int n)
{
    int log = 0;
    while ((2 << log) <= n)
        ++log;
    return log;
}

// A fixed date for the font's creation, so every build writes the same
// file: 2000-01-01 00:00, in seconds since 1904-01-01.
constexpr std::int64_t kFontDate = std::int64_t(35064) * 86400;

}  // namespace

TrueTypeFont::TrueTypeFont(std::string family, int unitsPerEm, int ascender, int descender)
    : m_family(std::move(family)), m_unitsPerEm(unitsPerEm), m_ascender(ascender), m_descender(descender)
{
    assert(unitsPerEm >= 16 && unitsPerEm <= 16384 && "units per em outside TrueType's range");
    assert(descender <= 0 && ascender > descender);
}

int TrueTypeFont::AddGlyph(Glyph glyph)
{
    assert(m_glyphs.size() < 0xFFFF && "too many glyphs");
    m_glyphs.push_back(std::move(glyph));
    return static_cast<int>(m_glyphs.size()) - 1;
}

void TrueTypeFont::MapCharacter(char16_t code, int glyph)
{
    assert(glyph >= 0 && glyph < static_cast<int>(m_glyphs.size()) && "mapping to a glyph not added");
    assert(code != 0xFFFF && "U+FFFF ends the character map");
    auto it = std::lower_bound(m_map.begin(), m_map.end(), code,
                               [](const std::pair<char16_t, int>& e, char16_t c) { return e.first < c; });
    if (it != m_map.end() && it->first == code)
        it->second = glyph;
    else
        m_map.insert(it, {code, glyph});
}

TrueTypeFont::Bounds TrueTypeFont::BoundsOf(const Glyph& glyph)
{
    Bounds b;
    for (const Contour& contour : glyph.contours) {
        for (const OutlinePoint& p : contour) {
            if (b.empty) {
                b = {p.x, p.y, p.x, p.y, false};
                continue;
            }
            b.xMin = std::min(b.xMin, p.x);
            b.yMin = std::min(b.yMin, p.y);
            b.xMax = std::max(b.xMax, p.x);
            b.yMax = std::max(b.yMax, p.y);
        }
    }
    return b;
}

std::vector<std::uint8_t> TrueTypeFont::Build() const
{
    assert(!m_glyphs.empty() && "a font needs glyph 0");
    Bytes glyf, loca;
    GlyfAndLoca(&glyf, &loca);

    // Ascending tag order, as the table directory must be.
    std::vector<std::pair<const char*, Bytes>> tables;
    tables.emplace_back("OS/2", Os2());
    tables.emplace_back("cmap", Cmap());
    tables.emplace_back("glyf", std::move(glyf));
    tables.emplace_back("head", Head());
    tables.emplace_back("hhea", Hhea());
    tables.emplace_back("hmtx", Hmtx());
    tables.emplace_back("loca", std::move(loca));
    tables.emplace_back("maxp", Maxp());
    tables.emplace_back("name", Name());
    tables.emplace_back("post", Post());

    const int count = static_cast<int>(tables.size());
    const int power = 1 << Log2Floor(count);
    auto offsets = Zeroed<OffsetTable>();
    offsets.sfntVersion = 0x00010000;
    offsets.numTables = static_cast<std::uint16_t>(count);
    offsets.searchRange = static_cast<std::uint16_t>(16 * power);
    offsets.entrySelector = static_cast<std::uint16_t>(Log2Floor(count));
    offsets.rangeShift = static_cast<std::uint16_t>(16 * count - 16 * power);

    Bytes file;
    Append(&file, offsets);
    std::size_t dataOffset = file.size() + sizeof(TableRecord) * tables.size();
    std::size_t headOffset = 0;
    for (const auto& [tag, data] : tables) {
        auto record = Zeroed<TableRecord>();
        std::memcpy(record.tag, tag, 4);
        record.checksum = Checksum(data, 0, data.size());
        record.offset = static_cast<std::uint32_t>(dataOffset);
        record.length = static_cast<std::uint32_t>(data.size());
        if (std::memcmp(tag, "head", 4) == 0)
            headOffset = dataOffset;
        Append(&file, record);
        dataOffset += (data.size() + 3) / 4 * 4;
    }
    for (const auto& entry : tables) {
        file.insert(file.end(), entry.second.begin(), entry.second.end());
        PadTo4(&file);
    }

    // The head's checksum above was taken with the adjustment 0, as it must be.
    const std::uint32_t adjustment = 0xB1B0AFBAu - Checksum(file, 0, file.size());
    U32 field;
    field = adjustment;
    std::memcpy(&file[headOffset + offsetof(HeadTable, checkSumAdjustment)], field.bytes, 4);
    return file;
}

std::vector<std::uint8_t> TrueTypeFont::Head() const
{
    Bounds all;
    for (const Glyph& g : m_glyphs) {
        const Bounds b = BoundsOf(g);
        if (b.empty)
            continue;
        if (all.empty) {
            all = b;
            continue;
        }
        all.xMin = std::min(all.xMin, b.xMin);
        all.yMin = std::min(all.yMin, b.yMin);
        all.xMax = std::max(all.xMax, b.xMax);
        all.yMax = std::max(all.yMax, b.yMax);
    }

    auto head = Zeroed<HeadTable>();
    head.majorVersion = 1;
    head.fontRevision = 0x00010000;
    head.magicNumber = 0x5F0F3CF5;
    // Baseline at y = 0, left side bearing point at x = 0, whole pixel sizes.
    head.flags = 0x000B;
    head.unitsPerEm = static_cast<std::uint16_t>(m_unitsPerEm);
    head.created = kFontDate;
    head.modified = kFontDate;
    head.xMin = static_cast<std::int16_t>(all.xMin);
    head.yMin = static_cast<std::int16_t>(all.yMin);
    head.xMax = static_cast<std::int16_t>(all.xMax);
    head.yMax = static_cast<std::int16_t>(all.yMax);
    head.lowestRecPPEM = 8;
    head.fontDirectionHint = 2;
    head.indexToLocFormat = 1;
    Bytes out;
    Append(&out, head);
    return out;
}

std::vector<std::uint8_t> TrueTypeFont::Hhea() const
{
    int advanceMax = 0;
    int minLsb = std::numeric_limits<int>::max();
    int minRsb = std::numeric_limits<int>::max();
    int maxExtent = std::numeric_limits<int>::min();
    for (const Glyph& g : m_glyphs) {
        advanceMax = std::max(advanceMax, g.advance);
        const Bounds b = BoundsOf(g);
        if (b.empty)
            continue;
        minLsb = std::min(minLsb, b.xMin);
        minRsb = std::min(minRsb, g.advance - b.xMax);
        maxExtent = std::max(maxExtent, b.xMax);
    }
    if (maxExtent == std::numeric_limits<int>::min())
        minLsb = minRsb = maxExtent = 0;

    auto hhea = Zeroed<HheaTable>();
    hhea.majorVersion = 1;
    hhea.ascender = static_cast<std::int16_t>(m_ascender);
    hhea.descender = static_cast<std::int16_t>(m_descender);
    hhea.advanceWidthMax = static_cast<std::uint16_t>(advanceMax);
    hhea.minLeftSideBearing = static_cast<std::int16_t>(minLsb);
    hhea.minRightSideBearing = static_cast<std::int16_t>(minRsb);
    hhea.xMaxExtent = static_cast<std::int16_t>(maxExtent);
    hhea.caretSlopeRise = 1;
    hhea.numberOfHMetrics = static_cast<std::uint16_t>(m_glyphs.size());
    Bytes out;
    Append(&out, hhea);
    return out;
}

std::vector<std::uint8_t> TrueTypeFont::Maxp() const
{
    std::size_t points = 0, contours = 0;
    for (const Glyph& g : m_glyphs) {
        std::size_t n = 0;
        for (const Contour& c : g.contours)
            n += c.size();
        points = std::max(points, n);
        contours = std::max(contours, g.contours.size());
    }
    auto maxp = Zeroed<MaxpTable>();
    maxp.version = 0x00010000;
    maxp.numGlyphs = static_cast<std::uint16_t>(m_glyphs.size());
    maxp.maxPoints = static_cast<std::uint16_t>(points);
    maxp.maxContours = static_cast<std::uint16_t>(contours);
    maxp.maxZones = 2;
    Bytes out;
    Append(&out, maxp);
    return out;
}

std::vector<std::uint8_t> TrueTypeFont::Os2() const
{
    long advances = 0;
    int withAdvance = 0;
    for (const Glyph& g : m_glyphs) {
        if (g.advance > 0) {
            advances += g.advance;
            ++withAdvance;
        }
    }
    std::uint32_t ranges0 = 0;
    for (const auto& [code, glyph] : m_map) {
        if (code < 0x80)
            ranges0 |= 1u << 0;   // Basic Latin
        else if (code < 0x100)
            ranges0 |= 1u << 1;   // Latin-1 Supplement
    }
    const int em = m_unitsPerEm;

    auto os2 = Zeroed<Os2Table>();
    os2.version = 4;
    os2.xAvgCharWidth = static_cast<std::int16_t>(withAdvance ? advances / withAdvance : 0);
    os2.usWeightClass = 400;
    os2.usWidthClass = 5;
    os2.ySubscriptXSize = static_cast<std::int16_t>(em * 65 / 100);
    os2.ySubscriptYSize = static_cast<std::int16_t>(em * 60 / 100);
    os2.ySubscriptYOffset = static_cast<std::int16_t>(em * 7 / 100);
    os2.ySuperscriptXSize = static_cast<std::int16_t>(em * 65 / 100);
    os2.ySuperscriptYSize = static_cast<std::int16_t>(em * 60 / 100);
    os2.ySuperscriptYOffset = static_cast<std::int16_t>(em * 48 / 100);
    os2.yStrikeoutSize = static_cast<std::int16_t>(em / 20);
    os2.yStrikeoutPosition = static_cast<std::int16_t>(em / 4);
    os2.panose[0] = 5;   // pictorial: a font of symbols, not of letters
    os2.ulUnicodeRange[0] = ranges0;
    std::memcpy(os2.achVendID, "TOVR", 4);
    // Regular; the typographic metrics are the line metrics.
    os2.fsSelection = 0x0040 | 0x0080;
    os2.usFirstCharIndex = m_map.empty() ? 0 : m_map.front().first;
    os2.usLastCharIndex = m_map.empty() ? 0 : m_map.back().first;
    os2.sTypoAscender = static_cast<std::int16_t>(m_ascender);
    os2.sTypoDescender = static_cast<std::int16_t>(m_descender);
    os2.usWinAscent = static_cast<std::uint16_t>(m_ascender);
    os2.usWinDescent = static_cast<std::uint16_t>(-m_descender);
    // Windows' symbol character set, and Latin 1 for the characters it maps.
    os2.ulCodePageRange[0] = (1u << 31) | (ranges0 ? 1u : 0u);
    os2.usBreakChar = 0x20;
    Bytes out;
    Append(&out, os2);
    return out;
}

std::vector<std::uint8_t> TrueTypeFont::Hmtx() const
{
    // One advance and left side bearing per glyph; the bearing is the glyph's
    // xMin, as the head's flags promise.
    Bytes out;
    for (const Glyph& g : m_glyphs) {
        const Bounds b = BoundsOf(g);
        Put16(&out, g.advance);
        Put16(&out, b.empty ? 0 : b.xMin);
    }
    return out;
}

// cmap: one subtable for Unicode (platform 3, encoding 1) in format 4:
// segments of consecutive characters, each looked up through the glyph index
// array, and the closing segment of U+FFFF.
// OFFSET SIZE DESCRIPTION
//      0    2 format (4)
//      2    2 length of the subtable
//      4    2 language (0)
//      6    2 2 x segment count
//      8    2 search range: 2 x the largest power of two <= segment count
//     10    2 entry selector: log2 of that power of two
//     12    2 range shift: 2 x segment count - search range
//     14  2n  last character of each segment
//   14+2n   2 reserved, 0
//   16+2n  2n first character of each segment
//   16+4n  2n delta added to the glyph found (0 here)
//   16+6n  2n offset in bytes from this entry to the segment's first glyph
//             index in the array that follows
//   16+8n   .. glyph index array
std::vector<std::uint8_t> TrueTypeFont::Cmap() const
{
    struct Segment {
        int first, last, arrayIndex;
    };
    std::vector<Segment> segments;
    std::vector<int> glyphIds;
    for (std::size_t i = 0; i < m_map.size(); ++i) {
        const int code = m_map[i].first;
        if (segments.empty() || segments.back().last + 1 != code)
            segments.push_back({code, code, static_cast<int>(glyphIds.size())});
        segments.back().last = code;
        glyphIds.push_back(m_map[i].second);
    }
    const int n = static_cast<int>(segments.size()) + 1;
    const int power = 1 << Log2Floor(n);

    Bytes sub;
    Put16(&sub, 4);
    Put16(&sub, 0);   // length, set below
    Put16(&sub, 0);
    Put16(&sub, 2 * n);
    Put16(&sub, 2 * power);
    Put16(&sub, Log2Floor(n));
    Put16(&sub, 2 * n - 2 * power);
    for (const Segment& s : segments)
        Put16(&sub, s.last);
    Put16(&sub, 0xFFFF);
    Put16(&sub, 0);
    for (const Segment& s : segments)
        Put16(&sub, s.first);
    Put16(&sub, 0xFFFF);
    for (int i = 0; i < n - 1; ++i)
        Put16(&sub, 0);
    Put16(&sub, 1);   // U+FFFF + 1 wraps to glyph 0
    for (int i = 0; i < n - 1; ++i)
        Put16(&sub, 2 * (n - i) + 2 * segments[i].arrayIndex);
    Put16(&sub, 0);
    for (int id : glyphIds)
        Put16(&sub, id);
    assert(sub.size() <= 0xFFFF && "character map beyond format 4's size");
    sub[2] = static_cast<std::uint8_t>(sub.size() >> 8);
    sub[3] = static_cast<std::uint8_t>(sub.size());

    Bytes out;
    Put16(&out, 0);    // version
    Put16(&out, 1);    // one encoding record
    Put16(&out, 3);    // Windows platform
    Put16(&out, 1);    // Unicode BMP
    Put32(&out, 12);   // the subtable follows the record
    out.insert(out.end(), sub.begin(), sub.end());
    return out;
}

// glyf: simple glyphs one after the other, each starting on a 4-byte
// boundary; loca holds their 32-bit offsets and the end of the last one, so
// a glyph that draws nothing has no data.
// OFFSET SIZE DESCRIPTION
//      0    2 number of contours
//      2    8 xMin, yMin, xMax, yMax of the points
//     10  2c  index of each contour's last point
//  10+2c    2 length of the instructions (0)
//  12+2c   p  flags per point (bit 0: on the curve; all coordinates 16-bit)
//     ..  2p  x of each point as the difference from the previous point
//     ..  2p  y likewise
void TrueTypeFont::GlyfAndLoca(std::vector<std::uint8_t>* glyf, std::vector<std::uint8_t>* loca) const
{
    for (const Glyph& g : m_glyphs) {
        Put32(loca, static_cast<std::uint32_t>(glyf->size()));
        if (g.contours.empty())
            continue;
        const Bounds b = BoundsOf(g);
        Put16(glyf, static_cast<int>(g.contours.size()));
        Put16(glyf, b.xMin);
        Put16(glyf, b.yMin);
        Put16(glyf, b.xMax);
        Put16(glyf, b.yMax);
        int last = -1;
        for (const Contour& c : g.contours) {
            assert(c.size() >= 2 && "a contour needs points");
            last += static_cast<int>(c.size());
            Put16(glyf, last);
        }
        Put16(glyf, 0);
        for (const Contour& c : g.contours)
            for (const OutlinePoint& p : c)
                glyf->push_back(p.onCurve ? 0x01 : 0x00);
        int previous = 0;
        for (const Contour& c : g.contours)
            for (const OutlinePoint& p : c) {
                Put16(glyf, p.x - previous);
                previous = p.x;
            }
        previous = 0;
        for (const Contour& c : g.contours)
            for (const OutlinePoint& p : c) {
                Put16(glyf, p.y - previous);
                previous = p.y;
            }
        PadTo4(glyf);
    }
    Put32(loca, static_cast<std::uint32_t>(glyf->size()));
}

// name: the names in UTF-16BE for Windows (platform 3, encoding 1, US
// English), sorted by name id.
// OFFSET SIZE DESCRIPTION
//      0    2 format (0)
//      2    2 number of records
//      4    2 offset of the strings from the start of the table
//      6  12r records: platform, encoding, language, name id, length, offset
//             of the string from the start of the strings
std::vector<std::uint8_t> TrueTypeFont::Name() const
{
    std::string postScript;
    for (char c : m_family)
        if (c > ' ' && c < 0x7F && !std::strchr("[](){}<>/%", c))
            postScript += c;
    const std::pair<int, std::string> names[] = {
        {1, m_family},                       // family
        {2, "Regular"},                      // subfamily
        {3, m_family + " 1.000"},            // unique identifier
        {4, m_family},                       // full name
        {5, "Version 1.000"},                // version
        {6, postScript},                     // PostScript name
    };
    const int count = static_cast<int>(std::size(names));

    Bytes records, strings;
    for (const auto& [id, text] : names) {
        Bytes utf16;
        for (unsigned char c : text) {
            assert(c < 0x80 && "names are ASCII");
            Put16(&utf16, c);
        }
        Put16(&records, 3);
        Put16(&records, 1);
        Put16(&records, 0x0409);
        Put16(&records, id);
        Put16(&records, static_cast<int>(utf16.size()));
        Put16(&records, static_cast<int>(strings.size()));
        strings.insert(strings.end(), utf16.begin(), utf16.end());
    }
    Bytes out;
    Put16(&out, 0);
    Put16(&out, count);
    Put16(&out, 6 + 12 * count);
    out.insert(out.end(), records.begin(), records.end());
    out.insert(out.end(), strings.begin(), strings.end());
    return out;
}

std::vector<std::uint8_t> TrueTypeFont::Post() const
{
    bool sameAdvance = true;
    for (const Glyph& g : m_glyphs)
        sameAdvance = sameAdvance && g.advance == m_glyphs.front().advance;
    auto post = Zeroed<PostTable>();
    post.version = 0x00030000;
    post.underlinePosition = static_cast<std::int16_t>(m_descender / 2);
    post.underlineThickness = static_cast<std::int16_t>(m_unitsPerEm / 20);
    post.isFixedPitch = sameAdvance ? 1 : 0;
    Bytes out;
    Append(&out, post);
    return out;
}
