/*
 * Finds the text labels that belong to deleted places and deletes them too. The caller takes
 * LivePoints before an edit and GonePoints after it, then passes the lost positions to
 * DeletePlaceLabels for a layer that IsLabelLayer accepts. Labels and places are matched by
 * position alone, since no id links them.
 */
#include "app/placelabels.h"

#include "engine/CEditLayerDoc.h"
#include "engine/objectgeometry.h"
#include "engine/records.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The middle of a text's box: the anchor is its top-left corner, the text
// runs along (cos a, -sin a) and its lines go down along (sin a, cos a).
CDoublePoint TextCentre(const OBJECT_RECORD& record, const TEXT_HEADER& header)
{
    // The orientation is in tenths of a degree. A box 100 wide and 20 high has its centre at (+50,
    // +10) from the anchor when level, and at (+10, -50) when turned to 900.
    const double a = header.lf.lfOrientation / 10.0 * GeometryPi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    const double w = record.x2;
    const double h = record.y2;
    return CDoublePoint(record.x1 + (c * w + s * h) / 2.0, record.y1 + (c * h - s * w) / 2.0);
}

bool IsLive(const OBJECT_RECORD& record) { return !(record.wType & OBJ_DELETED); }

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
        // A point is gone when its id is no longer found or when its record is marked deleted; the
        // position comes from the earlier list.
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

int DeletePlaceLabels(CEditLayerDoc& layer, std::vector<CDoublePoint>* places)
{
    if (places->empty())
        return 0;
    // The ids first: deleting changes the blocks the record data lies in.
    std::vector<DWORD> labels;
    // Texts come last in the index, after points, lines and regions. With 3, 2 and 1 of those
    // records and 4 texts, the loop runs from 6 to 9.
    const int first = layer.GetPointRecordCount() + layer.GetLineRecordCount() + layer.GetRegionRecordCount();
    const int end = first + layer.GetTextRecordCount();
    for (int i = first; i < end && !places->empty(); ++i) {
        OBJECT_RECORD record{};
        void* data = nullptr;
        if (layer.GetIndexRecord(&record, &data, i) != 1 || !IsLive(record) || !data ||
            record.dwCount == 0)
            continue;
        TEXT_HEADER header;
        std::memcpy(&header, data, sizeof header);
        const CDoublePoint centre = TextCentre(record, header);
        // The height may be negative, hence fabs; a height of 500 allows 0.5 in each direction.
        const double tolerance = std::fabs(record.y2) / 1000.0;
        for (auto place = places->begin(); place != places->end(); ++place)
            if (std::fabs(centre.x - place->x) <= tolerance && std::fabs(centre.y - place->y) <= tolerance) {
                labels.push_back(record.dwId);
                // Taking the place out stops a second text from matching it. The erase invalidates
                // the iterator, so the loop must end here.
                places->erase(place);
                break;
            }
    }
    // A layer keeps its last live text.
    const int room = std::max(0, layer.GetTextCount() - 1);
    // With 3 live texts the room is 2, so a third match, the last in index order, is kept although
    // its place has already left the list.
    if (labels.size() > static_cast<std::size_t>(room))
        labels.resize(static_cast<std::size_t>(room));
    for (DWORD id : labels)
        layer.DeleteObject(id, 0);
    if (!labels.empty())
        layer.SetModifiedFlag(TRUE);
    return static_cast<int>(labels.size());
}
