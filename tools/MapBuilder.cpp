#include "tools/MapBuilder.h"

#include "tools/MapFolder.h"
#include "tools/StreetLabels.h"
#include "tools/StreetNetwork.h"
#include "tools/attributes.h"
#include "tools/caraccess.h"
#include "tools/maplayers.h"
#include "tools/maplistfile.h"
#include "tools/mapsettings.h"
#include "tools/places.h"
#include "tools/projectionzone.h"
#include "tools/roadstyles.h"
#include "platform/base/vnitext.h"

#include "app/search/searchtext.h"

#include "routing/CTopoLayerProcessDoc.h"

#include "engine/documents/CEditLayerDoc.h"

#include "platform/base/CException.h"
#include "platform/base/ModalHook.h"

#include <cmath>
#include <filesystem>
#include <new>

namespace fs = std::filesystem;

namespace {

const char* const kLabelFile = "labels.GLB";
const char* const kStreetFile = "streets.glt";
// Where the street layer saves its vector part: its path with ".GLB".
const char* const kStreetLayerFile = "streets.GLB";
const char* const kWalkwayFile = "walkways.GLB";
const char* const kPlaceFile = "places.GLB";
const char* const kDrawingFile = "drawings.GLB";
const char* const kStreetTable = "Streets";
// The program makes current the layer whose table comes first by name: the
// places, which must come before this.
const char* const kWalkwayTable = "Walkways";
const char* const kPlaceTable = "Places";

// Place names are written in letters of this height at the start scale.
constexpr int kPlaceLabelPixels = 10;

bool EndsWithNoCase(const std::string& text, const std::string& ending)
{
    if (text.size() < ending.size())
        return false;
    for (std::size_t i = 0; i < ending.size(); ++i) {
        char a = text[text.size() - ending.size() + i];
        if (a >= 'a' && a <= 'z')
            a = static_cast<char>(a - 'a' + 'A');
        if (a != ending[i])
            return false;
    }
    return true;
}

std::string SearchKey(const std::string& name)
{
    return NormalizeSearchText(CString(name)).str();
}

AttributeValue TextOrNull(const std::string& text)
{
    return text.empty() ? AttributeValue() : AttributeValue(text);
}

// A network with the stored name and the look of each of its segments.
struct NamedNetwork {
    StreetNetwork network;
    std::vector<std::string> names;
    std::vector<RoadStyle> styles;
};

// The names and looks of a network's segments; one-way segments of a
// routed network are drawn with the arrows of their direction.
void NameSegments(const SourceData& data, bool routed, NamedNetwork& named)
{
    const std::vector<StreetSegment>& segments = named.network.Segments();
    named.names.reserve(segments.size());
    named.styles.reserve(segments.size());
    for (const StreetSegment& s : segments) {
        const FeatureTags& tags = data.tags[data.ways[s.way].tags];
        named.names.push_back(Utf8ToVni(tags.name));
        const RoadStyle& style = RoadStyleFor(tags.kind);
        named.styles.push_back(routed ? SegmentStyle(style, s.directions) : style);
    }
}

// The labels of the map: the street names first, as on a map without
// places (a street is named where it has room, a place's symbol or not),
// then the names of the ways for walking where they keep clear of them,
// then the places' names where they keep clear of all those names and of
// every symbol.
std::vector<MapLabel> PlaceLabels(const std::vector<const NamedNetwork*>& networks,
                                  const std::vector<MapPoint>& placePoints, const std::vector<std::string>& placeNames,
                                  const std::vector<PlaceSymbol>& symbols, double startScale)
{
    std::vector<MapLabel> labels;
    std::vector<LabelBox> taken;
    for (const NamedNetwork* named : networks) {
        LabelRules rules;
        for (const RoadStyle& style : named->styles)
            rules.ranks.push_back(style.rank);
        rules.size = [&](const std::string& text, int segment) {
            return MeasureLabel(text, named->styles[segment].labelPixels, startScale);
        };
        rules.taken = taken;
        for (const LabelPlacement& label : PlaceStreetLabels(named->network, named->names, rules)) {
            labels.push_back({label, named->styles[label.segment].labelPixels});
            taken.push_back({label.centre, label.angle, label.size});
        }
    }
    std::vector<PointLabelRequest> places;
    for (std::size_t i = 0; i < placeNames.size(); ++i) {
        const MapPoint& p = placePoints[i];
        const double half = symbols[i].radius / startScale;
        taken.push_back({p, 0.0, {2.0 * half, 2.0 * half}});
        places.push_back({placeNames[i], p, MeasureLabel(placeNames[i], kPlaceLabelPixels, startScale), half});
    }
    for (const LabelPlacement& label : PlacePointLabels(places, taken))
        labels.push_back({label, kPlaceLabelPixels});
    return labels;
}

// The attribute table of a layer of lines: a row per named segment.
AttributeTable LineTable(const char* name, const SourceData& data, const NamedNetwork& named,
                         const std::vector<DWORD>& lineIds)
{
    AttributeTable table{name, {{"Kind", "TEXT(50)"}, {"Ref", "TEXT(50)"}, {"Length", "DOUBLE"}}, false, {}};
    const std::vector<StreetSegment>& segments = named.network.Segments();
    for (std::size_t k = 0; k < segments.size(); ++k) {
        if (named.names[k].empty())
            continue;
        const FeatureTags& tags = data.tags[data.ways[segments[k].way].tags];
        const double length = std::round(segments[k].length * 100.0) / 100.0;
        table.rows.push_back({lineIds[k], SearchKey(named.names[k]), named.names[k], "",
                              {TextOrNull(Utf8ToVni(tags.kind)), TextOrNull(Utf8ToVni(tags.ref)),
                               AttributeValue::Double(length)}});
    }
    return table;
}

// A layer document saved at its staged path; what it reported otherwise.
bool SaveLayer(CEditLayerDoc& doc, const std::string& path, std::string& error)
{
    const std::size_t shownBefore = ModalHook::Shown().size();
    if (doc.OnSaveDocument(path.c_str()))
        return true;
    const ModalRecord* shown = ModalHook::LastShown();
    error = "cannot write " + path;
    if (shown && ModalHook::Shown().size() != shownBefore)
        error += ": " + shown->text;
    return false;
}

// The paths of a build: the folder, its name and the stem of the map-list file.
struct MapPaths {
    std::string folder;
    std::string folderName;
    std::string mapListFile;
    std::string stem;
};

bool SettlePaths(const MapBuildOptions& options, MapPaths& paths, std::string& error)
{
    if (!EndsWithNoCase(options.mapList, ".QLM")) {
        error = "the map list " + options.mapList + " does not end in .QLM";
        return false;
    }
    std::error_code ec;
    const fs::path list = fs::absolute(options.mapList, ec);
    if (ec || list.filename().string().size() <= 4 || list.parent_path().filename().empty()) {
        error = "the map list " + options.mapList + " names no file in a folder";
        return false;
    }
    paths.folder = list.parent_path().string();
    paths.folderName = list.parent_path().filename().string();
    paths.mapListFile = list.filename().string();
    paths.stem = list.stem().string();
    return true;
}

} // namespace

bool MapBuilder::Build(const MapBuildOptions& options, std::string& error)
{
    m_messages.clear();
    m_summary = MapBuildSummary();
    // Memory can run out anywhere between the reading of the file and the
    // writing of the last layer; the staged files go with the folder.
    try {
        return BuildMap(options, error);
    } catch (const std::bad_alloc&) {
        error = "out of memory";
    } catch (const CMemoryException&) {
        error = "out of memory";
    }
    return false;
}

bool MapBuilder::BuildMap(const MapBuildOptions& options, std::string& error)
{
    MapPaths paths;
    if (!SettlePaths(options, paths, error))
        return false;

    SourceData data;
    if (!ReadGeoJsonFile(options.input, data, error))
        return false;
    if (!options.places.empty()) {
        SourceData places;
        if (!ReadGeoJsonFile(options.places, places, error))
            return false;
        AppendSecondFile(data, std::move(places));
    }
    m_messages = data.messages;
    KeepToProjectionZone(data, m_messages);
    // The road graph holds the ways a car may use; the others are drawn
    // in a layer of their own.
    NamedNetwork roads, walkways;
    const auto forCars = [&](const SourceWay& way) { return CarMayUse(data.tags[way.tags]); };
    const auto forOthers = [&](const SourceWay& way) { return !CarMayUse(data.tags[way.tags]); };
    if (!roads.network.Build(data, m_messages, error, forCars) ||
        !walkways.network.Build(data, m_messages, error, forOthers))
        return false;
    const StreetNetwork& network = roads.network;
    NameSegments(data, true, roads);
    NameSegments(data, false, walkways);

    // Names as the map stores them, one per place, and the symbol of each.
    std::vector<std::string> placeNames;
    std::vector<PlaceSymbol> symbols;
    for (const SourcePlace& place : data.places) {
        placeNames.push_back(Utf8ToVni(data.tags[place.tags].name));
        symbols.push_back(SymbolOfPlace(KindOfPlace(data.tags[place.tags])));
    }

    const double startScale = StartScale(network.Width(), network.Height());
    const std::vector<MapLabel> labels =
        PlaceLabels({&roads, &walkways}, network.Places(), placeNames, symbols, startScale);

    MapFolder folder(paths.folder);
    if (!folder.Begin(error))
        return false;

    // Layer 0: the user's drawings, empty, below everything else.
    CEditLayerDoc drawingLayer;
    if (FillEmptyLayer(drawingLayer, {"Drawings", DRAWING_LAYER_KEY}) != 1) {
        error = "out of memory while making the drawing layer";
        return false;
    }
    if (!SaveLayer(drawingLayer, folder.StagedPath(kDrawingFile), error))
        return false;

    // Layer 1: the ways for walking, below the streets.
    CEditLayerDoc walkwayLayer;
    std::vector<DWORD> walkwayIds;
    if (FillLineLayer(walkwayLayer, {"Walkways", WALKWAY_LAYER_KEY}, walkways.network, RoadStyleFor("footway"),
                      walkways.styles, &walkwayIds) != 1) {
        error = "out of memory while making the walkway layer";
        return false;
    }
    if (!SaveLayer(walkwayLayer, folder.StagedPath(kWalkwayFile), error))
        return false;

    // Layer 2: the streets, one-way streets with their arrows, and their
    // road graph.
    CTopoLayerProcessDoc streetLayer;
    std::vector<DWORD> lineIds;
    if (FillStreetLayer(streetLayer, {"Streets", STREET_LAYER_KEY}, network, roads.styles, &lineIds) != 1) {
        error = "out of memory while making the street layer";
        return false;
    }
    const std::string streetPath = folder.StagedPath(kStreetFile);
    folder.StagedPath(kStreetLayerFile);
    if (!SaveLayer(streetLayer, streetPath, error))
        return false;

    // Layer 3: the places over the streets, with the named points of the
    // data; Edit Point adds the user's places here.
    CEditLayerDoc placeLayer;
    std::vector<DWORD> placeIds;
    if (FillPlaceLayer(placeLayer, {"Places", PLACE_LAYER_KEY}, network.Places(), symbols, &placeIds) != 1) {
        error = "out of memory while making the place layer";
        return false;
    }
    if (!SaveLayer(placeLayer, folder.StagedPath(kPlaceFile), error))
        return false;

    // Layer 4: the labels, drawn last, over everything else.
    CEditLayerDoc labelLayer;
    std::vector<DWORD> textIds;
    if (FillLabelLayer(labelLayer, {"Street names", LABEL_LAYER_KEY}, labels, startScale, &textIds) != 1) {
        error = "out of memory while making the label layer";
        return false;
    }
    if (!SaveLayer(labelLayer, folder.StagedPath(kLabelFile), error))
        return false;

    // The attribute tables: one row per named segment and per place. The
    // tables of the line layers have no picture and media fields; the
    // places' table has the fields the point dialog fills and the
    // information dialog shows.
    std::vector<AttributeTable> tables;
    tables.push_back(LineTable(kStreetTable, data, roads, lineIds));
    tables.push_back(LineTable(kWalkwayTable, data, walkways, walkwayIds));
    AttributeTable places{kPlaceTable, {{"Telephone", "TEXT(255)"}, {"Comment", "TEXT(255)"}}, true, {}, "Address"};
    for (std::size_t i = 0; i < placeNames.size(); ++i) {
        const FeatureTags& tags = data.tags[data.places[i].tags];
        places.rows.push_back({placeIds[i], SearchKey(placeNames[i]), placeNames[i],
                               TextOrNull(Utf8ToVni(AddressOfPlace(tags))),
                               {TextOrNull(Utf8ToVni(tags.phone)), TextOrNull(Utf8ToVni(CommentOfPlace(tags))),
                                AttributeValue(), AttributeValue()}});
    }
    tables.push_back(std::move(places));
    const std::string databaseFile = paths.stem + ".db";
    if (!WriteAttributeDatabase(folder.StagedPath(databaseFile), tables, error))
        return false;

    if (!WriteMapSettings(folder.StagedPath(paths.stem + ".ini"), STREET_LAYER_KEY, STREET_LAYER_KEY, error) ||
        !WriteEmptyFile(folder.StagedPath(paths.stem + ".cfg"), error))
        return false;

    MapListContent map;
    map.name = options.name.empty() ? paths.stem : options.name;
    map.folderName = paths.folderName;
    map.databaseFile = databaseFile;
    map.layers.push_back({kDrawingFile, "", &drawingLayer});
    map.layers.push_back({kWalkwayFile, kWalkwayTable, &walkwayLayer});
    map.layers.push_back({kStreetFile, kStreetTable, &streetLayer});
    // Edit Point adds to the current layer: the places.
    map.currentLayer = static_cast<short>(map.layers.size());
    map.layers.push_back({kPlaceFile, kPlaceTable, &placeLayer});
    map.layers.push_back({kLabelFile, "", &labelLayer});
    if (!WriteMapListFile(folder.StagedPath(paths.mapListFile), map, error))
        return false;

    if (!folder.Commit(error))
        return false;

    m_summary.ways = data.ways.size();
    m_summary.places = data.places.size();
    m_summary.nodes = network.Nodes().size();
    m_summary.segments = network.Segments().size();
    m_summary.walkwaySegments = walkways.network.Segments().size();
    m_summary.links = network.Links().size();
    m_summary.labels = labels.size();
    for (const AttributeTable& t : tables)
        m_summary.rows += t.rows.size();
    m_summary.width = network.Width();
    m_summary.height = network.Height();
    m_summary.centreLon = network.CentreLon();
    m_summary.centreLat = network.CentreLat();
    m_summary.copyright = data.copyright;
    m_summary.files = folder.Files();
    return true;
}
