#pragma once

// What a user does with an open topology layer: routes searched between its
// first nodes, the streets reached from a node, positions snapped onto the
// network, the layer drawn, a route data file built from a small graph, and
// both files saved and opened again.

class CTopoLayerProcessDoc;

void ExerciseTopology(CTopoLayerProcessDoc& doc);
