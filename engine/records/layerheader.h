#pragma once

// The 1024-byte header of a vector layer file (".GLB") and of every layer
// document, with the free functions on headers and files that the program
// offers beside the document.
//
// A ".GLB" file is this header followed by ten blocks back to back, in this
// file order, with no gap and no checksum (bytes that another writer leaves
// after the last block are not read, and are gone once the layer is saved):
//
//   block                   length in the file
//   point table             point records x 64 (OBJECT_RECORD)
//   line table              line records x 64
//   region table            region records x 64
//   text table              text records x 64
//   line vertices           line-vertex bytes (GRAPHIC_VERTEX, 18 each)
//   region vertices         region-vertex bytes
//   text data               text-data bytes (TEXT_HEADER + text per object)
//   point-style overrides   point-style records x 64 (POINT_STYLE)
//   line-style overrides    line-style records x 16 (LINE_STYLE)
//   region-style overrides  region-style records x 64 (REGION_STYLE)

#include "engine/records/records.h"

#include "platform/base/wintypes.h"

#include <cstddef>

#pragma pack(push, 1)

// OFFSET SIZE DESCRIPTION
//  0x000   10 signature, NUL-padded: "GLB"
//  0x00a    4 version, NUL-padded: "5.5"
//  0x00e  242 family word, NUL-padded: "VemORA"
//  0x100    1 coordinate-system code
//  0x101    1 unit code of the map units (units.h)
//  0x102    1 layer property byte A      } stored by SetLayerProperties and
//  0x103    1 layer property byte B      } carried in the file; nothing in
//  0x104    4 layer property word A      } the program interprets them
//  0x108    4 layer property word B      }
//  0x10c    4 reserved                   }
//  0x110    2 layer property half-word A }
//  0x112    2 layer property half-word B }
//  0x114    4 layer property word C      }
//  0x118   83 layer name, NUL-terminated (at most 82 characters)
//  0x16b  149 reserved
//  0x200    8 extent minimum x
//  0x208    8 extent minimum y
//  0x210    8 extent maximum x
//  0x218    8 extent maximum y
//  0x220   16 reserved
//  0x230    4 point records (deleted ones included)
//  0x234    4 line records
//  0x238    4 region records
//  0x23c    4 text records
//  0x240    4 point-style overrides
//  0x244    4 line-style overrides
//  0x248    4 region-style overrides
//  0x24c    4 line-vertex bytes
//  0x250    4 region-vertex bytes
//  0x254    4 text-data bytes
//  0x258    4 highest object id given so far
//  0x25c    2 display flags (LAYER_SHOW_* below)
//  0x25e    2 writable: 0 refuses every save of the layer
//  0x260  160 reserved
//  0x300   64 default point style (POINT_STYLE)
//  0x340   16 default line style (LINE_STYLE)
//  0x350   64 default region style (REGION_STYLE)
//  0x390   16 road style of closed lines (set by the road graph)
//  0x3a0   16 road style of one-way lines (set by the road graph)
//  0x3b0   80 reserved
// Reserved bytes written by another writer are read and written back as they are.
struct LAYER_HEADER {
    char szSignature[10];
    char szVersion[4];
    char szFamily[242];
    BYTE bCoordSys;
    BYTE bUnit;
    BYTE bPropertyA;
    BYTE bPropertyB;
    DWORD dwPropertyA;
    DWORD dwPropertyB;
    BYTE reserved10c[4];
    WORD wPropertyA;
    WORD wPropertyB;
    DWORD dwPropertyC;
    char szName[83];
    BYTE reserved16b[149];
    double dMinX;
    double dMinY;
    double dMaxX;
    double dMaxY;
    BYTE reserved220[16];
    DWORD dwPointCount;
    DWORD dwLineCount;
    DWORD dwRegionCount;
    DWORD dwTextCount;
    DWORD dwPointStyleCount;
    DWORD dwLineStyleCount;
    DWORD dwRegionStyleCount;
    DWORD dwLineVertexBytes;
    DWORD dwRegionVertexBytes;
    DWORD dwTextBytes;
    DWORD dwHighestId;
    WORD wDisplayFlags;
    WORD wWritable;
    BYTE reserved260[160];
    POINT_STYLE pointStyle;
    LINE_STYLE lineStyle;
    REGION_STYLE regionStyle;
    LINE_STYLE closedRoadStyle;
    LINE_STYLE oneWayRoadStyle;
    BYTE reserved3b0[80];
};

#pragma pack(pop)

static_assert(sizeof(LAYER_HEADER) == 1024);
static_assert(offsetof(LAYER_HEADER, szVersion) == 0x00a && offsetof(LAYER_HEADER, szFamily) == 0x00e);
static_assert(offsetof(LAYER_HEADER, bCoordSys) == 0x100 && offsetof(LAYER_HEADER, bUnit) == 0x101);
static_assert(offsetof(LAYER_HEADER, dwPropertyA) == 0x104 && offsetof(LAYER_HEADER, wPropertyA) == 0x110);
static_assert(offsetof(LAYER_HEADER, dwPropertyC) == 0x114 && offsetof(LAYER_HEADER, szName) == 0x118);
static_assert(offsetof(LAYER_HEADER, dMinX) == 0x200 && offsetof(LAYER_HEADER, dMaxY) == 0x218);
static_assert(offsetof(LAYER_HEADER, dwPointCount) == 0x230 && offsetof(LAYER_HEADER, dwTextCount) == 0x23c);
static_assert(offsetof(LAYER_HEADER, dwPointStyleCount) == 0x240);
static_assert(offsetof(LAYER_HEADER, dwLineVertexBytes) == 0x24c && offsetof(LAYER_HEADER, dwTextBytes) == 0x254);
static_assert(offsetof(LAYER_HEADER, dwHighestId) == 0x258 && offsetof(LAYER_HEADER, wDisplayFlags) == 0x25c);
static_assert(offsetof(LAYER_HEADER, wWritable) == 0x25e && offsetof(LAYER_HEADER, pointStyle) == 0x300);
static_assert(offsetof(LAYER_HEADER, lineStyle) == 0x340 && offsetof(LAYER_HEADER, regionStyle) == 0x350);
static_assert(offsetof(LAYER_HEADER, closedRoadStyle) == 0x390 && offsetof(LAYER_HEADER, oneWayRoadStyle) == 0x3a0);
static_assert(offsetof(LAYER_HEADER, reserved3b0) == 0x3b0);

// Display flags of a layer (header 0x25c), tested by drawing and picking.
inline constexpr WORD LAYER_SHOW_POINTS = 0x003;
inline constexpr WORD LAYER_SHOW_LINES = 0x00c;
inline constexpr WORD LAYER_SHOW_REGION_OUTLINES = 0x010;
inline constexpr WORD LAYER_FILL_REGIONS = 0x020;
inline constexpr WORD LAYER_SHOW_REGIONS = 0x030; // outlines and fill together: regions can be picked
inline constexpr WORD LAYER_SHOW_TEXTS = 0x040;
inline constexpr WORD LAYER_SHOW_OVERRIDES = 0x100; // objects with an override drawn in their own style
inline constexpr WORD LAYER_FILL_ROP = 0x200;       // regions filled with a raster-operation fill
inline constexpr WORD LAYER_SHOW_ALL = 0x3ff;

// Where the file's blocks start: right behind the header.
inline constexpr DWORD LAYER_HEADER_SIZE = sizeof(LAYER_HEADER);

// Fills a header with the values of a new layer ("GLB", "5.5", "VemORA",
// coordinate system 1, display flags 0x3ff, writable, the default styles),
// except that the unit code is 0 (a new layer document sets 1).
void InitLayerHeader(LAYER_HEADER* header);
// TRUE when the names are equal ignoring case, the coordinate-system codes
// are equal and, for coordinate systems 1, 2 and 3, the unit codes too.
BOOL CompareLayerHeaders(const LAYER_HEADER* a, const LAYER_HEADER* b);
// Upper-cases the kind word in place: 1 for "GLB", "VEMORA" and "QUELTA",
// 2 for "EXP" and "GLT", 0 for anything else.
int GetLayerFileKind(char* kind);
// TRUE for a file whose first 256 bytes begin with "MIFLIST" and carry "5.5"
// at byte 10, both ignoring case.
BOOL IsMapListFile(const char* path);
// The first 1024 bytes of a file; FALSE when it cannot be opened or is
// shorter than a header.
BOOL ReadLayerHeader(const char* path, LAYER_HEADER* header);
// Overwrites the first 1024 bytes of an existing file; FALSE when it cannot
// be opened or written.
BOOL WriteLayerHeader(const char* path, const LAYER_HEADER* header);
