#pragma once

// The labels of places: a map names a place (a point) with a text centred
// on it in its layer of labels (the map builder's label layer: texts only).
// When places are deleted their labels go with them; a text of any other
// layer, or a second text centred on the same place, is no label and stays.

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

// A layer of labels: it holds live texts and no live point, line or region.
bool IsLabelLayer(CEditLayerDoc& layer);

// Marks deleted the label of each place in a layer of labels: the first live
// text whose box is centred on the place (to a thousandth of its height).
// The layer's last live text is never deleted. The places whose label the
// layer holds (deleted or kept as the last) leave `places`; the number
// deleted.
int DeletePlaceLabels(CEditLayerDoc& layer, std::vector<CDoublePoint>* places);
