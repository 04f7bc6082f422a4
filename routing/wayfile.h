#pragma once

// Way files (".way"): the route state of one route method of a map window,
// saved so that a route can be shown again later on the same map. The file
// holds no reference to the map; its node and line record indexes refer to
// the topology layer that was loaded when it was written.
//
// Byte layout, little-endian, byte-packed, with no signature, version or
// checksum; this program writes exactly these fields (bytes that another
// writer leaves after them are ignored):
//
//   OFFSET SIZE DESCRIPTION
//        0    4 route method (3, 4, 5 or 6 carry a body; any other value ends
//               the file here)
//        4    4 route tool of the view
//        8    4 route flags (2 Best Way, 4 Round Way, 8 Return)
//
//   body of methods 4, 5 and 6, from offset 12:
//        8 distance of the last result, in the display unit of its search
//        4 crossings of the last result
//        4 n, number of positions
//   n x 25 ROUTE_POSITION (kind u8, node i32, line i32, x f64, y f64)
//        4 m, number of route points
//   m x 16 route polyline, x f64, y f64 each
//
//   body of method 3, from offset 12:
//        4 n, number of relation positions
//   n x 25 ROUTE_POSITION
//        4 m, number of result vertices
//   m x 18 GRAPHIC_VERTEX (flags u16, x f64, y f64)
//
// Positions are stored as the view holds them between searches: on a node,
// its node index and line -1; on a line, node -1 and its line record index.
//
// Reading takes nothing from a file that does not hold together: it must be
// at least as long as its counts say, every position must be of a known
// kind and lie on a node or on a line (and, when the road graph is given,
// at one of its nodes or on one of its lines, so that a file of another map
// is refused), and every coordinate must be finite.

#include "routing/toporecords.h"

#include "engine/geometry/CDoublePoint.h"
#include "engine/records/records.h"

#include "platform/base/CString.h"
#include "platform/base/wintypes.h"

#include <cstddef>
#include <functional>
#include <type_traits>
#include <vector>

#pragma pack(push, 1)

// OFFSET SIZE DESCRIPTION
//      0    4 route method
//      4    4 route tool
//      8    4 route flags
struct WAY_FILE_HEADER {
    LONG nMethod;
    LONG nTool;
    LONG nFlags;
};

#pragma pack(pop)

static_assert(sizeof(WAY_FILE_HEADER) == 12);
static_assert(offsetof(WAY_FILE_HEADER, nTool) == 4 && offsetof(WAY_FILE_HEADER, nFlags) == 8);
static_assert(sizeof(GRAPHIC_VERTEX) == 18 && sizeof(CDoublePoint) == 16);

// What a way file holds. For methods 4 to 6, distance, crossings, positions
// and points; for method 3, positions and vertices; other methods only the
// header.
struct WayFileContent {
    WAY_FILE_HEADER header{};
    double distance = 0.0;
    LONG crossings = 0;
    std::vector<ROUTE_POSITION> positions;
    std::vector<CDoublePoint> points;
    std::vector<GRAPHIC_VERTEX> vertices;
};

// TRUE when the method's state goes into a way file body.
constexpr bool WayMethodHasBody(LONG method) { return method >= 3 && method <= 6; }

// The bytes of a way file.
std::vector<BYTE> FormatWayFile(const WayFileContent& content);

// Whether a position lies on the road graph of the map that reads the file
// (CTopoLayerDoc::HoldsRoutePosition); FALSE with *why saying how it misses.
using WayPositionCheck = std::function<BOOL(const ROUTE_POSITION& position, CString* why)>;

// Reads a way file from its bytes into *out. TRUE when it holds together
// (every position checked against the graph when a check is given);
// otherwise FALSE, *out left alone and *why saying what is wrong.
BOOL ParseWayFile(const BYTE* data, std::size_t size, const WayPositionCheck& onGraph, WayFileContent* out,
                  CString* why);
