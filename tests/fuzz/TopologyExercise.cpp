/*
 * Runs the route searches on an open topology layer, then draws it, saves it and opens the saved
 * copy in a second document. The searches share a small set of start nodes, which also become the
 * stops of the multi-stop searches.
 */
#include "tests/fuzz/TopologyExercise.h"

#include "tests/fuzz/FuzzSession.h"
#include "tests/fuzz/LayerExercise.h"

#include "routing/CTopoLayerProcessDoc.h"

#include "engine/geometry/objectmeasures.h"

#include <algorithm>

namespace {

// Searches between the first few nodes reach every part of the search code
// while keeping one input fast.
constexpr DWORD SearchedNodes = 5;

void SearchRoutes(CTopoLayerProcessDoc& doc)
{
    // Every ordered pair is tried, a node with itself included, so five nodes give 25 searches.
    const DWORD nodes = std::min(doc.GetNodeCount(), SearchedNodes);
    for (DWORD a = 0; a < nodes; ++a)
        for (DWORD b = 0; b < nodes; ++b) {
            CDWordArray path, lines;
            double cost = 0.0;
            if (doc.FindShortestPath(a, b, &path, &cost))
                doc.PathToLineIds(path, &lines);
            DWORD line = 0;
            doc.FindCheapestLink(a, b, &cost, &line);
        }
    // The searches below start from node 0, which an empty network does not have.
    if (nodes == 0)
        return;
    VertexArray reached;
    doc.ReachBySteps(0, TRUE, TRUE, 3, &reached);
    reached.RemoveAll();
    doc.ReachByDistance(0, TRUE, FALSE, 0, 500.0, &reached, 4);
    RoutePositionArray stops;
    for (DWORD n = 0; n < nodes; ++n) {
        CDoublePoint p;
        // A node without a point is left out, so there may be fewer stops than nodes, even none.
        if (!doc.GetNodePoint(static_cast<int>(n), &p))
            continue;
        stops.Add(ROUTE_POSITION{1, static_cast<LONG>(n), -1, p.x, p.y});
        // One unit off the node, so that snapping has a distance to bridge.
        double x = p.x + 1.0, y = p.y - 1.0;
        int index = -1;
        doc.SnapToNetwork(&x, &y, 1.0, &index);
        doc.FindNodeAt(p.x, p.y);
    }
    CDWordArray path;
    double cost = 0.0;
    doc.FindMultiStopRoute(stops, &path, &cost);
    DWORD chosen = 0;
    doc.FindNearestNToOne(stops, &chosen, &path, &cost);
    doc.FindNearestOneToN(stops, &chosen, &path, &cost);
}

} // namespace

void ExerciseTopology(CTopoLayerProcessDoc& doc)
{
    SearchRoutes(doc);
    DrawLayerInView(doc);
    const std::string saved = FuzzFilePath("saved.glt");
    if (doc.OnSaveDocument(saved.c_str())) {
        CTopoLayerProcessDoc again;
        again.OnOpenDocument(saved.c_str());
    }
}
