#include "app/map/placelabels.h"

#include "engine/documents/CEditLayerDoc.h"
#include "engine/geometry/objectgeometry.h"
#include "engine/records/records.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace {

// The middle of a text's box: the anchor is its top-left corner, the text
// runs along (cos a, -sin a) and its lines go down along (sin a, cos a).
CDoublePoint TextCentre(const OBJECT_RECORD& record, const TEXT_HEADER& header)
{
    const double a = header.lf.lfOrientation / 10.0 * GeometryPi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double w = record.x2;
    const double h = record.y2;
    return CDoublePoint(record.x1 + (c * w + s * h) / 2.0, record.y1 + (c * h - s * w) / 2.0);
}

bool IsLive(const OBJECT_RECORD& record) { return !(record.wType & OBJ_DELETED); }

// A live text of a layer as a place's label is looked for.
struct LabelText {
    DWORD id;
    CDoublePoint centre;
    double width;
    double height;
    bool level;
};

std::vector<LabelText> LiveTexts(CEditLayerDoc& layer)
{
    std::vector<LabelText> texts;
    const int first = layer.GetPointRecordCount() + layer.GetLineRecordCount() + layer.GetRegionRecordCount();
    const int end = first + layer.GetTextRecordCount();
    for (int i = first; i < end; ++i) {
        OBJECT_RECORD record{};
        void* data = nullptr;
        if (layer.GetIndexRecord(&record, &data, i) != 1 || !IsLive(record) || !data || record.dwCount == 0)
            continue;
        TEXT_HEADER header;
        std::memcpy(&header, data, sizeof header);
        texts.push_back({record.dwId, TextCentre(record, header), std::fabs(record.x2), std::fabs(record.y2),
                         header.lf.lfOrientation == 0});
    }
    return texts;
}

// How far a place's name may stand from it, in text heights: the map builder
// leaves less than one between a place and its name.
constexpr double kLabelReach = 2.0;

// Where a text stands as the name of a place: centred on it (any rotation),
// or level and beside it as the map builder writes the names of places,
// above, below, right or left of it: the middle of the text on the place's
// vertical or horizontal line (to a thousandth of its height) and its near
// edge within reach. The answer orders the texts of a place, nearest first:
// minus infinity when centred, else the gap between the place and that edge.
std::optional<double> GapToPlace(const LabelText& text, const CDoublePoint& place)
{
    const double tolerance = text.height / 1000.0;
    const double dx = std::fabs(text.centre.x - place.x);
    const double dy = std::fabs(text.centre.y - place.y);
    if (dx <= tolerance && dy <= tolerance)
        return -std::numeric_limits<double>::infinity();
    if (!text.level || (dx > tolerance && dy > tolerance))
        return std::nullopt;
    const double gap = dx <= tolerance ? dy - text.height / 2.0 : dx - text.width / 2.0;
    if (gap > kLabelReach * text.height)
        return std::nullopt;
    return gap;
}

// The place's label among the texts: the nearest that stands as its name and
// that no rival place stands nearer to.
std::vector<LabelText>::iterator NearestLabel(std::vector<LabelText>& texts, const CDoublePoint& place,
                                              const std::vector<CDoublePoint>& rivals)
{
    auto best = texts.end();
    double bestGap = 0.0;
    for (auto text = texts.begin(); text != texts.end(); ++text) {
        const std::optional<double> gap = GapToPlace(*text, place);
        if (!gap || (best != texts.end() && *gap >= bestGap))
            continue;
        const bool nearerToARival = std::any_of(rivals.begin(), rivals.end(), [&](const CDoublePoint& rival) {
            const std::optional<double> theirs = GapToPlace(*text, rival);
            return theirs && *theirs < *gap;
        });
        if (!nearerToARival) {
            best = text;
            bestGap = *gap;
        }
    }
    return best;
}

} // namespace

std::vector<PlacePoint> LivePoints(CEditLayerDoc& layer)
{
    std::vector<PlacePoint> points;
    const int count = layer.GetPointRecordCount();
    for (int i = 0; i < count; ++i) {
        OBJECT_RECORD record{};
        if (layer.GetRecordAt(&record, i) == 1 && IsLive(record))
            points.push_back({record.dwId, CDoublePoint(record.x1, record.y1)});
    }
    return points;
}

std::vector<CDoublePoint> GonePoints(CEditLayerDoc& layer, const std::vector<PlacePoint>& before)
{
    std::vector<CDoublePoint> gone;
    for (const PlacePoint& point : before) {
        OBJECT_RECORD record{};
        if (layer.FindIndexRecordById(&record, point.id) < 0 || !IsLive(record))
            gone.push_back(point.at);
    }
    return gone;
}

bool IsLabelLayer(CEditLayerDoc& layer)
{
    return layer.GetTextCount() > 0 && layer.GetPointCount() == 0 && layer.GetLineCount() == 0 &&
           layer.GetRegionCount() == 0;
}

int DeletePlaceLabels(CEditLayerDoc& layer, std::vector<CDoublePoint>* places,
                      const std::vector<PlacePoint>& standing)
{
    if (places->empty())
        return 0;
    // The texts first: deleting changes the blocks the record data lies in.
    std::vector<LabelText> texts = LiveTexts(layer);
    const std::vector<CDoublePoint> gone = *places;
    std::vector<DWORD> labels;
    places->clear();
    // The places that might own a text as well: the standing ones and the
    // gone ones; a text strictly nearer to one of them is its label (a place
    // among them is never strictly nearer to a text than itself).
    std::vector<CDoublePoint> rivals;
    for (const PlacePoint& point : standing)
        rivals.push_back(point.at);
    rivals.insert(rivals.end(), gone.begin(), gone.end());
    for (std::size_t k = 0; k < gone.size(); ++k) {
        const auto label = NearestLabel(texts, gone[k], rivals);
        if (label == texts.end()) {
            places->push_back(gone[k]);
            continue;
        }
        labels.push_back(label->id);
        texts.erase(label);
    }
    // A layer keeps its last live text.
    const int room = std::max(0, layer.GetTextCount() - 1);
    if (labels.size() > static_cast<std::size_t>(room))
        labels.resize(static_cast<std::size_t>(room));
    for (DWORD id : labels)
        layer.DeleteObject(id, 0);
    if (!labels.empty())
        layer.SetModifiedFlag(TRUE);
    return static_cast<int>(labels.size());
}
