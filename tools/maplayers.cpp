#include "tools/maplayers.h"

#include "routing/CTopoLayerDoc.h"
#include "routing/toporecords.h"

#include "engine/blocks/BlockLock.h"
#include "engine/documents/CEditLayerDoc.h"
#include "engine/geometry/objectgeometry.h"
#include "engine/records/records.h"
#include "engine/stringutil.h"

#include "platform/base/CException.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace {

// Streets are drawn in the styles of their classes; their junction points
// are not drawn (they are there for the road graph and are still snapped to).
constexpr WORD kStreetDisplay = LAYER_SHOW_ALL & ~LAYER_SHOW_POINTS;

// Labels: letters of a sans-serif VNI face, which reads the names' bytes as
// VNI. The font is given at four times the size it has at the start scale
// (with a reference scale four times the start scale), so that the size
// measured for each text is not spoilt by the rounding of a small font.
constexpr const char* kLabelFace = "VNI-Helve";
constexpr double kLabelMeasureFactor = 4.0;
constexpr COLORREF kLabelColour = RGB(32, 32, 96);

// A new layer's header and blocks, with the built map's unit and the layer's
// name and family word.
void StartLayer(CEditLayerDoc& doc, const LayerIdentity& identity)
{
    doc.InitHeader();
    doc.SetLayerProperties(identity.name.c_str(), 1, MAP_UNIT_METRE, 0, 0, 0, 0, 0, 0, 0);
    SetFieldText(doc.m_header.szFamily, identity.key.c_str());
}

// Adds a point; its id, or 0 when the store refused it.
DWORD AddPoint(CEditLayerDoc& doc, const MapPoint& p)
{
    GRAPHIC_OBJECT object;
    std::memset(&object, 0, sizeof object);
    object.record.wType = TYPE_POINT;
    object.record.x1 = p.x;
    object.record.y1 = p.y;
    return doc.AddObject(&object, FALSE) == 1 ? object.record.dwId : 0;
}

// Adds a line of one part through `vertices`, its record first filled in by
// `record`; its id, or 0 when the store refused it.
DWORD AddLine(CEditLayerDoc& doc, const std::vector<MapPoint>& vertices, const OBJECT_RECORD* record = nullptr)
{
    GRAPHIC_OBJECT object;
    std::memset(&object, 0, sizeof object);
    if (record)
        object.record = *record;
    object.record.wType = TYPE_POLYLINE;
    CMemBlock::Init(&object.data);
    CMemBlock::Lock(&object.data);
    bool first = true;
    for (const MapPoint& v : vertices) {
        CMemBlock::AppendVertex(&object.data, GRAPHIC_VERTEX{first ? VERTEX_PART_START : WORD(0), v.x, v.y});
        first = false;
    }
    CMemBlock::Unlock(&object.data);
    object.record.dwCount = object.data.m_dwUsedSize / sizeof(GRAPHIC_VERTEX);

    const DWORD lineCount = doc.m_header.dwLineCount;
    const int added = doc.AddObject(&object, FALSE);
    const DWORD id = object.record.dwId;
    FreeGraphicObject(&object);
    // The store keeps a line only when it has two distinct vertices; the
    // graph needs every segment at its index.
    return added == 1 && doc.m_header.dwLineCount == lineCount + 1 ? id : 0;
}

// Adds a street segment as a line of one part; its id, or 0 when the store
// refused it.
DWORD AddSegment(CEditLayerDoc& doc, const StreetSegment& segment, const std::vector<DWORD>& pointIds)
{
    OBJECT_RECORD r;
    std::memset(&r, 0, sizeof r);
    r.wDirection = segment.directions;
    r.dwFromNode = static_cast<DWORD>(segment.from);
    r.dwToNode = static_cast<DWORD>(segment.to);
    // A one-way street names its end points in the order of travel; the
    // direction bits stay relative to the order of its vertices.
    const bool againstVertices = segment.directions == DIR_BACKWARD;
    r.dwFromPointId = pointIds[againstVertices ? segment.to : segment.from];
    r.dwToPointId = pointIds[againstVertices ? segment.from : segment.to];
    return AddLine(doc, segment.vertices, &r);
}

// Replaces a block by the given records.
template <class T>
void ReplaceBlock(CMemBlock* block, const std::vector<T>& records)
{
    CMemBlock::Free(block);
    std::memset(block, 0, sizeof *block);
    const DWORD bytes = static_cast<DWORD>(records.size() * sizeof(T));
    CMemBlock::SetUsedSize(block, bytes);
    CMemBlock::Alloc(block);
    if (bytes != 0 && !CMemBlock::Write(block, 0, records.data(), bytes))
        AfxThrowMemoryException();
}

POINT_STYLE PointStyle(const PlaceSymbol& symbol, DWORD id)
{
    POINT_STYLE style;
    std::memset(&style, 0, sizeof style);
    style.dwId = id;
    style.bKind = POINT_KIND_CIRCLE;
    style.crColor = symbol.colour;
    style.nSize = symbol.radius;
    return style;
}

LINE_STYLE LineStyle(const RoadStyle& road, DWORD id)
{
    LINE_STYLE style;
    std::memset(&style, 0, sizeof style);
    style.dwId = id;
    style.crColor = road.colour;
    style.nPenStyle = road.penStyle;
    style.nWidth = road.width;
    style.fScale = road.scale;
    return style;
}

// Every segment's line drawn in its class's style: one override per line,
// in the ascending id order of the override block (the ids were given in
// ascending order).
void SetLineStyles(CEditLayerDoc& doc, const std::vector<RoadStyle>& styles, const std::vector<DWORD>& lineIds)
{
    assert(std::is_sorted(lineIds.begin(), lineIds.end()) && "line ids are given in ascending order");
    std::vector<LINE_STYLE> overrides;
    overrides.reserve(lineIds.size());
    for (std::size_t k = 0; k < lineIds.size(); ++k)
        overrides.push_back(LineStyle(styles[k], lineIds[k]));
    ReplaceBlock(&doc.m_blocks[BLOCK_LINE_STYLES], overrides);
    doc.m_header.dwLineStyleCount = static_cast<DWORD>(overrides.size());
}

// The road graph: node i at point record i, whose record bytes it starts
// from as the topology file keeps them, and each node's links in a row.
void SetRoadGraph(CTopoLayerDoc& doc, const StreetNetwork& network, const std::vector<DWORD>& lineIds)
{
    // The graph's header is the layer's, with the words of a topology file;
    // its family word stays the layer's, so both name the same street layer.
    std::memcpy(&doc.m_topoHeader, &doc.m_header, sizeof doc.m_topoHeader);
    SetFieldText(doc.m_topoHeader.szSignature, "GLT");
    SetFieldText(doc.m_topoHeader.szVersion, "5.5");

    const std::vector<MapPoint>& positions = network.Nodes();
    std::vector<TOPO_NODE> nodes(positions.size());
    {
        BlockLock points(&doc.m_blocks[BLOCK_POINTS]);
        if (!points.Ok() || points.Size() < nodes.size() * sizeof(OBJECT_RECORD))
            AfxThrowMemoryException();
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            std::memcpy(&nodes[i], points.As<OBJECT_RECORD>() + i, sizeof(TOPO_NODE));
            nodes[i].x = positions[i].x;
            nodes[i].y = positions[i].y;
            nodes[i].dwFirstLink = static_cast<DWORD>(network.FirstLink(static_cast<int>(i)));
            nodes[i].dwLinkCount = static_cast<DWORD>(network.LinkCount(static_cast<int>(i)));
        }
    }
    std::vector<TOPO_LINK> links(network.Links().size());
    for (std::size_t k = 0; k < links.size(); ++k) {
        const StreetLink& from = network.Links()[k];
        TOPO_LINK& link = links[k];
        std::memset(&link, 0, sizeof link);
        link.wDirection = from.directions;
        link.dwLineId = lineIds[from.segment];
        link.dwLineIndex = static_cast<DWORD>(from.segment);
        link.dwTarget = static_cast<DWORD>(from.target);
        link.dCost = from.cost;
    }
    ReplaceBlock(&doc.m_nodeBlock, nodes);
    ReplaceBlock(&doc.m_linkBlock, links);
    doc.m_topoHeader.dwNodeCount = static_cast<DWORD>(nodes.size());
    doc.m_topoHeader.dwLinkBytes = static_cast<DWORD>(links.size() * sizeof(TOPO_LINK));
    doc.LinksChanged();
}

TEXT_HEADER LabelHeader(double angle, int pixels, double startScale)
{
    TEXT_HEADER header;
    std::memset(&header, 0, sizeof header);
    header.dRefScale = startScale * kLabelMeasureFactor;
    header.crColor = kLabelColour;
    header.lf.lfHeight = -static_cast<LONG>(std::lround(pixels * kLabelMeasureFactor));
    header.lf.lfWeight = 400;
    header.lf.lfOrientation = static_cast<LONG>(std::lround(angle * 10.0));
    SetFieldText(header.lf.lfFaceName, kLabelFace);
    return header;
}

// A text's width and height in map units at its reference scale.
LabelSize TextSize(const TEXT_HEADER& header, const std::string& text)
{
    std::vector<BYTE> data(sizeof header + text.size() + 1, 0);
    std::memcpy(data.data(), &header, sizeof header);
    std::memcpy(data.data() + sizeof header, text.data(), text.size());
    OBJECT_RECORD probe;
    std::memset(&probe, 0, sizeof probe);
    probe.wType = TYPE_TEXT;
    probe.dwCount = static_cast<DWORD>(text.size() + 1);
    GetTextBlockSize(&probe, data.data(), nullptr);
    return {probe.x2, probe.y2};
}

// Where a text anchored at its top-left corner must stand for its middle to
// fall on `centre`, turned as its header says.
MapPoint AnchorForCentre(const TEXT_HEADER& header, const std::string& text, const MapPoint& centre)
{
    const LabelSize size = TextSize(header, text);
    const double w = size.width;
    const double h = size.height;
    // The text runs along (cos a, -sin a) and its lines go down along
    // (sin a, cos a), y growing southward as on screen.
    const double a = header.lf.lfOrientation / 10.0 * GeometryPi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return {centre.x - (c * w + s * h) / 2.0, centre.y - (c * h - s * w) / 2.0};
}

} // namespace

int FillStreetLayer(CTopoLayerDoc& doc, const LayerIdentity& identity, const StreetNetwork& network,
                    const std::vector<RoadStyle>& styles, std::vector<DWORD>* lineIds)
{
    try {
        StartLayer(doc, identity);
        doc.m_header.wDisplayFlags = kStreetDisplay;
        // The layer's own style is the road graph's normal style.
        doc.m_header.lineStyle = LineStyle(MinorStreetStyle(), 0);
        doc.m_header.closedRoadStyle = LineStyle(ClosedRouteStyle(), 0);
        doc.m_header.oneWayRoadStyle = LineStyle(OneWayRouteStyle(), 0);

        std::vector<DWORD> pointIds;
        pointIds.reserve(network.Nodes().size());
        for (const MapPoint& node : network.Nodes()) {
            const DWORD id = AddPoint(doc, node);
            if (id == 0)
                return -2;
            pointIds.push_back(id);
        }
        lineIds->clear();
        lineIds->reserve(network.Segments().size());
        for (const StreetSegment& segment : network.Segments()) {
            const DWORD id = AddSegment(doc, segment, pointIds);
            if (id == 0)
                return -2;
            lineIds->push_back(id);
        }
        SetLineStyles(doc, styles, *lineIds);
        SetRoadGraph(doc, network, *lineIds);
    } catch (CMemoryException&) {
        return -2;
    }
    return 1;
}

int FillLineLayer(CEditLayerDoc& doc, const LayerIdentity& identity, const StreetNetwork& network,
                  const RoadStyle& own, const std::vector<RoadStyle>& styles, std::vector<DWORD>* lineIds)
{
    try {
        StartLayer(doc, identity);
        doc.m_header.lineStyle = LineStyle(own, 0);
        lineIds->clear();
        lineIds->reserve(network.Segments().size());
        for (const StreetSegment& segment : network.Segments()) {
            const DWORD id = AddLine(doc, segment.vertices);
            if (id == 0)
                return -2;
            lineIds->push_back(id);
        }
        SetLineStyles(doc, styles, *lineIds);
    } catch (CMemoryException&) {
        return -2;
    }
    return 1;
}

int FillEmptyLayer(CEditLayerDoc& doc, const LayerIdentity& identity)
{
    try {
        StartLayer(doc, identity);
    } catch (CMemoryException&) {
        return -2;
    }
    return 1;
}

LabelSize MeasureLabel(const std::string& text, int pixels, double startScale)
{
    return TextSize(LabelHeader(0.0, pixels, startScale), text);
}

int FillLabelLayer(CEditLayerDoc& doc, const LayerIdentity& identity, const std::vector<MapLabel>& labels,
                   double startScale, std::vector<DWORD>* textIds)
{
    try {
        StartLayer(doc, identity);
        textIds->clear();
        for (const MapLabel& mapLabel : labels) {
            const LabelPlacement& label = mapLabel.placement;
            const TEXT_HEADER header = LabelHeader(label.angle, mapLabel.pixels, startScale);
            const MapPoint anchor = AnchorForCentre(header, label.text, label.centre);
            OBJECT_RECORD record;
            std::memset(&record, 0, sizeof record);
            record.wType = TYPE_TEXT;
            record.x1 = anchor.x;
            record.y1 = anchor.y;
            if (doc.AddTextObject(&record, &header, label.text.c_str(), FALSE) != 1)
                return -2;
            textIds->push_back(record.dwId);
        }
    } catch (CMemoryException&) {
        return -2;
    }
    return 1;
}

int FillPlaceLayer(CEditLayerDoc& doc, const LayerIdentity& identity, const std::vector<MapPoint>& places,
                   const std::vector<PlaceSymbol>& symbols, std::vector<DWORD>* pointIds)
{
    try {
        StartLayer(doc, identity);
        // The user's own places take the symbol of places of no known kind.
        const PlaceSymbol own = SymbolOfPlace(PlaceKind::Other);
        doc.m_header.pointStyle.crColor = own.colour;
        doc.m_header.pointStyle.nSize = own.radius;
        pointIds->clear();
        for (const MapPoint& place : places) {
            const DWORD id = AddPoint(doc, place);
            if (id == 0)
                return -2;
            pointIds->push_back(id);
        }
        std::vector<POINT_STYLE> overrides;
        overrides.reserve(symbols.size());
        for (std::size_t i = 0; i < symbols.size(); ++i)
            overrides.push_back(PointStyle(symbols[i], (*pointIds)[i]));
        ReplaceBlock(&doc.m_blocks[BLOCK_POINT_STYLES], overrides);
        doc.m_header.dwPointStyleCount = static_cast<DWORD>(overrides.size());
    } catch (CMemoryException&) {
        return -2;
    }
    return 1;
}
