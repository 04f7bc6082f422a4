#pragma once

// What a user does with an open topology layer: routes searched between its
// first nodes, the streets reached from a node, positions snapped onto the
// network, the layer drawn, and both files saved and opened again. (Building
// a route data file shows a progress window, whose handle record stays for
// the process: run for every input, the windows would pile up without end.)

class CTopoLayerProcessDoc;

void ExerciseTopology(CTopoLayerProcessDoc& doc);
