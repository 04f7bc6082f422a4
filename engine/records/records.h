#pragma once

// The records in which the map engine stores and passes map objects: the
// vertex, the 64-byte object record of a layer's tables, the text header in
// front of a text's bytes, the four style records, and the working copy of
// one object. All are byte-packed and little-endian, copied and compared as
// raw bytes, and those kept in layer files are written as they are held here.

#include "engine/blocks/CMemBlock.h"

#include "platform/base/wintypes.h"

#include <cstddef>
#include <type_traits>

#pragma pack(push, 1)

// The unit of every vertex block.
//
// OFFSET SIZE DESCRIPTION
//      0    2 flags: bit 0 on the first vertex of each part of a multi-part line or region
//      2    8 x in map units
//     10    8 y in map units
struct GRAPHIC_VERTEX {
    WORD wFlags;
    double x;
    double y;
};

// One entry of a layer's point, line, region or text table.
//
// OFFSET SIZE DESCRIPTION
//      0    2 type and state word (OBJ_* below)
//      2    2 direction bits of a road line (DIR_*); 0 for other objects
//      4    4 object id (the two low bits name the table)
//      8    8 x1: a point's x; a line's or region's minimum x; a text's anchor x
//     16    8 y1: likewise for y
//     24    8 x2: maximum x of a line or region; width of a text
//     32    8 y2: maximum y; height of a text
//     40    4 from-point id of a road line
//     44    4 to-point id
//     48    4 from-node index in the road graph
//     52    4 to-node index
//     56    4 count: vertices of a vertex list; text bytes including the NUL of a text
//     60    4 byte offset of the object's data in its vertex or text-data block
struct OBJECT_RECORD {
    WORD wType;
    WORD wDirection;
    DWORD dwId;
    double x1;
    double y1;
    double x2;
    double y2;
    DWORD dwFromPointId;
    DWORD dwToPointId;
    DWORD dwFromNode;
    DWORD dwToNode;
    DWORD dwCount;
    DWORD dwOffset;
};

// In front of a text object's bytes in the text-data block.
//
// OFFSET SIZE DESCRIPTION
//      0    8 reference scale: the view scale (pixels per map unit) at which the font height applies
//      8    4 text colour (COLORREF)
//     12   60 LOGFONT: height in pixels at the reference scale; orientation is the rotation in
//             tenths of a degree counter-clockwise (drawing sets the escapement from it)
//     72    4 carried unchanged, not read
struct TEXT_HEADER {
    double dRefScale;
    COLORREF crColor;
    LOGFONT lf;
    DWORD dwReserved;
};

// OFFSET SIZE DESCRIPTION
//      0    4 object id (0 in a layer header)
//      4    4 colour (COLORREF)
//      8    2 pen style: 0-4 the plain pen styles, -(i+1) style i of the line-style library,
//             anything else a plain solid line
//     10    2 width in pixels
//     12    4 scale of the library pattern
struct LINE_STYLE {
    DWORD dwId;
    COLORREF crColor;
    SHORT nPenStyle;
    SHORT nWidth;
    float fScale;
};

// Parameters of a library symbol (at offset 5 of POINT_STYLE).
struct POINT_SYMBOL_PARAM {
    DWORD dwSymbolId;
    BYTE bRotation;
    BYTE unused[34];
};

// Parameters of a symbol-font character (at offset 5 of POINT_STYLE).
struct POINT_FONT_PARAM {
    BYTE bChar;
    BYTE unused;
    SHORT nEscapement;
    SHORT nWeight;
    BYTE bFlags; // bit 0 italic, bit 1 underline
    char szFaceName[LF_FACESIZE];
};

// OFFSET SIZE DESCRIPTION
//      0    4 object id (0 in a layer header)
//      4    1 kind: bits 0-2 POINT_KIND_*, bit 3 the size follows the map scale
//      5   39 parameters of the kind: bitmap file name (no folder, no extension), library
//             symbol, or font character
//     44    4 colour (COLORREF)
//     48    4 size in pixels
//     52    8 reference scale for kind bit 3
//     60    4 carried unchanged, not read
struct POINT_STYLE {
    DWORD dwId;
    BYTE bKind;
    union {
        char szBitmapName[39];
        POINT_SYMBOL_PARAM symbol;
        POINT_FONT_PARAM font;
        BYTE bytes[39];
    } param;
    COLORREF crColor;
    LONG nSize;
    double dRefScale;
    BYTE reserved[4];
};

// OFFSET SIZE DESCRIPTION
//      0    4 object id (0 in a layer header)
//      4    2 fill kind: 1 hatch; 2, 4, 8 a pattern bitmap; anything else solid
//      6   16 outline LINE_STYLE (its id is not used)
//     22    2 hatch style (the platform's hatch codes)
//     24    4 fill colour (COLORREF)
//     28    4 background colour (COLORREF)
//     32   32 pattern file name (no folder, no extension)
struct REGION_STYLE {
    DWORD dwId;
    SHORT nFillKind;
    LINE_STYLE outline;
    SHORT nHatchStyle;
    COLORREF crFill;
    COLORREF crBackground;
    char szPattern[32];
};

// The styles of all classes side by side, where one style must serve any object.
struct OBJECT_STYLE {
    LINE_STYLE line;
    REGION_STYLE region;
    POINT_STYLE point;
};

// The working copy of one object, owned by whoever holds it. Cleared to zero
// bytes before use; copying it as bytes shares its data block.
//
// OFFSET SIZE DESCRIPTION
//      0    2 style source (STYLE_SOURCE_*)
//      2    4 reserved, carried unchanged
//      6   64 OBJECT_RECORD as stored in its table
//     70   17 CMemBlock with the object's data: count x GRAPHIC_VERTEX, or TEXT_HEADER + text
//     87    1 handle hit: 1 when the handle hit test found a vertex or corner
//     88    4 index of that vertex or corner
//     92   64 POINT_STYLE
//    156   16 LINE_STYLE
//    172   64 REGION_STYLE
struct GRAPHIC_OBJECT {
    WORD wStyleSource;
    DWORD dwReserved;
    OBJECT_RECORD record;
    CMemBlock data;
    BYTE bHandleHit;
    DWORD dwHandleIndex;
    POINT_STYLE pointStyle;
    LINE_STYLE lineStyle;
    REGION_STYLE regionStyle;
};

#pragma pack(pop)

static_assert(sizeof(GRAPHIC_VERTEX) == 18);
static_assert(offsetof(GRAPHIC_VERTEX, x) == 2 && offsetof(GRAPHIC_VERTEX, y) == 10);

static_assert(sizeof(OBJECT_RECORD) == 64);
static_assert(offsetof(OBJECT_RECORD, wDirection) == 2 && offsetof(OBJECT_RECORD, dwId) == 4);
static_assert(offsetof(OBJECT_RECORD, x1) == 8 && offsetof(OBJECT_RECORD, y1) == 16);
static_assert(offsetof(OBJECT_RECORD, x2) == 24 && offsetof(OBJECT_RECORD, y2) == 32);
static_assert(offsetof(OBJECT_RECORD, dwFromPointId) == 40 && offsetof(OBJECT_RECORD, dwToPointId) == 44);
static_assert(offsetof(OBJECT_RECORD, dwFromNode) == 48 && offsetof(OBJECT_RECORD, dwToNode) == 52);
static_assert(offsetof(OBJECT_RECORD, dwCount) == 56 && offsetof(OBJECT_RECORD, dwOffset) == 60);

static_assert(sizeof(TEXT_HEADER) == 76);
static_assert(offsetof(TEXT_HEADER, crColor) == 8 && offsetof(TEXT_HEADER, lf) == 12);
static_assert(offsetof(TEXT_HEADER, dwReserved) == 72);

static_assert(sizeof(LINE_STYLE) == 16);
static_assert(offsetof(LINE_STYLE, crColor) == 4 && offsetof(LINE_STYLE, nPenStyle) == 8);
static_assert(offsetof(LINE_STYLE, nWidth) == 10 && offsetof(LINE_STYLE, fScale) == 12);

static_assert(sizeof(POINT_SYMBOL_PARAM) == 39 && sizeof(POINT_FONT_PARAM) == 39);
static_assert(sizeof(POINT_STYLE) == 64);
static_assert(offsetof(POINT_STYLE, bKind) == 4 && offsetof(POINT_STYLE, param) == 5);
static_assert(offsetof(POINT_STYLE, param) + offsetof(POINT_SYMBOL_PARAM, bRotation) == 9);
static_assert(offsetof(POINT_STYLE, param) + offsetof(POINT_FONT_PARAM, nEscapement) == 7);
static_assert(offsetof(POINT_STYLE, param) + offsetof(POINT_FONT_PARAM, nWeight) == 9);
static_assert(offsetof(POINT_STYLE, param) + offsetof(POINT_FONT_PARAM, bFlags) == 11);
static_assert(offsetof(POINT_STYLE, param) + offsetof(POINT_FONT_PARAM, szFaceName) == 12);
static_assert(offsetof(POINT_STYLE, crColor) == 44 && offsetof(POINT_STYLE, nSize) == 48);
static_assert(offsetof(POINT_STYLE, dRefScale) == 52 && offsetof(POINT_STYLE, reserved) == 60);

static_assert(sizeof(REGION_STYLE) == 64);
static_assert(offsetof(REGION_STYLE, nFillKind) == 4 && offsetof(REGION_STYLE, outline) == 6);
static_assert(offsetof(REGION_STYLE, nHatchStyle) == 22 && offsetof(REGION_STYLE, crFill) == 24);
static_assert(offsetof(REGION_STYLE, crBackground) == 28 && offsetof(REGION_STYLE, szPattern) == 32);

static_assert(sizeof(OBJECT_STYLE) == 144);
static_assert(offsetof(OBJECT_STYLE, region) == 16 && offsetof(OBJECT_STYLE, point) == 80);

static_assert(sizeof(GRAPHIC_OBJECT) == 236);
static_assert(offsetof(GRAPHIC_OBJECT, record) == 6 && offsetof(GRAPHIC_OBJECT, data) == 70);
static_assert(offsetof(GRAPHIC_OBJECT, bHandleHit) == 87 && offsetof(GRAPHIC_OBJECT, dwHandleIndex) == 88);
static_assert(offsetof(GRAPHIC_OBJECT, pointStyle) == 92 && offsetof(GRAPHIC_OBJECT, lineStyle) == 156);
static_assert(offsetof(GRAPHIC_OBJECT, regionStyle) == 172);

static_assert(std::is_trivially_copyable_v<GRAPHIC_OBJECT> && std::is_trivially_copyable_v<OBJECT_STYLE>);

// Type and state word of OBJECT_RECORD. The low byte (class and shape) is
// the object's type byte; bits 0x0f00 are run-time state, cleared when a
// layer is opened.
inline constexpr WORD OBJ_CLASS_MASK = 0x000f;
inline constexpr WORD OBJ_CLASS_POINT = 0x0001;
inline constexpr WORD OBJ_CLASS_LINE = 0x0002;
inline constexpr WORD OBJ_CLASS_REGION = 0x0003;
inline constexpr WORD OBJ_CLASS_TEXT = 0x0004;
inline constexpr WORD OBJ_SHAPE_MASK = 0x00f0;
inline constexpr WORD OBJ_SHAPE_VERTICES = 0x0010;
inline constexpr WORD OBJ_SHAPE_RECT = 0x0020;
inline constexpr WORD OBJ_SHAPE_ELLIPSE = 0x0030;
inline constexpr WORD OBJ_TYPE_MASK = 0x00ff;
inline constexpr WORD OBJ_IN_VIEW = 0x0100;
inline constexpr WORD OBJ_DELETED = 0x0200;
inline constexpr WORD OBJ_SELECTED = 0x0400;
inline constexpr WORD OBJ_DRAWN_STYLED = 0x0800;
inline constexpr WORD OBJ_STATE_MASK = 0x0f00;

// The type bytes that occur.
inline constexpr BYTE TYPE_POINT = 0x01;
inline constexpr BYTE TYPE_POLYLINE = 0x12;
inline constexpr BYTE TYPE_RECT_LINE = 0x22;
inline constexpr BYTE TYPE_ELLIPSE_LINE = 0x32;
inline constexpr BYTE TYPE_POLYGON = 0x13;
inline constexpr BYTE TYPE_RECT_REGION = 0x23;
inline constexpr BYTE TYPE_ELLIPSE_REGION = 0x33;
inline constexpr BYTE TYPE_TEXT = 0x04;

// Direction bits of a road line and of a graph link.
inline constexpr WORD DIR_FORWARD = 0x0001;  // travel allowed in the stored sense
inline constexpr WORD DIR_BACKWARD = 0x0002; // travel allowed in the opposite sense

// The line-style library's one-way styles (75 and 76), the street with arrows
// along it: the pen styles of travel with and against the stored sense.
inline constexpr SHORT ONE_WAY_FORWARD_PEN = -76;
inline constexpr SHORT ONE_WAY_BACKWARD_PEN = -77;

// Vertex flags.
inline constexpr WORD VERTEX_PART_START = 0x0001;

// Kinds of POINT_STYLE (bits 0-2), and the bit that scales the size with the map.
inline constexpr BYTE POINT_KIND_MASK = 0x07;
inline constexpr BYTE POINT_KIND_CIRCLE = 0;
inline constexpr BYTE POINT_KIND_BITMAP = 1;
inline constexpr BYTE POINT_KIND_SYMBOL = 2;
inline constexpr BYTE POINT_KIND_FONT = 4;
inline constexpr BYTE POINT_KIND_SCALED = 0x08;

// Fill kinds of REGION_STYLE; any other value fills solid.
inline constexpr SHORT FILL_HATCH = 1;
inline constexpr SHORT FILL_PATTERN = 2;       // pattern in (fill, background)
inline constexpr SHORT FILL_PATTERN_MONO = 4;  // pattern in (black, white)
inline constexpr SHORT FILL_PATTERN_BLACK = 8; // pattern in (fill, black)

// Style source of GRAPHIC_OBJECT.
inline constexpr WORD STYLE_SOURCE_NONE = 0;
inline constexpr WORD STYLE_SOURCE_LAYER = 1;  // the layer's default styles
inline constexpr WORD STYLE_SOURCE_OBJECT = 2; // the object's own override

// Tables of a layer, as named by the two low bits of an id.
inline constexpr int TABLE_POINTS = 0;
inline constexpr int TABLE_LINES = 1;
inline constexpr int TABLE_REGIONS = 2;
inline constexpr int TABLE_TEXTS = 3;

// The id that operations read as every selected object.
inline constexpr DWORD ID_ALL_SELECTED = 0x7fffffff;

constexpr BYTE GetObjectType(WORD type) { return static_cast<BYTE>(type & OBJ_TYPE_MASK); }
constexpr WORD GetObjectClass(WORD type) { return type & OBJ_CLASS_MASK; }
constexpr WORD GetObjectShape(WORD type) { return type & OBJ_SHAPE_MASK; }
// The table (TABLE_*) that holds the object with this id.
constexpr int GetIdTable(DWORD id) { return static_cast<int>(id & 3); }

// The id of a new object of a table: the table number + 4 + the layer's
// highest id with its two low bits cleared. New ids exceed every id already
// given, which keeps tables that are appended to in ascending id order.
constexpr DWORD MakeObjectId(int table, DWORD highestId)
{
    return static_cast<DWORD>(table) + 4 + (highestId & ~DWORD(3));
}

// Gives a new object of a table its id and raises the layer's highest id to it.
inline DWORD NewObjectId(int table, DWORD* highestId)
{
    const DWORD id = MakeObjectId(table, *highestId);
    if (id > *highestId)
        *highestId = id;
    return id;
}
