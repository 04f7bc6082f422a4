// A small map built from GeoJSON and opened with the program's own code.
#include "tools/MapBuilder.h"
#include "tools/places.h"

#include "app/map/CMapListDoc.h"
#include "app/search/searchtext.h"

#include "routing/CTopoLayerProcessDoc.h"

#include "engine/blocks/BlockLock.h"
#include "engine/documents/CEditLayerDoc.h"
#include "engine/geometry/geometry.h"
#include "engine/geometry/objectgeometry.h"
#include "engine/stringutil.h"

#include "platform/base/ModalHook.h"
#include "platform/base/profile.h"
#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/dao/CDaoTableDef.h"
#include "tests/support/TempDir.h"
#include "tests/support/ByValue.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// P(i, j): i steps of 0.001 degrees east and j north of 11.95 E, 57.70 N. On
// the ellipsoid a step north is 111.372 m there, a step east 59.627 m.
std::string P(int i, int j)
{
    return "[" + std::to_string(11.95 + 0.001 * i) + ", " + std::to_string(57.70 + 0.001 * j) + "]";
}

constexpr double kNorth = 111.372;
constexpr double kEast = 59.627;

std::string Way(const std::vector<std::string>& positions, const std::string& properties)
{
    std::string coordinates;
    for (const std::string& p : positions)
        coordinates += (coordinates.empty() ? "" : ", ") + p;
    return R"({"type": "Feature", "properties": )" + properties +
           R"(, "geometry": {"type": "LineString", "coordinates": [)" + coordinates + "]}}";
}

// Two streets and two footways; the streets' four junctions (nodes in the
// order the ways reach them):
//
//     n0 = P(0,0)   n1 = P(2,0)   n2 = P(5,0)   n3 = P(2,1)
//
//   P(0,1) ...... n3 ......... P(5,1)      0 Storgatan    n0 - n1 - n2 (two segments)
//     :  unnamed  ^ Caféstigen    :        1 Kyrkogatan   n1 -> n3, one way north
//     :           | Kyrkogatan    :        2 Caféstigen   footway n3 - P(5,1) - n2
//    n0 ------- n1 ------------ n2         3 unnamed      footway n0 - P(0,1) - n3
//           Storgatan
//
// and a place, Domkyrkan, at P(3,2); then two features that cannot be used.
std::string FixtureText()
{
    return R"({"type": "FeatureCollection", "copyright": "test data", "features": [)" +
           Way({P(0, 0), P(2, 0), P(5, 0)}, R"({"name": "Storgatan", "highway": "residential", "ref": "E6"})") + ", " +
           Way({P(2, 0), P(2, 1)}, R"({"name": "Kyrkogatan", "highway": "residential", "oneway": "yes"})") + ", " +
           Way({P(2, 1), P(5, 1), P(5, 0)}, R"({"name": "Caf\u00e9stigen", "highway": "footway"})") + ", " +
           Way({P(0, 0), P(0, 1), P(2, 1)}, R"({"highway": "footway"})") + ", " +
           R"({"type": "Feature", "properties": {"name": "Domkyrkan"}, "geometry": {"type": "Point", "coordinates": )" +
           P(3, 2) + "}}, " +
           R"({"type": "Feature", "properties": {}, "geometry": {"type": "GeometryCollection", "geometries": []}}, )" +
           Way({R"(["11.95", 57.7])", P(1, 0)}, "{}") + "]}";
}

class MapBuilderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModalHook::Reset();
        m_input = m_dir.Write("city.geojson", FixtureText());
        m_folder = m_dir.File("city");
        m_list = m_folder + "/city.QLM";
    }

    bool Build(const std::string& input, const std::string& name = "Lilla staden")
    {
        m_error.clear();
        return m_builder.Build({input, m_list, name}, m_error);
    }

    // Every file of the folder with its bytes.
    std::vector<std::pair<std::string, std::string>> Folder() const
    {
        std::vector<std::pair<std::string, std::string>> files;
        for (const auto& entry : fs::directory_iterator(m_folder))
            files.emplace_back(entry.path().filename().string(), TempDir::Read(entry.path().string()));
        std::sort(files.begin(), files.end());
        return files;
    }

    TempDir m_dir;
    std::string m_input;
    std::string m_folder;
    std::string m_list;
    MapBuilder m_builder;
    std::string m_error;
};

struct ExpectedLink {
    DWORD target;
    DWORD line;
    WORD direction;
};

// The rows a search for a typed key lists, in the search's own query: ids
// and names in name order.
std::vector<std::pair<LONG, std::string>> Search(const CString& database, const char* table, const char* typed)
{
    CDaoDatabase db;
    db.Open(database, FALSE, TRUE);
    CDaoRecordset rs(&db);
    const std::string key = NormalizeSearchText(typed).str();
    rs.Open(dbOpenDynaset, ("SELECT [VemOra_GraphicID], [Key], [Name] FROM [" + std::string(table) +
                            "] WHERE [Key] LIKE '*" + key + "*' ORDER BY [Name]")
                               .c_str());
    std::vector<std::pair<LONG, std::string>> rows;
    for (; !rs.IsEOF(); rs.MoveNext())
        rows.emplace_back(rs.GetFieldValue(0).lVal, VariantToString(rs.GetFieldValue(2)).str());
    rs.Close();
    db.Close();
    return rows;
}

// Every field of a table's row as "name = text", as the information dialog
// reads them.
std::vector<std::string> RowOf(const CString& database, const char* table, DWORD id)
{
    CDaoDatabase db;
    db.Open(database, FALSE, TRUE);
    CDaoRecordset rs(&db);
    rs.Open(dbOpenDynaset,
            ("SELECT * FROM [" + std::string(table) + "] WHERE [VemOra_GraphicID]=" + std::to_string(id)).c_str());
    std::vector<std::string> fields;
    for (int i = 0; !rs.IsEOF() && i < rs.GetFieldCount(); ++i) {
        CDaoFieldInfo info;
        rs.GetFieldInfo(i, info);
        fields.push_back(std::string(info.m_strName.GetString()) + " = " + VariantToString(rs.GetFieldValue(i)).str());
    }
    rs.Close();
    db.Close();
    return fields;
}

TEST_F(MapBuilderTest, TheMapOpensWithItsLayersGraphAndRows)
{
    ASSERT_TRUE(Build(m_input)) << m_error;
    // The two bad features were skipped, named by their index.
    ASSERT_EQ(m_builder.Messages().size(), 2u);
    EXPECT_EQ(m_builder.Messages()[0].feature, 5);
    EXPECT_EQ(m_builder.Messages()[1].feature, 6);
    EXPECT_NE(m_builder.Messages()[1].text.find("not numbers"), std::string::npos);
    EXPECT_EQ(m_builder.Summary().copyright, "test data");

    CMapListDoc map;
    ASSERT_TRUE(map.OpenMap(m_list.c_str(), 0));
    EXPECT_TRUE(ModalHook::Shown().empty());
    EXPECT_EQ(map.GetLayerName(), "Lilla staden");
    EXPECT_EQ(map.GetUnitCode(), 4);
    EXPECT_EQ(map.GetCurrentLayer(), 3) << "Edit Point adds to the places";

    // Layer 0 the user's drawings, empty; 1 the footways; 2 the streets with
    // their road graph; 3 the places over them; 4 the labels over them all.
    ASSERT_EQ(map.GetLayerArray()->GetSize(), 5);
    CEditLayerDoc* drawings = map.GetVectorLayer(0);
    CEditLayerDoc* walkways = map.GetVectorLayer(1);
    CTopoLayerProcessDoc* streets = map.GetTopologyLayer(2);
    CEditLayerDoc* places = map.GetVectorLayer(3);
    CEditLayerDoc* labels = map.GetVectorLayer(4);
    ASSERT_TRUE(labels && streets && places && walkways && drawings);
    EXPECT_FALSE(map.GetTopologyLayer(0) || map.GetTopologyLayer(1) || map.GetTopologyLayer(3) ||
                 map.GetTopologyLayer(4));
    EXPECT_EQ(map.GetAttributeTableName(0), "");
    EXPECT_EQ(map.GetAttributeTableName(1), "Walkways");
    EXPECT_EQ(map.GetAttributeTableName(2), "Streets");
    EXPECT_EQ(map.GetAttributeTableName(3), "Places");
    EXPECT_EQ(map.GetAttributeTableName(4), "");
    EXPECT_EQ(drawings->GetObjectCount(), 0);
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(map.IsLayerVisible(static_cast<short>(i))) << i;
        EXPECT_EQ(map.GetVectorLayer(i)->GetUnitCode(), 4) << i;
    }
    EXPECT_EQ(streets->m_topoHeader.bUnit, 4);
    EXPECT_EQ(labels->GetTextCount(), 4);   // two street names, the footway's and the place
    EXPECT_EQ(places->GetPointCount(), 1);
    // The footways, drawn dotted, one line each: they meet nothing of their kind.
    ASSERT_EQ(walkways->GetLineCount(), 2);
    ASSERT_EQ(walkways->GetPointCount(), 0);
    {
        BlockLock lines(&walkways->m_blocks[BLOCK_LINES]);
        for (int i = 0; i < 2; ++i) {
            OBJECT_STYLE style;
            ASSERT_GE(walkways->GetObjectStyle(&style, lines.As<OBJECT_RECORD>()[i].dwId), 0);
            EXPECT_LT(style.line.nPenStyle, 0) << i;
            EXPECT_NE(style.line.nPenStyle, -76) << i;
        }
    }

    // The graph: node i at point record i, the links of each node in a row,
    // the one-way street open only northward, costs the segment lengths.
    ASSERT_EQ(streets->GetNodeCount(), 4u);
    ASSERT_EQ(streets->GetPointCount(), 4);
    ASSERT_EQ(streets->GetLineCount(), 3);
    const std::vector<std::vector<ExpectedLink>> expected = {
        {{1, 0, 3}},
        {{0, 0, 3}, {2, 1, 3}, {3, 2, DIR_FORWARD}},
        {{1, 1, 3}},
        {{1, 2, DIR_BACKWARD}},
    };
    DWORD kyrkogatan = 0, storgatan = 0;
    {
        BlockLock nodes(&streets->m_nodeBlock);
        BlockLock links(&streets->m_linkBlock);
        BlockLock points(&streets->m_blocks[BLOCK_POINTS]);
        BlockLock lines(&streets->m_blocks[BLOCK_LINES]);
        BlockLock vertices(&streets->m_blocks[BLOCK_LINE_VERTICES]);
        DWORD next = 0;
        for (DWORD n = 0; n < 4; ++n) {
            const TOPO_NODE& node = nodes.As<TOPO_NODE>()[n];
            const OBJECT_RECORD& point = points.As<OBJECT_RECORD>()[n];
            EXPECT_EQ(node.x, point.x1) << n;
            EXPECT_EQ(node.y, point.y1) << n;
            ASSERT_EQ(node.dwFirstLink, next) << n;
            ASSERT_EQ(node.dwLinkCount, expected[n].size()) << n;
            for (const ExpectedLink& e : expected[n]) {
                const TOPO_LINK& link = links.As<TOPO_LINK>()[next++];
                EXPECT_EQ(link.dwTarget, e.target) << n;
                EXPECT_EQ(link.dwLineIndex, e.line) << n;
                EXPECT_EQ(link.wDirection, e.direction) << n;
                const OBJECT_RECORD& line = lines.As<OBJECT_RECORD>()[e.line];
                EXPECT_EQ(link.dwLineId, line.dwId);
                const auto* v = reinterpret_cast<const GRAPHIC_VERTEX*>(vertices.Data() + line.dwOffset);
                double length = 0.0;
                for (DWORD i = 1; i < line.dwCount; ++i)
                    length += PointDistance(CDoublePoint(v[i - 1].x, v[i - 1].y), CDoublePoint(v[i].x, v[i].y));
                EXPECT_EQ(ByValue(link.dCost), length) << n;
            }
        }
        // The one-way line: its bits in the sense of its vertices, from n1 to n3.
        const OBJECT_RECORD& oneWay = lines.As<OBJECT_RECORD>()[2];
        EXPECT_EQ(oneWay.wDirection, DIR_FORWARD);
        EXPECT_EQ(oneWay.dwFromNode, 1u);
        EXPECT_EQ(oneWay.dwToNode, 3u);
        EXPECT_EQ(oneWay.dwFromPointId, points.As<OBJECT_RECORD>()[1].dwId);
        EXPECT_EQ(oneWay.dwToPointId, points.As<OBJECT_RECORD>()[3].dwId);
        kyrkogatan = oneWay.dwId;
        storgatan = lines.As<OBJECT_RECORD>()[0].dwId;
    }
    // Drawn as the street of its class with the arrows of its direction, the
    // pen style Change Direction gives a street open northward only; a
    // street that Change Direction makes one-way looks like a minor street.
    OBJECT_STYLE style;
    ASSERT_GE(streets->GetObjectStyle(&style, kyrkogatan), 0);
    const LINE_STYLE residential = style.line;
    EXPECT_EQ(residential.nPenStyle, -76);
    ASSERT_GE(streets->GetObjectStyle(&style, storgatan), 0);
    EXPECT_EQ(style.line.nPenStyle, 0) << "Storgatan, both ways";
    EXPECT_EQ(style.line.crColor, residential.crColor);
    EXPECT_EQ(style.line.nWidth, residential.nWidth);
    LINE_STYLE normal, closed, oneWayStyle;
    streets->GetRouteStyles(&normal, &closed, &oneWayStyle);
    for (const LINE_STYLE& s : {normal, oneWayStyle}) {
        EXPECT_EQ(s.crColor, residential.crColor);
        EXPECT_EQ(s.nWidth, residential.nWidth);
    }
    EXPECT_GE(closed.nWidth, 1);

    // North along Kyrkogatan; back south it is closed, and no car goes round
    // by the footways.
    CDWordArray path;
    double cost = 0.0;
    ASSERT_TRUE(streets->FindShortestPath(1, 3, &path, &cost));
    ASSERT_EQ(path.GetSize(), 2);
    EXPECT_EQ(path[1], 3u);
    EXPECT_NEAR(cost, kNorth, 0.01);
    path.RemoveAll();
    EXPECT_FALSE(streets->FindShortestPath(3, 1, &path, &cost));

    // The rows: one per named segment, found by the folded key.
    const CString database = map.GetAttributeDatabasePath();
    BlockLock lines(&streets->m_blocks[BLOCK_LINES]);
    const OBJECT_RECORD* line = lines.As<OBJECT_RECORD>();
    using Rows = std::vector<std::pair<LONG, std::string>>;
    EXPECT_EQ(Search(database, "Streets", "gatan"),
              (Rows{{LONG(line[2].dwId), "Kyrkogatan"}, {LONG(line[0].dwId), "Storgatan"},
                    {LONG(line[1].dwId), "Storgatan"}}));
    EXPECT_EQ(Search(database, "Streets", ""/*every named segment*/).size(), 3u);
    // "Caf\xe9" typed in VNI as e and its acute byte finds the acute name.
    BlockLock walkwayLines(&walkways->m_blocks[BLOCK_LINES]);
    EXPECT_EQ(Search(database, "Walkways", "Cafe\xf9s"),
              (Rows{{LONG(walkwayLines.As<OBJECT_RECORD>()[0].dwId), "Cafe\xf9stigen"}}));
    EXPECT_EQ(Search(database, "Walkways", "").size(), 1u);
    BlockLock placePoints(&places->m_blocks[BLOCK_POINTS]);
    EXPECT_EQ(Search(database, "Places", "kyrk"),
              (Rows{{LONG(placePoints.As<OBJECT_RECORD>()[0].dwId), "Domkyrkan"}}));

    // The .ini names layer 2 as both the road graph and the street layer;
    // no other layer answers to that name.
    const std::string ini = m_folder + "/city.ini";
    char topo[128] = {}, road[128] = {};
    GetPrivateProfileString("TopoView", "Topo", "", topo, sizeof topo, ini.c_str());
    GetPrivateProfileString("RoadView", "Road", "", road, sizeof road, ini.c_str());
    EXPECT_EQ(GetFieldText(streets->m_topoHeader.szFamily).CompareNoCase(topo), 0);
    EXPECT_EQ(GetFieldText(streets->m_header.szFamily).CompareNoCase(road), 0);
    EXPECT_NE(GetFieldText(labels->m_header.szFamily).CompareNoCase(road), 0);
    EXPECT_NE(GetFieldText(places->m_header.szFamily).CompareNoCase(road), 0);
    EXPECT_NE(GetFieldText(walkways->m_header.szFamily).CompareNoCase(road), 0);
    EXPECT_EQ(TempDir::Read(m_folder + "/city.cfg"), "");
}

// The places of a second file join the data's own: their rows in the
// fields of the point dialog, their symbols by kind, their names beside
// them; what cannot be used is named by its file.
TEST_F(MapBuilderTest, ASecondFileOfPlacesFillsThePlacesTable)
{
    auto point = [](const std::string& at, const std::string& properties) {
        return R"({"type": "Feature", "properties": )" + properties +
               R"(, "geometry": {"type": "Point", "coordinates": )" + at + "}}";
    };
    const std::string places = m_dir.Write(
        "places.geojson",
        R"({"type": "FeatureCollection", "features": [)" +
            point(P(1, 2), R"({"name": "Caf\u00e9 Kyrkan", "amenity": "cafe", "cuisine": "coffee_shop",
                              "addr:housenumber": "21", "addr:street": "Kyrkogatan", "phone": "+46 31 12 34 56",
                              "opening_hours": "Mo-Fr 08:00-18:00"})") + ", " +
            point(P(4, 2), R"({"name": "Sjukhuset", "healthcare": "hospital", "contact:phone": "112"})") + ", " +
            point(P(4, 1), "{}") + "]}");
    m_error.clear();
    ASSERT_TRUE(m_builder.Build({m_input, m_list, "Lilla staden", places}, m_error)) << m_error;
    ASSERT_EQ(m_builder.Messages().size(), 3u);
    EXPECT_EQ(m_builder.Messages()[2].file, 1);
    EXPECT_EQ(m_builder.Messages()[2].feature, 2);

    CMapListDoc map;
    ASSERT_TRUE(map.OpenMap(m_list.c_str(), 0));
    CEditLayerDoc* layer = map.GetVectorLayer(3);
    ASSERT_EQ(layer->GetPointCount(), 3);   // Domkyrkan first, then the second file's
    std::vector<DWORD> ids;
    std::vector<COLORREF> colours;
    for (int i = 0; i < 3; ++i) {
        OBJECT_RECORD record;
        void* data = nullptr;
        ASSERT_GE(layer->GetIndexRecord(&record, &data, i), 0);
        ids.push_back(record.dwId);
        OBJECT_STYLE style;
        ASSERT_GE(layer->GetObjectStyle(&style, record.dwId), 0);
        colours.push_back(style.point.crColor);
    }
    EXPECT_EQ(colours[0], SymbolOfPlace(PlaceKind::Other).colour);
    EXPECT_EQ(colours[1], SymbolOfPlace(PlaceKind::Drink).colour);
    EXPECT_EQ(colours[2], SymbolOfPlace(PlaceKind::Health).colour);

    const CString database = map.GetAttributeDatabasePath();
    EXPECT_EQ(RowOf(database, "Places", ids[1]),
              (std::vector<std::string>{"VemOra_GraphicID = " + std::to_string(ids[1]), "Key = Cafe Kyrkan",
                                        "Name = Cafe\xf9 Kyrkan", "Address = 21 Kyrkogatan",
                                        "Telephone = +46 31 12 34 56",
                                        "Comment = Cafe: coffee shop; open Mo-Fr 08:00-18:00", "Picture = NULL",
                                        "Media = NULL"}));
    EXPECT_EQ(RowOf(database, "Places", ids[2])[3], "Address = NULL") << "no street, no address";
    EXPECT_EQ(RowOf(database, "Places", ids[2])[4], "Telephone = 112");

    // Three street and footway names, then the three places' names, each
    // beside its symbol and not on it.
    CEditLayerDoc* labels = map.GetVectorLayer(4);
    ASSERT_EQ(labels->GetTextCount(), 6);
    for (int i = 0; i < 3; ++i) {
        OBJECT_RECORD place, text;
        void* data = nullptr;
        ASSERT_GE(layer->GetIndexRecord(&place, &data, i), 0);
        ASSERT_GE(labels->GetIndexRecord(&text, &data, 3 + i), 0);
        GRAPHIC_VERTEX box[5];
        GetTextLabelBox(&text, data, static_cast<const TEXT_HEADER*>(data)->dRefScale, box, 5, nullptr);
        const double top = std::min(ByValue(box[0].y), ByValue(box[2].y));
        const double bottom = std::max(ByValue(box[0].y), ByValue(box[2].y));
        EXPECT_TRUE(bottom < place.y1 || top > place.y1) << i;
    }
}

// A label's box, as the program draws and picks it, is centred halfway along
// its street and turned along it.
TEST_F(MapBuilderTest, LabelsAreCentredOnTheirStreets)
{
    ASSERT_TRUE(Build(m_input)) << m_error;
    CEditLayerDoc labels;
    ASSERT_TRUE(labels.OnOpenDocument((m_folder + "/labels.GLB").c_str()));
    CTopoLayerProcessDoc streets;
    ASSERT_TRUE(streets.OnOpenDocument((m_folder + "/streets.glt").c_str()));
    CDoublePoint n1, n3;
    ASSERT_TRUE(streets.GetNodePoint(1, &n1) && streets.GetNodePoint(3, &n3));

    OBJECT_RECORD record;
    void* data = nullptr;
    ASSERT_GE(labels.GetIndexRecord(&record, &data, 1), 0);   // the second label: Kyrkogatan
    const TEXT_HEADER* header = static_cast<const TEXT_HEADER*>(data);
    EXPECT_STREQ(reinterpret_cast<const char*>(header + 1), "Kyrkogatan");
    EXPECT_STREQ(header->lf.lfFaceName, "VNI-Helve");
    EXPECT_EQ(ByValue(header->lf.lfOrientation), 900);   // a street running north reads upward
    GRAPHIC_VERTEX box[5];
    GetTextLabelBox(&record, data, header->dRefScale, box, 5, nullptr);
    EXPECT_NEAR((box[0].x + box[2].x) / 2, (n1.x + n3.x) / 2, 0.5);
    EXPECT_NEAR((box[0].y + box[2].y) / 2, (n1.y + n3.y) / 2, 0.5);
}

// The same input gives the same bytes; a build that fails leaves the map
// that was there as it was, and no staging folder behind.
TEST_F(MapBuilderTest, RebuildsAreIdenticalAndFailuresKeepTheOldMap)
{
    ASSERT_TRUE(Build(m_input)) << m_error;
    const auto first = Folder();
    ASSERT_EQ(first.size(), 10u);
    ASSERT_TRUE(Build(m_input)) << m_error;
    EXPECT_EQ(Folder(), first);

    const std::string notCollection = m_dir.Write("bad.geojson", R"({"type": "Feature", "geometry": null})");
    EXPECT_FALSE(Build(notCollection));
    EXPECT_NE(m_error.find("not a GeoJSON feature collection"), std::string::npos) << m_error;
    EXPECT_EQ(Folder(), first);

    // Refused only when the map list is written, after every layer and the
    // database have been staged.
    EXPECT_FALSE(Build(m_input, std::string(83, 'x')));
    EXPECT_NE(m_error.find("longer than 82"), std::string::npos) << m_error;
    EXPECT_EQ(Folder(), first);

    m_list = m_folder + "/city.map";
    EXPECT_FALSE(Build(m_input));
    EXPECT_NE(m_error.find(".QLM"), std::string::npos) << m_error;
    EXPECT_EQ(Folder(), first);
}

} // namespace
