#pragma once

// The labels of places: a map names a place (a point) with a text centred
// on it, in a layer of its own (the map builder's label layer) or in the
// place's layer. When places are deleted their labels go with them.

#include "engine/CDoublePoint.h"

#include <vector>

class CEditLayerDoc;

// The live points of the layer and their ids, as they stand before an edit.
struct PlacePoint {
    DWORD id;
    CDoublePoint at;
};
std::vector<PlacePoint> LivePoints(CEditLayerDoc& layer);

// Of the points given, those the layer no longer holds live.
std::vector<CDoublePoint> GonePoints(CEditLayerDoc& layer, const std::vector<PlacePoint>& before);

// Marks deleted every live text of the layer whose box is centred on one of
// the places (to a thousandth of its height); the number deleted.
int DeletePlaceLabels(CEditLayerDoc& layer, const std::vector<CDoublePoint>& places);
