#pragma once

// The labels of places: a map names a place (a point) with a text in its
// layer of labels (the map builder's label layer: texts only), centred on
// the place or level beside it. When places are deleted their labels go with
// them; a text of any other layer, a second text of the same place or the
// label of another place is no label of theirs and stays.

#include "engine/geometry/CDoublePoint.h"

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

// Marks deleted the label of each place in a layer of labels: the live text
// nearest to the place of those centred on it or standing level beside it,
// above, below, right or left, with its middle on the place's line and its
// near edge within two text heights; the first such text when several stand
// alike. A text that another of the places, or one of the points `standing`,
// stands nearer to is theirs. The layer's last live text is never deleted.
// The places whose label the layer holds (deleted or kept as the last) leave
// `places`; the number deleted.
int DeletePlaceLabels(CEditLayerDoc& layer, std::vector<CDoublePoint>* places,
                      const std::vector<PlacePoint>& standing);
