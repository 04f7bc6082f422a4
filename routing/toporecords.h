#pragma once

// The records of the road graph: the header, node and link records of a
// topology file (".glt"), the saved copy of a record that a route position
// changed, and the route position itself, with the route method codes and
// flags that the main frame, the route view and way files share.
//
// A topology file is, byte-packed and little-endian, with no gap:
//
//   TOPO_HEADER            1024 bytes
//   node block             node count x 64 bytes (TOPO_NODE), node i at 1024 + 64 x i
//   link block             link-block-size bytes (TOPO_LINK records); the
//                          links of one node are consecutive
//
// Node i of the graph is point record i of the layer's point table; every
// link runs along one line record of the layer's line table.

#include "engine/geometry/CDoublePoint.h"
#include "engine/records/records.h"

#include "platform/base/CArray.h"
#include "platform/base/wintypes.h"

#include <cstddef>
#include <type_traits>

#pragma pack(push, 1)

// The header has the layout of LAYER_HEADER and starts as a copy of the
// layer's header; only these fields mean something of their own. Every other
// byte keeps what the file (or the layer header copy) holds.
//
// OFFSET SIZE DESCRIPTION
//  0x000   10 signature "GLT", NUL-padded (not tested on reading)
//  0x00a    4 version "5.5" (not tested on reading)
//  0x00e  242 family word "VEMORA TOPO", NUL-terminated
//  0x100    1 coordinate-system code (copied from the layer, not interpreted)
//  0x101    1 unit code of link costs and node coordinates
//  0x234    4 node count
//  0x24c    4 link block size in bytes (link count x 64)
//  0x340   16 normal road display style (LINE_STYLE)
//  0x390   16 closed road display style
//  0x3a0   16 one-way road display style
struct TOPO_HEADER {
    char szSignature[10];
    char szVersion[4];
    char szFamily[242];
    BYTE bCoordSys;
    BYTE bUnit;
    BYTE reserved102[0x234 - 0x102];
    DWORD dwNodeCount;
    BYTE reserved238[0x24c - 0x238];
    DWORD dwLinkBytes;
    BYTE reserved250[0x340 - 0x250];
    LINE_STYLE normalStyle;
    BYTE reserved350[0x390 - 0x350];
    LINE_STYLE closedStyle;
    LINE_STYLE oneWayStyle;
    BYTE reserved3b0[0x400 - 0x3b0];
};

// One node: the layout of an OBJECT_RECORD with two fields of its own.
//
// OFFSET SIZE DESCRIPTION
//      0    8 not interpreted (kept as read; zero in temporary nodes)
//      8    8 x in map units
//     16    8 y in map units
//     24   32 not interpreted
//     56    4 link count
//     60    4 index of the node's first link record in its link block
struct TOPO_NODE {
    BYTE reserved0[8];
    double x;
    double y;
    BYTE reserved24[32];
    DWORD dwLinkCount;
    DWORD dwFirstLink;
};

// One directed link from its owning node to a target node along one line.
//
// OFFSET SIZE DESCRIPTION
//      0    2 not interpreted
//      2    2 direction bits: bit 0 travel from the owning node to the target is
//             allowed, bit 1 travel from the target to the owning node (other
//             bits kept)
//      4    4 object id of the line
//      8    4 record index of the line in the layer's line table (temporary
//             line pieces continue the numbering)
//     12    4 not interpreted
//     16    4 target node index
//     20    8 not interpreted
//     28    8 cost: the line's length in the topology unit
//     36   28 not interpreted
struct TOPO_LINK {
    WORD reserved0;
    WORD wDirection;
    DWORD dwLineId;
    DWORD dwLineIndex;
    BYTE reserved12[4];
    DWORD dwTarget;
    BYTE reserved20[8];
    double dCost;
    BYTE reserved36[28];
};

// A base node or link record as it was before a route position changed it.
//
// OFFSET SIZE DESCRIPTION
//      0    4 record index in the base node or link block
//      4   64 the record's bytes (TOPO_NODE or TOPO_LINK)
struct SAVED_TOPO_RECORD {
    DWORD dwIndex;
    BYTE record[64];
};

// A position picked for a route, as the route view keeps it and way files
// store it.
//
// OFFSET SIZE DESCRIPTION
//      0    1 kind (ROUTE_START, ROUTE_AGENT, ROUTE_END, ROUTE_RELATION)
//      1    4 node index on a node; -1 while on a line; between inserting and
//             removing the route positions, the temporary node of a position on
//             a line (node count or more)
//      5    4 line record index on a line; -1 on a node
//      9    8 x of the snapped point in map units
//     17    8 y
struct ROUTE_POSITION {
    BYTE bKind;
    LONG nNode;
    LONG nLine;
    double x;
    double y;
};

#pragma pack(pop)

static_assert(sizeof(TOPO_HEADER) == 1024);
static_assert(offsetof(TOPO_HEADER, szVersion) == 0x00a && offsetof(TOPO_HEADER, szFamily) == 0x00e);
static_assert(offsetof(TOPO_HEADER, bCoordSys) == 0x100 && offsetof(TOPO_HEADER, bUnit) == 0x101);
static_assert(offsetof(TOPO_HEADER, dwNodeCount) == 0x234 && offsetof(TOPO_HEADER, dwLinkBytes) == 0x24c);
static_assert(offsetof(TOPO_HEADER, normalStyle) == 0x340 && offsetof(TOPO_HEADER, closedStyle) == 0x390);
static_assert(offsetof(TOPO_HEADER, oneWayStyle) == 0x3a0);

static_assert(sizeof(TOPO_NODE) == 64);
static_assert(offsetof(TOPO_NODE, x) == 8 && offsetof(TOPO_NODE, y) == 16);
static_assert(offsetof(TOPO_NODE, dwLinkCount) == 56 && offsetof(TOPO_NODE, dwFirstLink) == 60);

static_assert(sizeof(TOPO_LINK) == 64);
static_assert(offsetof(TOPO_LINK, wDirection) == 2 && offsetof(TOPO_LINK, dwLineId) == 4);
static_assert(offsetof(TOPO_LINK, dwLineIndex) == 8 && offsetof(TOPO_LINK, dwTarget) == 16);
static_assert(offsetof(TOPO_LINK, dCost) == 28);

static_assert(sizeof(SAVED_TOPO_RECORD) == 68 && offsetof(SAVED_TOPO_RECORD, record) == 4);

static_assert(sizeof(ROUTE_POSITION) == 25);
static_assert(offsetof(ROUTE_POSITION, nNode) == 1 && offsetof(ROUTE_POSITION, nLine) == 5);
static_assert(offsetof(ROUTE_POSITION, x) == 9 && offsetof(ROUTE_POSITION, y) == 17);

static_assert(std::is_trivially_copyable_v<TOPO_HEADER> && std::is_trivially_copyable_v<ROUTE_POSITION>);

inline constexpr DWORD TOPO_HEADER_SIZE = sizeof(TOPO_HEADER);
inline constexpr DWORD TOPO_RECORD_SIZE = 64;

// Kinds of ROUTE_POSITION.
inline constexpr BYTE ROUTE_START = 1;
inline constexpr BYTE ROUTE_AGENT = 2;
inline constexpr BYTE ROUTE_END = 3;
inline constexpr BYTE ROUTE_RELATION = 4;

// Route method codes.
inline constexpr DWORD ROUTE_METHOD_NONE = 0;
inline constexpr DWORD ROUTE_METHOD_RELATION = 3;
inline constexpr DWORD ROUTE_METHOD_SHORTEST_PATH = 4;
inline constexpr DWORD ROUTE_METHOD_NEAREST_ONE_TO_N = 5;
inline constexpr DWORD ROUTE_METHOD_NEAREST_N_TO_ONE = 6;
inline constexpr DWORD ROUTE_METHOD_EDIT_POINT = 7;

// Route flags, set beside the method.
inline constexpr DWORD ROUTE_FLAG_BEST_WAY = 2;
inline constexpr DWORD ROUTE_FLAG_ROUND_WAY = 4;
inline constexpr DWORD ROUTE_FLAG_RETURN = 8;

// The vertex flags of a vertex where a route position splits its line.
inline constexpr WORD VERTEX_SPLIT = 0x0004;

// The stops a best-order route can have: the route view records up to 8
// agents and then still takes a start and an end, and a round trip appends a
// copy of the start.
inline constexpr int MAX_ROUTE_STOPS = 11;

using RoutePositionArray = CArray<ROUTE_POSITION, const ROUTE_POSITION&>;
using DoublePointArray = CArray<CDoublePoint, const CDoublePoint&>;
