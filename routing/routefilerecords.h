#pragma once

// The records of a route data file (".GLF"): the all-pairs shortest routes of
// one topology layer's base graph, so that a route between two nodes is read
// from disk instead of searched. With n the node count of the layer and m
// its line record count, the file is, little-endian, byte-packed, with no
// gap:
//
//   OFFSET                    SIZE   DESCRIPTION
//   0                         256    ROUTE_FILE_HEADER
//   256                       4n     point ids: the object id of point record i (node i)
//   256 + 4n                  8n^2   distance matrix, f64, row-major: the cost of the
//                                    shortest route from i to j in the topology unit;
//                                    0.0 for no route (and on the diagonal)
//   256 + 4n + 8n^2           4n^2   next-node matrix, u32, row-major: the node that
//                                    follows i on that route (j for a direct link);
//                                    meaningless where the distance is 0.0
//   256 + 4n + 12n^2          8n     link index: per node (entry count, file offset of
//                                    its list)
//   link index + 8n           8e     link lists, node after node: ROUTE_LINK_ENTRY for
//                                    each target the node has a link to with bit 0
//                                    set, in link order, with the line of its
//                                    cheapest link (of equal costs, the earliest)
//   line table offset         12m    line table: ROUTE_LINE_ENTRY per line record, in
//                                    line table order; it ends the file
//
// Every offset is a u32, so a file is at most 4 GiB long; a graph whose file
// would be longer has no route data file.
//
// The resumable build keeps the matrices in work files beside the output,
// named after the output path without its extension: ".~mx" the distance
// matrix row by row (8n bytes a row), ".~pa" the next-node matrix (4n bytes a
// row) and ".~st" the state it resumes from (ROUTE_RESUME_STATE).

#include "platform/base/wintypes.h"

#include <cstddef>

#pragma pack(push, 1)

// OFFSET SIZE DESCRIPTION
//      0    1 1
//      1    4 version "1.0", NUL-terminated
//      5    4 offset of the point ids: 256
//      9    4 n, the node count
//     13    4 m, the line record count
//     17    4 offset of the distance matrix: 256 + 4n
//     21    4 offset of the next-node matrix: 256 + 4n + 8n^2
//     25    4 offset of the link index: 256 + 4n + 12n^2
//     29    4 offset of the link lists: link index offset + 8n
//     33    4 offset of the line table (the file length before the line table)
//     37    1 unit code of the vector layer's header
//     38  218 zero
struct ROUTE_FILE_HEADER {
    BYTE bKind;
    char szVersion[4];
    DWORD dwPointIdOffset;
    DWORD dwNodeCount;
    DWORD dwLineCount;
    DWORD dwDistanceOffset;
    DWORD dwNextNodeOffset;
    DWORD dwLinkIndexOffset;
    DWORD dwLinkListOffset;
    DWORD dwLineTableOffset;
    BYTE bUnit;
    BYTE reserved[218];
};

// One entry of the link index.
//
// OFFSET SIZE DESCRIPTION
//      0    4 number of entries in the node's list
//      4    4 file offset of the node's list
struct ROUTE_LINK_INDEX {
    DWORD dwCount;
    DWORD dwOffset;
};

// One entry of a node's link list.
//
// OFFSET SIZE DESCRIPTION
//      0    4 target node
//      4    4 object id of the line of the cheapest link to it
struct ROUTE_LINK_ENTRY {
    DWORD dwTarget;
    DWORD dwLineId;
};

// One entry of the line table.
//
// OFFSET SIZE DESCRIPTION
//      0    4 line object id
//      4    4 from-point id
//      8    4 to-point id
struct ROUTE_LINE_ENTRY {
    DWORD dwLineId;
    DWORD dwFromPointId;
    DWORD dwToPointId;
};

// The ".~st" work file: where a cancelled build goes on, and the graph its
// work files were computed from. A resume takes the files only when the
// graph is still the same one.
//
// OFFSET SIZE DESCRIPTION
//      0    4 k: the outer step under way (n once every step is done)
//      4    4 i: the last row of step k that is finished
//      8    4 j: n
//     12    4 n of the graph
//     16    8 fingerprint of the graph's initial matrices (FNV-1a, 64 bits)
struct ROUTE_RESUME_STATE {
    DWORD dwStep;
    DWORD dwRow;
    DWORD dwColumn;
    DWORD dwNodeCount;
    unsigned long long qwFingerprint;
};

#pragma pack(pop)

static_assert(sizeof(ROUTE_FILE_HEADER) == 256);
static_assert(offsetof(ROUTE_FILE_HEADER, szVersion) == 1 && offsetof(ROUTE_FILE_HEADER, dwPointIdOffset) == 5);
static_assert(offsetof(ROUTE_FILE_HEADER, dwNodeCount) == 9 && offsetof(ROUTE_FILE_HEADER, dwLineCount) == 13);
static_assert(offsetof(ROUTE_FILE_HEADER, dwDistanceOffset) == 17);
static_assert(offsetof(ROUTE_FILE_HEADER, dwNextNodeOffset) == 21);
static_assert(offsetof(ROUTE_FILE_HEADER, dwLinkIndexOffset) == 25);
static_assert(offsetof(ROUTE_FILE_HEADER, dwLinkListOffset) == 29);
static_assert(offsetof(ROUTE_FILE_HEADER, dwLineTableOffset) == 33);
static_assert(offsetof(ROUTE_FILE_HEADER, bUnit) == 37 && offsetof(ROUTE_FILE_HEADER, reserved) == 38);
static_assert(sizeof(ROUTE_LINK_INDEX) == 8 && sizeof(ROUTE_LINK_ENTRY) == 8);
static_assert(sizeof(ROUTE_LINE_ENTRY) == 12 && offsetof(ROUTE_LINE_ENTRY, dwToPointId) == 8);
static_assert(sizeof(ROUTE_RESUME_STATE) == 24 && offsetof(ROUTE_RESUME_STATE, qwFingerprint) == 16);

inline constexpr BYTE ROUTE_FILE_KIND = 1;
inline constexpr char ROUTE_FILE_VERSION[4] = "1.0";
inline constexpr DWORD ROUTE_FILE_HEADER_SIZE = sizeof(ROUTE_FILE_HEADER);
// The largest file the 32-bit offsets can describe.
inline constexpr unsigned long long ROUTE_FILE_MAX_SIZE = 0xFFFFFFFFull;

// The offsets of a file of n nodes, e link list entries and m lines,
// worked out in 64 bits. Fits() is FALSE when the file would be longer than
// its offsets can say.
struct RouteFileLayout {
    unsigned long long pointIds;
    unsigned long long distances;
    unsigned long long nextNodes;
    unsigned long long linkIndex;
    unsigned long long linkLists;
    unsigned long long lineTable;
    unsigned long long fileSize;

    bool Fits() const { return fileSize <= ROUTE_FILE_MAX_SIZE; }
};

constexpr RouteFileLayout MakeRouteFileLayout(unsigned long long n, unsigned long long entries,
                                              unsigned long long m)
{
    RouteFileLayout layout{};
    if (n > 0x10000) {
        // 8n^2 alone is beyond 4 GiB (and beyond 64 bits for the largest n).
        layout.fileSize = ~0ull;
        return layout;
    }
    layout.pointIds = ROUTE_FILE_HEADER_SIZE;
    layout.distances = layout.pointIds + 4 * n;
    layout.nextNodes = layout.distances + 8 * n * n;
    layout.linkIndex = layout.nextNodes + 4 * n * n;
    layout.linkLists = layout.linkIndex + 8 * n;
    layout.lineTable = layout.linkLists + 8 * entries;
    layout.fileSize = layout.lineTable + 12 * m;
    return layout;
}
