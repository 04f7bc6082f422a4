/*
 * Checks a map from the source tree's maps folder through a temporary copy. CopyMap must run
 * before OpenMap, which opens the map from that copy and sets the street and walkway layers the
 * other methods use. Street lookups go from typed text through the attribute database to line ids,
 * and from there to graph nodes. The Expect methods compare the road graph, the database and the
 * line styles with each other.
 */
#include "DeliveredMap.h"

#include "app/search/searchtext.h"

#include "engine/blocks/BlockLock.h"

#include "routing/CTopoLayerProcessView.h"

#include "platform/base/ModalHook.h"
#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoRecordset.h"

#include <cmath>
#include <filesystem>
#include <set>

namespace fs = std::filesystem;

// Static, so one copy serves all tests between CopyMap and RemoveCopy.
TempDir* DeliveredMap::s_dir = nullptr;
std::string DeliveredMap::s_folder;

void DeliveredMap::CopyMap(const char* folder)
{
    s_dir = new TempDir;
    s_folder = s_dir->File(folder);
    fs::copy(fs::path(TOVRIN_SOURCE_DIR) / "maps" / folder, s_folder, fs::copy_options::recursive);
}

void DeliveredMap::RemoveCopy()
{
    delete s_dir;
    s_dir = nullptr;
}

void DeliveredMap::OpenMap(const char* folder)
{
    // Clears messages left by an earlier test, so the check below sees only those of this open.
    ModalHook::Reset();
    // A failed ASSERT leaves only this method, so a caller has to look for a fatal failure before
    // it uses the layers.
    ASSERT_TRUE(m_map.OpenMap((s_folder + "/" + folder + ".QLM").c_str(), 0));
    ASSERT_TRUE(ModalHook::Shown().empty()) << ModalHook::Shown()[0].text;
    m_streets = m_map.GetTopologyLayer(2);
    ASSERT_NE(m_streets, nullptr);
    m_walkways = m_map.GetVectorLayer(1);
    ASSERT_NE(m_walkways, nullptr);
    ASSERT_EQ(m_map.GetTopologyLayer(1), nullptr);
}

std::vector<DWORD> DeliveredMap::StreetLines(const char* typed)
{
    CDaoDatabase db;
    db.Open(m_map.GetAttributeDatabasePath(), FALSE, TRUE);
    CDaoRecordset rs(&db);
    // The typed text is normalized and matched anywhere inside Key, so one text can bring several
    // lines. Sorting by name decides which comes first, and StreetNode relies on the first.
    const std::string sql = "SELECT [VemOra_GraphicID], [Key], [Name], [District] FROM [Streets] WHERE [Key] LIKE '*" +
                            NormalizeSearchText(typed).str() + "*' ORDER BY [Name]";
    rs.Open(dbOpenDynaset, sql.c_str());
    std::vector<DWORD> ids;
    for (; !rs.IsEOF(); rs.MoveNext())
        ids.push_back(static_cast<DWORD>(rs.GetFieldValue(0).lVal));
    rs.Close();
    EXPECT_FALSE(ids.empty()) << typed;
    return ids;
}

DWORD DeliveredMap::StreetNode(const char* typed)
{
    const std::vector<DWORD> ids = StreetLines(typed);
    // No match has already been reported as a failure by StreetLines; the value returned here
    // stands for no node.
    if (ids.empty())
        return 0xffffffff;
    OBJECT_RECORD line;
    EXPECT_GE(m_streets->FindIndexRecordById(&line, ids[0]), 0) << typed;
    return line.dwFromNode;
}

// Gives both ends of each matching line, so a node where two of them meet appears twice.
std::vector<DWORD> DeliveredMap::StreetNodes(const char* typed)
{
    std::vector<DWORD> nodes;
    for (DWORD id : StreetLines(typed)) {
        OBJECT_RECORD line;
        EXPECT_GE(m_streets->FindIndexRecordById(&line, id), 0) << typed;
        nodes.push_back(line.dwFromNode);
        nodes.push_back(line.dwToNode);
    }
    return nodes;
}

void DeliveredMap::ExpectArrowsFollowTheGraph()
{
    std::vector<std::pair<DWORD, WORD>> lines;
    {
        // The lock lasts only for this block: ids and directions are copied out, and the style
        // lookups run after it is released.
        BlockLock block(&m_streets->m_blocks[BLOCK_LINES]);
        for (int i = 0; i < m_streets->GetLineCount(); ++i)
            lines.emplace_back(block.As<OBJECT_RECORD>()[i].dwId, block.As<OBJECT_RECORD>()[i].wDirection & 3);
    }
    int oneWay = 0;
    for (const auto& [id, direction] : lines) {
        OBJECT_STYLE style;
        ASSERT_GE(m_streets->GetObjectStyle(&style, id), 0) << id;
        // Lines open both ways or neither way give 0, which means that neither arrow style may
        // appear.
        const SHORT expected = direction == DIR_FORWARD ? -76 : direction == DIR_BACKWARD ? -77 : 0;
        if (expected != 0) {
            ++oneWay;
            ASSERT_EQ(style.line.nPenStyle, expected) << id;
        } else {
            ASSERT_NE(style.line.nPenStyle, -76) << id;
            ASSERT_NE(style.line.nPenStyle, -77) << id;
        }
    }
    // Without this, a map with no one-way streets would pass the loop unnoticed.
    EXPECT_GT(oneWay, 100);
}

// A path of nodes 4, 7, 9 adds the cheapest links 4 to 7 and 7 to 9; an empty path or a single
// node gives 0.
double DeliveredMap::LinkedLength(const CDWordArray& path)
{
    double total = 0.0;
    for (int i = 1; i < path.GetSize(); ++i) {
        double step = 0.0;
        DWORD line = 0;
        EXPECT_TRUE(m_streets->FindCheapestLink(path[i - 1], path[i], &step, &line)) << i;
        total += step;
    }
    return total;
}

namespace {

// The classes of OpenStreetMap "highway" found in a table's Kind field.
std::set<std::string> KindsOf(CMapListDoc& map, const char* table)
{
    CDaoDatabase db;
    db.Open(map.GetAttributeDatabasePath(), FALSE, TRUE);
    CDaoRecordset rs(&db);
    rs.Open(dbOpenDynaset, (std::string("SELECT [Kind] FROM [") + table + "]").c_str());
    std::set<std::string> kinds;
    for (; !rs.IsEOF(); rs.MoveNext())
        kinds.insert(VariantToString(rs.GetFieldValue(0)).str());
    rs.Close();
    return kinds;
}

// Every line style override of a layer, and its own line style.
std::vector<LINE_STYLE> LineStylesOf(CEditLayerDoc& layer)
{
    // The layer's own style comes first, so the result is never empty even when there are no
    // overrides.
    std::vector<LINE_STYLE> styles{layer.m_header.lineStyle};
    BlockLock block(&layer.m_blocks[BLOCK_LINE_STYLES]);
    for (DWORD i = 0; i < layer.m_header.dwLineStyleCount; ++i)
        styles.push_back(block.As<LINE_STYLE>()[i]);
    return styles;
}

} // namespace

// Each kind in Streets must be on the list of road classes, while Walkways must hold at least
// footways and steps. The line count guards against a nearly empty walkway layer.
void DeliveredMap::ExpectOnlyRoadsInTheGraph()
{
    const std::set<std::string> roads = {
        "motorway",       "trunk",        "primary",       "secondary",     "tertiary", "motorway_link",
        "trunk_link",     "primary_link", "secondary_link", "tertiary_link", "unclassified",
        "residential",    "living_street", "service",      "road"};
    for (const std::string& kind : KindsOf(m_map, "Streets"))
        EXPECT_TRUE(roads.count(kind)) << kind;
    const std::set<std::string> walkways = KindsOf(m_map, "Walkways");
    EXPECT_TRUE(walkways.count("footway") && walkways.count("steps"));
    EXPECT_GT(m_walkways->GetLineCount(), 3000);
}

void DeliveredMap::ExpectTheRouteToStandOutFromEveryLine()
{
    std::set<COLORREF> colours;
    // The cast gives both pointers one type, which the braced list needs.
    for (CEditLayerDoc* layer : {static_cast<CEditLayerDoc*>(m_streets), m_walkways})
        for (const LINE_STYLE& style : LineStylesOf(*layer))
            colours.insert(style.crColor);
    EXPECT_GT(colours.size(), 5u);
    for (const COLORREF line : colours) {
        // The route's colour over a line is taken as the bitwise AND of the two. AND can only
        // clear bits, so a line whose colour has no bits outside ROUTE_RED would not change at all
        // and gives a distance of 0.
        const COLORREF route = line & ROUTE_RED;
        const double apart = std::hypot(GetRValue(line) - GetRValue(route), GetGValue(line) - GetGValue(route),
                                        GetBValue(line) - GetBValue(route));
        // The distance is measured across the three channels: a change of 128 in one is enough,
        // and so is 74 in each, which gives about 128.2.
        EXPECT_GE(apart, 128.0) << "a line of colour " << std::hex << line;
    }
}
