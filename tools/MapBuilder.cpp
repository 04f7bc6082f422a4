#include "tools/MapBuilder.h"

#include "tools/MapFolder.h"
#include "tools/StreetLabels.h"
#include "tools/StreetNetwork.h"
#include "tools/attributes.h"
#include "tools/maplayers.h"
#include "tools/maplistfile.h"
#include "tools/mapsettings.h"
#include "tools/places.h"
#include "tools/projectionzone.h"
#include "tools/roadstyles.h"
#include "platform/base/vnitext.h"

#include "app/searchtext.h"

#include "routing/CTopoLayerProcessDoc.h"

#include "engine/CEditLayerDoc.h"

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
const char* const kPlaceFile = "places.GLB";
const char* const kDrawingFile = "drawings.GLB";
constexpr short kPlaceLayerIndex = 2;
const char* const kStreetTable = "Streets";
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

// The labels of the map: the street names first, as on a map without
// places (a street is named where it has room, a place's symbol or not),
// then the places' names where they keep clear of the street names and of
// every symbol.
std::vector<MapLabel> PlaceLabels(const StreetNetwork& network, const std::vector<std::string>& segmentNames,
                                  const std::vector<RoadStyle>& styles, const std::vector<std::string>& placeNames,
                                  const std::vector<PlaceSymbol>& symbols, double startScale)
{
    LabelRules rules;
    for (const RoadStyle& style : styles)
        rules.ranks.push_back(style.rank);
    rules.size = [&](const std::string& text, int segment) {
        return MeasureLabel(text, styles[segment].labelPixels, startScale);
    };
    std::vector<MapLabel> labels;
    std::vector<LabelBox> taken;
    for (const LabelPlacement& label : PlaceStreetLabels(network, segmentNames, rules)) {
        labels.push_back({label, styles[label.segment].labelPixels});
        taken.push_back({label.centre, label.angle, label.size});
    }
    std::vector<PointLabelRequest> places;
    for (std::size_t i = 0; i < placeNames.size(); ++i) {
        const MapPoint& p = network.Places()[i];
        const double half = symbols[i].radius / startScale;
        taken.push_back({p, 0.0, {2.0 * half, 2.0 * half}});
        places.push_back({placeNames[i], p, MeasureLabel(placeNames[i], kPlaceLabelPixels, startScale), half});
    }
    for (const LabelPlacement& label : PlacePointLabels(places, taken))
        labels.push_back({label, kPlaceLabelPixels});
    return labels;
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
    StreetNetwork network;
    if (!network.Build(data, m_messages, error))
        return false;

    // Names as the map stores them, one per segment and one per place, and
    // the look of each segment's class.
    const std::vector<StreetSegment>& segments = network.Segments();
    std::vector<std::string> segmentNames;
    std::vector<RoadStyle> styles;
    segmentNames.reserve(segments.size());
    styles.reserve(segments.size());
    for (const StreetSegment& s : segments) {
        const FeatureTags& tags = data.tags[data.ways[s.way].tags];
        segmentNames.push_back(Utf8ToVni(tags.name));
        styles.push_back(SegmentStyle(RoadStyleFor(tags.kind), s.directions));
    }
    std::vector<std::string> placeNames;
    std::vector<PlaceSymbol> symbols;
    for (const SourcePlace& place : data.places) {
        placeNames.push_back(Utf8ToVni(data.tags[place.tags].name));
        symbols.push_back(SymbolOfPlace(KindOfPlace(data.tags[place.tags])));
    }

    const double startScale = StartScale(network.Width(), network.Height());
    const std::vector<MapLabel> labels = PlaceLabels(network, segmentNames, styles, placeNames, symbols, startScale);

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

    // Layer 1: the streets, one-way streets with their arrows, and their
    // road graph.
    CTopoLayerProcessDoc streetLayer;
    std::vector<DWORD> lineIds;
    if (FillStreetLayer(streetLayer, {"Streets", STREET_LAYER_KEY}, network, styles, &lineIds) != 1) {
        error = "out of memory while making the street layer";
        return false;
    }
    const std::string streetPath = folder.StagedPath(kStreetFile);
    folder.StagedPath(kStreetLayerFile);
    if (!SaveLayer(streetLayer, streetPath, error))
        return false;

    // Layer 2: the places over the streets, with the named points of the
    // data; Edit Point adds the user's places here.
    CEditLayerDoc placeLayer;
    std::vector<DWORD> placeIds;
    if (FillPlaceLayer(placeLayer, {"Places", PLACE_LAYER_KEY}, network.Places(), symbols, &placeIds) != 1) {
        error = "out of memory while making the place layer";
        return false;
    }
    if (!SaveLayer(placeLayer, folder.StagedPath(kPlaceFile), error))
        return false;

    // Layer 3: the labels, drawn last, over everything else.
    CEditLayerDoc labelLayer;
    std::vector<DWORD> textIds;
    if (FillLabelLayer(labelLayer, {"Street names", LABEL_LAYER_KEY}, labels, startScale, &textIds) != 1) {
        error = "out of memory while making the label layer";
        return false;
    }
    if (!SaveLayer(labelLayer, folder.StagedPath(kLabelFile), error))
        return false;

    // The attribute tables: one row per named segment and per place. The
    // street layer's table has no picture and media fields; the places'
    // table has the fields the point dialog fills and the information dialog
    // shows.
    std::vector<AttributeTable> tables;
    AttributeTable streets{kStreetTable, {{"Kind", "TEXT(50)"}, {"Ref", "TEXT(50)"}, {"Length", "DOUBLE"}}, false, {}};
    for (std::size_t k = 0; k < segments.size(); ++k) {
        if (segmentNames[k].empty())
            continue;
        const FeatureTags& tags = data.tags[data.ways[segments[k].way].tags];
        const double length = std::round(segments[k].length * 100.0) / 100.0;
        streets.rows.push_back({lineIds[k], SearchKey(segmentNames[k]), segmentNames[k], "",
                                {TextOrNull(Utf8ToVni(tags.kind)), TextOrNull(Utf8ToVni(tags.ref)),
                                 AttributeValue::Double(length)}});
    }
    tables.push_back(std::move(streets));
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
    map.layers.push_back({kStreetFile, kStreetTable, &streetLayer});
    map.layers.push_back({kPlaceFile, kPlaceTable, &placeLayer});
    map.layers.push_back({kLabelFile, "", &labelLayer});
    // Edit Point adds to the current layer: the places.
    map.currentLayer = kPlaceLayerIndex;
    if (!WriteMapListFile(folder.StagedPath(paths.mapListFile), map, error))
        return false;

    if (!folder.Commit(error))
        return false;

    m_summary.ways = data.ways.size();
    m_summary.places = data.places.size();
    m_summary.nodes = network.Nodes().size();
    m_summary.segments = segments.size();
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
