#pragma once

// Builds the route data file (".GLF", routing/routefilerecords.h) of a
// topology layer's base graph: the Floyd-Warshall all-pairs shortest routes
// with their next-node matrix, each node's outgoing links and the layer's
// line table. Temporary route positions play no part.
//
// Two builds write the same bytes. BuildInMemory holds both n x n matrices
// in memory (12n^2 bytes). BuildResumable keeps them in work files beside
// the output (".~mx", ".~pa", ".~st") and holds three rows in memory; it
// polls its clock after every row, shows progress and polls Cancel about
// every 30 seconds and checkpoints about every 2 minutes, and a cancelled
// run can be resumed later from its saved state.
//
// The output is written through a new file renamed over the old one at the
// very end, so a build that fails or is cancelled never leaves a partial
// file under the output's name and an earlier output stays whole (the only
// exception: answering No to the resume question deletes it, as asked).
// The work files are made anew for this user alone (PrivateFile) and locked
// while a build uses them; they are deleted only once the output is
// complete. A resume takes them only when they were computed from the same
// graph: the state file records the node count and a fingerprint of the
// initial matrices, and the work files must have the length of n rows.
//
// Results: 0 when the file was written; -1 when the user cancelled or the
// progress display could not be shown; -2 when the matrices do not fit in
// memory; -4 when the output cannot be created and -7 when a work file
// cannot be made or opened (neither reported); -6, after the message
// "Error in writing file" with the file's path, when a file cannot be
// written or the graph's file would be longer than the format's 32-bit
// offsets can say; -7, after "Error in opening file" with the path, when
// work files cannot be read or do not belong to this graph (they are then
// left alone). The reported errors use the program's error table with no
// owner window.

#include "platform/base/wintypes.h"

#include <functional>

class CTopoLayerProcessDoc;
class RouteBuildProgress;

class RouteFileBuilder {
public:
    // Seconds on a clock that never goes back.
    using Clock = std::function<long long()>;

    // The status texts of the two stages.
    static constexpr const char* PreparingText = "Preparing...";
    static constexpr const char* CreatingText = "Creating Map data file...";

    RouteFileBuilder(CTopoLayerProcessDoc& doc, RouteBuildProgress& progress);

    // The clock of the resumable build's progress and checkpoints (the
    // system's steady clock unless set).
    void SetClock(Clock clock) { m_clock = std::move(clock); }

    int BuildInMemory(const char* path);
    int BuildResumable(const char* path);

private:
    CTopoLayerProcessDoc& m_doc;
    RouteBuildProgress& m_progress;
    Clock m_clock;
};
