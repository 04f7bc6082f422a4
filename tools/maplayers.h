#pragma once

// Filling the layers of a built map through the program's own layer
// documents, so that what is written is exactly what the program would write
// after making the same objects itself:
//
// - the street layer, a topology layer: point record i is junction node i,
//   line record k is street segment k (its vertices, direction bits, the ids
//   of its end points and its end nodes), and the road graph over them with
//   the links of each node consecutive and the segment lengths as costs;
// - a layer of lines without a graph, such as the ways for walking: line
//   record k is segment k;
// - the label layer: one text per street label or place, centred on its
//   position and turned along its street, its letters sized against the
//   map's start scale (roadstyles.h);
// - the place layer: one point per named place, drawn with the symbol of its
//   kind (places.h).
//
// Every layer is in metres (unit code 4) and carries a family word of its own
// in its header, by which the map's ".ini" names it. Each Fill function
// starts from a new layer's header and empty blocks; it returns 1, or -2 when
// memory ran out (the document is then only fit to be destroyed).

#include "tools/StreetLabels.h"
#include "tools/StreetNetwork.h"
#include "tools/places.h"
#include "tools/roadstyles.h"

#include "platform/base/wintypes.h"

#include <string>
#include <vector>

class CEditLayerDoc;
class CTopoLayerDoc;

// The unit of every built layer: metres.
inline constexpr BYTE MAP_UNIT_METRE = 4;

// How a layer is known: its name (shown by the program) and the family word
// of its header.
struct LayerIdentity {
    std::string name;
    std::string key;
};

// The street network as a topology layer, each segment drawn in its style
// (`styles`, one per segment), and the road graph's display styles those
// of roadstyles.h. The ids the line records receive come back in `lineIds`,
// one per segment.
int FillStreetLayer(CTopoLayerDoc& doc, const LayerIdentity& identity, const StreetNetwork& network,
                    const std::vector<RoadStyle>& styles, std::vector<DWORD>* lineIds);

// The segments of a network as lines of a plain layer, each drawn in its
// style (`styles`, one per segment), the layer's own line style `own`. The
// ids the line records receive come back in `lineIds`, one per segment.
int FillLineLayer(CEditLayerDoc& doc, const LayerIdentity& identity, const StreetNetwork& network,
                  const RoadStyle& own, const std::vector<RoadStyle>& styles, std::vector<DWORD>* lineIds);

// A layer with no objects.
int FillEmptyLayer(CEditLayerDoc& doc, const LayerIdentity& identity);

// A name's box at the start scale, in map units, written in letters of
// `pixels` pixels.
LabelSize MeasureLabel(const std::string& text, int pixels, double startScale);

// One label of the label layer, its letters `pixels` pixels high at the
// start scale.
struct MapLabel {
    LabelPlacement placement;
    int pixels = 10;
};

// The labels as texts, each centred on its point and turned by its angle.
// The id of each text comes back in `textIds`.
int FillLabelLayer(CEditLayerDoc& doc, const LayerIdentity& identity, const std::vector<MapLabel>& labels,
                   double startScale, std::vector<DWORD>* textIds);

// One point per position, drawn with its symbol (one per position). The id
// of each point comes back in `pointIds`.
int FillPlaceLayer(CEditLayerDoc& doc, const LayerIdentity& identity, const std::vector<MapPoint>& places,
                   const std::vector<PlaceSymbol>& symbols, std::vector<DWORD>* pointIds);
