#pragma once

// What a user does with a layer once it is open: the layer drawn in a view
// (at the scale that fits its extent and at scale 1), objects picked where
// they lie, everything selected by a rectangle, moved, rotated and measured,
// and the layer saved and opened again.

#include <string>

class CEditLayerDoc;

void ExerciseLayer(CEditLayerDoc& doc);
// Draws the layer into a small memory bitmap as the layer view does.
void DrawLayerInView(CEditLayerDoc& doc);
// Saves the layer under the name in the fuzz folder and opens the file
// again in a new document.
void SaveAndReopenLayer(CEditLayerDoc& doc, const std::string& name);
