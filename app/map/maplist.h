#pragma once

// The records of a map-list file (".QLM") and the small rules on them that
// the map-list document and the search bar share.
//
// A map-list file describes one or more maps: a header, then one record per
// map, then the layer entries of all maps. It is byte-packed and
// little-endian:
//
//   OFFSET                          SIZE            DESCRIPTION
//   0                               256             MAP_LIST_HEADER
//   256                             1024 x count    MAP_RECORD of each map
//   256 + 1024 x count              to the end      entry area: each map's
//                                                   MAP_LAYER_ENTRY records as
//                                                   one run, at the record's
//                                                   entry offset
//
// The runs of the maps follow one another in no particular order.

#include "platform/base/CString.h"
#include "platform/base/wintypes.h"

#include <cstddef>

#pragma pack(push, 1)

// OFFSET SIZE DESCRIPTION
//    0    10 signature "MIFLIST", NUL-padded; compared without regard to case
//   10     4 version "5.5", NUL-padded; compared without regard to case
//   14   114 product family text, NUL-terminated ("VEmORA TOPO"); not checked
//  128     2 number of maps (i16)
//  130   126 not interpreted; kept as the file has them
struct MAP_LIST_HEADER {
    char szSignature[10];
    char szVersion[4];
    char szFamily[114];
    SHORT nMapCount;
    BYTE reserved130[126];
};

// OFFSET SIZE DESCRIPTION
//    0   384 not interpreted
//  384   128 folder of the map's files, set by relocation (128 characters
//            leave no room for a NUL)
//  512     8 extent minimum x (f64, map units)
//  520     8 extent minimum y
//  528     8 extent maximum x
//  536     8 extent maximum y
//  544    16 not interpreted
//  560     2 number of layer entries (i16)
//  562     2 current layer index (i16), -1 for none
//  564     4 entry offset: where the map's run starts in the entry area
//  568     4 first shared value  -> layer header 0x104
//  572     4 second shared value -> layer header 0x108
//  576     1 coordinate-system code -> layer header 0x100
//  577     1 shared code byte -> layer header 0x102
//  578     1 shared code byte -> layer header 0x103
//  579     1 map unit code -> layer header 0x101
//  580     2 alternate layer index (i16), -1 for none
//  582    58 not interpreted
//  640   128 map name, NUL-terminated; its first 82 characters name the map
//  768   256 path of the attribute database, NUL-terminated
// Every byte not named here is kept as read and written back unchanged.
struct MAP_RECORD {
    BYTE reserved0[384];
    char szFolder[128];
    double dMinX;
    double dMinY;
    double dMaxX;
    double dMaxY;
    BYTE reserved544[16];
    SHORT nLayerCount;
    SHORT nCurrentLayer;
    DWORD dwEntryOffset;
    DWORD dwSharedA;
    DWORD dwSharedB;
    BYTE bCoordSys;
    BYTE bCodeA;
    BYTE bCodeB;
    BYTE bUnit;
    SHORT nAlternateLayer;
    BYTE reserved582[58];
    char szName[128];
    char szDatabase[256];
};

// OFFSET SIZE DESCRIPTION
//    0     2 flags; bit 8 set: the layer is visible; other bits kept
//    2     2 not interpreted
//    4   128 path of the layer file, NUL-terminated; its last three characters
//            (any case) give the kind: "GLB" vector, "GLT" topology
//  132   128 a layer's attribute table name (empty for none), or, for an
//            entry naming an image, the path of its second file
//  260   252 not interpreted
struct MAP_LAYER_ENTRY {
    WORD wFlags;
    BYTE reserved2[2];
    char szPath[128];
    char szTable[128];
    BYTE reserved260[252];
};

#pragma pack(pop)

static_assert(sizeof(MAP_LIST_HEADER) == 256);
static_assert(offsetof(MAP_LIST_HEADER, szVersion) == 10 && offsetof(MAP_LIST_HEADER, szFamily) == 14);
static_assert(offsetof(MAP_LIST_HEADER, nMapCount) == 128);
static_assert(sizeof(MAP_RECORD) == 1024);
static_assert(offsetof(MAP_RECORD, szFolder) == 384 && offsetof(MAP_RECORD, dMinX) == 512);
static_assert(offsetof(MAP_RECORD, dMaxY) == 536 && offsetof(MAP_RECORD, nLayerCount) == 560);
static_assert(offsetof(MAP_RECORD, nCurrentLayer) == 562 && offsetof(MAP_RECORD, dwEntryOffset) == 564);
static_assert(offsetof(MAP_RECORD, dwSharedA) == 568 && offsetof(MAP_RECORD, dwSharedB) == 572);
static_assert(offsetof(MAP_RECORD, bCoordSys) == 576 && offsetof(MAP_RECORD, bUnit) == 579);
static_assert(offsetof(MAP_RECORD, nAlternateLayer) == 580 && offsetof(MAP_RECORD, szName) == 640);
static_assert(offsetof(MAP_RECORD, szDatabase) == 768);
static_assert(sizeof(MAP_LAYER_ENTRY) == 512);
static_assert(offsetof(MAP_LAYER_ENTRY, szPath) == 4 && offsetof(MAP_LAYER_ENTRY, szTable) == 132);
static_assert(offsetof(MAP_LAYER_ENTRY, reserved260) == 260);

inline constexpr DWORD MAP_LIST_HEADER_SIZE = sizeof(MAP_LIST_HEADER);
inline constexpr DWORD MAP_RECORD_SIZE = sizeof(MAP_RECORD);
inline constexpr DWORD MAP_LAYER_ENTRY_SIZE = sizeof(MAP_LAYER_ENTRY);

// The program names a layer of a map by one byte (the layer list, the
// overview, the road graph's and the street layer's index), so a map shows
// at most this many layers.
inline constexpr int MAX_SHOWN_LAYERS = 256;

// Bit 8 of an entry's flags: the layer is drawn and can be picked.
inline constexpr WORD MAP_ENTRY_VISIBLE = 0x0100;

// What a layer entry's path names, by its last three characters in any case.
enum class MapLayerKind { None, Vector, Topology };
MapLayerKind GetMapLayerKind(const char* path);

// TRUE when the last three characters of the path, upper-cased, are one of
// the image extensions (CMP, CAL, IMG, PNG, ..., ICO, CUR): such an entry
// names a second file at entry offset 132.
BOOL IsMapImagePath(const char* path);

// A header of a new map list: "MIFLIST", "5.5", "VEmORA TOPO", no maps.
void InitMapListHeader(MAP_LIST_HEADER* header);
// TRUE when signature and version are "MIFLIST" and "5.5", both without
// regard to case.
BOOL HasMapListSignature(const MAP_LIST_HEADER& header);

// TRUE when the record's fixed text fields (name, database path) end within
// their fields.
BOOL MapRecordTextsHoldTogether(const MAP_RECORD& record);
// TRUE when both text fields of the entry end within their fields.
BOOL MapEntryTextsHoldTogether(const MAP_LAYER_ENTRY& entry);

// Replaces the folder part of a stored path by `folder`: folder + "\" + the
// path's file name (the part after its last backslash or slash). FALSE, and
// the field unchanged, when the result does not fit the field with its NUL.
BOOL RelocateStoredPath(char* field, std::size_t fieldSize, const char* folder);

// The attribute database of a map: the path recorded in its map record when
// that file exists; otherwise the map-list file's path up to the last "." of
// its file name, followed by the extension of the recorded file name (from
// its last "." on, or ".mdb" when it has none). The search bar, the row
// writer and the row deleter all open this path.
CString ResolveAttributeDatabasePath(const CString& mapListPath, const CString& recordedPath);
