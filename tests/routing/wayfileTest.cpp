// Way files: the route state of one method saved from the route view and
// read back into it byte for byte, and files that do not hold together
// refused without touching the view.

#include "routing/wayfile.h"

#include "routing/CTopoLayerProcessView.h"

#include "tests/routing/RouteViewFixture.h"

#include "engine/blocks/BlockLock.h"
#include "engine/records/records.h"

#include "platform/base/CFile.h"
#include "platform/base/ModalHook.h"
#include "platform/base/msgbox.h"
#include "platform/ui/framework/CFileDialog.h"
#include "platform/ui/winapi/commdlg.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Little-endian fields, as a way file lays them out.
class Bytes {
public:
    Bytes& I32(int32_t v) { return Put(&v, 4); }
    Bytes& U16(uint16_t v) { return Put(&v, 2); }
    Bytes& U8(uint8_t v) { return Put(&v, 1); }
    Bytes& F64(double v) { return Put(&v, 8); }
    Bytes& Position(uint8_t kind, int32_t node, int32_t line, double x, double y)
    {
        return U8(kind).I32(node).I32(line).F64(x).F64(y);
    }
    std::string str() const { return m_bytes; }

private:
    // Appends the n bytes at p just as the host holds them, so the little-endian layout relies on
    // a little-endian host. Nothing pads or aligns the fields: a position takes 1 + 4 + 4 + 8 + 8
    // = 25 bytes, the figure the size checks below count with.
    Bytes& Put(const void* p, std::size_t n)
    {
        m_bytes.append(static_cast<const char*>(p), n);
        return *this;
    }
    std::string m_bytes;
};

// Drives the view through its menu commands with the file dialog answered in advance. Tests that
// need neither the dialog nor the command call WriteWayFile and ReadWayFile directly.
class WayFileTest : public RouteViewTest {
protected:
    void SetUp() override
    {
        RouteViewTest::SetUp();
        Open();
    }
    // The file dialog's next answer: OK with this path.
    static void ChooseFile(const std::string& path)
    {
        // The answer has to be queued before the command that opens the dialog. The lambda runs
        // only then, so it keeps its own copy of the path; the reference cast throws if another
        // kind of dialog takes the answer.
        ModalHook::QueueDialogAnswer(FILEOPENORD, IDOK, [path](CObject& dialog) {
            dynamic_cast<CFileDialog&>(dialog).SetChosenPath(path.c_str());
        });
    }
    void SaveWay(const std::string& path)
    {
        ChooseFile(path);
        Command(ID_SAVE_WAY);
    }
    void OpenWay(const std::string& path)
    {
        ChooseFile(path);
        Command(ID_OPEN_WAY);
    }
    // A shortest path n0 to n3 through a position on s1, searched.
    void SearchARoute()
    {
        // The second click is 2 units off s1 and is recorded on the line itself, at (275, 50); the
        // other two lie on nodes n0 and n3. The expected file bytes rest on these three positions.
        Record(ID_START_POSITION, {{50, 50}});
        Record(ID_AGENT_POSITION, {{275, 52}});
        Record(ID_END_POSITION, {{200, 200}});
        RightClick({10, 290});
        Command(ID_START_POSITION); // the tool saved with the file
        Command(ID_RETURN);
        // A failing ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(m_view->m_shortestPath.crossings, 4);
    }
    // Puts positions, route, distance and crossings into one string, so that one comparison covers
    // the whole state and a mismatch prints both sides.
    std::string State(const RouteMethodState& s)
    {
        return Describe(s.positions) + " | " + DescribeRoute(s.route) + " | " + std::to_string(s.distance) + " "
            + std::to_string(s.crossings);
    }
    static std::string Read(const std::string& path) { return TempDir::Read(path); }
};

TEST_F(WayFileTest, AShortestPathIsSavedFieldByFieldAndReadBackAsItWas)
{
    SearchARoute();
    const std::string path = m_dir.File("route.way");
    SaveWay(path);

    Bytes expected;
    // Method, tool and flags make the 12-byte header; then come the distance, the crossings and
    // the number of positions.
    expected.I32(4).I32(ROUTE_TOOL_START).I32(ROUTE_FLAG_RETURN).F64(450.0).I32(4).I32(3);
    // A position names either a node or a line and holds -1 for the other.
    expected.Position(1, n0, -1, 50, 50).Position(2, -1, s1, 275, 50).Position(3, n3, -1, 200, 200);
    expected.I32(m_view->m_shortestPath.route.GetSize());
    for (const CDoublePoint& p : m_view->m_shortestPath.route)
        expected.F64(p.x).F64(p.y);
    ASSERT_EQ(Read(path), expected.str());

    const std::string saved = State(m_view->m_shortestPath);
    // What the file should restore is first cleared or set to another value, so that the checks
    // after reading cannot pass on leftovers.
    Command(ID_REMOVE_ALL_NODES);
    m_view->m_nRouteMethod = 0;
    m_view->m_nRouteTool = ROUTE_TOOL_NONE;
    m_view->m_nRouteFlags = 0;
    m_view->m_shortestPath.distance = 0;
    OpenWay(path);
    EXPECT_EQ(State(m_view->m_shortestPath), saved);
    EXPECT_EQ(m_view->m_nRouteMethod, 4);
    EXPECT_EQ(m_view->m_nRouteTool, ROUTE_TOOL_START);
    EXPECT_EQ(m_view->m_nRouteFlags, static_cast<int>(ROUTE_FLAG_RETURN));
    EXPECT_EQ(m_view->m_methodCommands, std::vector<UINT>{ID_METHOD_SHORTEST_PATH});
    EXPECT_EQ(m_map->GetCurrentLayer(), 0) << "reading switches no layer";
    // Fitted: the route's box 50..275 x 50..200 with 35 units around it.
    EXPECT_DOUBLE_EQ(m_view->GetScale(), 400.0 / 295.0);
    // 50 - 35 = 15. The scale above comes from the padded width, 225 + 2 * 35 = 295.
    EXPECT_DOUBLE_EQ(m_view->m_rcWorld.left, 15.0);

    // Saving what was just read must give the same bytes; a field that reading drops or rounds
    // would show here.
    const std::string again = m_dir.File("again.way");
    SaveWay(again);
    EXPECT_EQ(Read(again), Read(path));
}

TEST_F(WayFileTest, ARelationResultComesBackWithItsParts)
{
    // Set before the clicks, which then fill m_relationPositions and m_relationResult.
    m_view->m_nRouteMethod = static_cast<int>(ROUTE_METHOD_RELATION);
    Record(ID_TOPO_RELATION, {{200, 50}, {120, 52}});
    RightClick({10, 290});
    const int vertices = m_view->m_relationResult.GetSize();
    ASSERT_GT(vertices, 0);
    const std::string path = m_dir.File("relation.way");
    ASSERT_TRUE(m_view->WriteWayFile(path.c_str()));
    // The 12-byte header, a position count, two positions of 25 bytes, a vertex count, and 18
    // bytes per vertex: a 2-byte flag word and two doubles. Unlike a shortest path, a relation
    // stores no distance or crossings.
    EXPECT_EQ(Read(path).size(), 12u + 4 + 2 * 25 + 4 + vertices * 18u);

    const std::string before = Describe(m_view->m_relationPositions);
    // A copy, because the view's own array is filled anew by the read below.
    std::vector<GRAPHIC_VERTEX> result(m_view->m_relationResult.begin(), m_view->m_relationResult.end());
    Command(ID_REMOVE_ALL_NODES);
    ASSERT_TRUE(m_view->ReadWayFile(path.c_str()));
    EXPECT_EQ(Describe(m_view->m_relationPositions), before);
    // Must hold before the memcmp, which could otherwise run past the end of the shorter array.
    ASSERT_EQ(m_view->m_relationResult.GetSize(), vertices);
    EXPECT_EQ(std::memcmp(m_view->m_relationResult.GetData(), result.data(), result.size() * 18), 0);
    EXPECT_EQ(m_view->m_methodCommands, std::vector<UINT>{ID_METHOD_RELATION});
}

TEST_F(WayFileTest, AMethodWithoutPositionsIsTwelveBytesAndSendsNoCommand)
{
    m_view->m_nRouteMethod = static_cast<int>(ROUTE_METHOD_EDIT_POINT);
    m_view->m_nRouteTool = ROUTE_TOOL_OBJECT_INFO;
    m_view->m_nRouteFlags = ROUTE_FLAG_BEST_WAY;
    const std::string path = m_dir.File("none.way");
    SaveWay(path);
    EXPECT_EQ(Read(path), Bytes().I32(7).I32(ROUTE_TOOL_OBJECT_INFO).I32(ROUTE_FLAG_BEST_WAY).str());

    // Values other than the saved ones, so that reading has to change all three.
    m_view->m_nRouteMethod = 4;
    m_view->m_nRouteTool = 0;
    m_view->m_nRouteFlags = 0;
    OpenWay(path);
    EXPECT_EQ(m_view->m_nRouteMethod, 7);
    EXPECT_EQ(m_view->m_nRouteTool, ROUTE_TOOL_OBJECT_INFO);
    EXPECT_EQ(m_view->m_nRouteFlags, static_cast<int>(ROUTE_FLAG_BEST_WAY));
    EXPECT_TRUE(m_view->m_methodCommands.empty());
}

TEST_F(WayFileTest, TheStoredDistanceIsShownWithTheUnitOfTheDay)
{
    SearchARoute();
    const std::string path = m_dir.File("route.way");
    ASSERT_TRUE(m_view->WriteWayFile(path.c_str()));
    // The file has no field for a unit. The stored 450 is therefore shown unconverted, and only
    // the unit's name follows the view's current setting.
    m_view->m_unitIndex = 3; // Kilometres
    ASSERT_TRUE(m_view->ReadWayFile(path.c_str()));
    Paint();
    EXPECT_EQ(m_view->m_panes[1], "Distance 450.000");
    EXPECT_EQ(m_view->m_panes[2], "Kilometres");
}

TEST_F(WayFileTest, AFailedSaveLeavesTheOldFileWholeAndSaysSo)
{
    SearchARoute();
    const std::string path = m_dir.File("route.way");
    ASSERT_TRUE(m_view->WriteWayFile(path.c_str()));
    const std::string old = Read(path);
    // With the positions gone, a save that went through would write other bytes, so the comparison
    // below can tell the old file from a new one.
    Command(ID_REMOVE_ALL_NODES);
    SetFileWriteFailures(1);
    EXPECT_FALSE(m_view->WriteWayFile(path.c_str()));
    // Ends the forced failures, so that none is left over for later writes.
    SetFileWriteFailures(0);
    EXPECT_EQ(Read(path), old);
    ASSERT_FALSE(Messages().empty());
    EXPECT_EQ(Messages().back(), "Error in writing file " + path);
}

// A way file that cannot be read ends Open Way silently; one that cannot be
// written is named with the cause.
TEST_F(WayFileTest, AFileThatCannotBeOpenedEndsReadingSilentlyAndWritingWithItsName)
{
    EXPECT_FALSE(m_view->ReadWayFile(m_dir.File("missing.way").c_str()));
    EXPECT_TRUE(Messages().empty());
    // The folder does not exist, so the file cannot be created there.
    const std::string path = m_dir.Path() + "/no/such/folder/route.way";
    ChooseFile(path);
    Command(ID_SAVE_WAY);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find(path), std::string::npos) << Messages()[0];
}

// One damaged file. The name becomes part of the test's name, so it must be unique and hold only
// letters, digits or underscores. The bytes are a std::string because they contain zeros, and
// `why` is a fragment that the message must contain.
struct BadFileRow {
    const char* name;
    std::string bytes;
    const char* why;
};

class BadWayFile : public WayFileTest, public testing::WithParamInterface<BadFileRow> {};

TEST_P(BadWayFile, IsRefusedAndTheViewKeepsItsState)
{
    // Gives the view a route worth keeping; against an empty view, a reader that cleared the state
    // before failing would go unnoticed.
    SearchARoute();
    const std::string before = State(m_view->m_shortestPath);
    const int flags = m_view->m_nRouteFlags;
    const std::string path = m_dir.Write("bad.way", GetParam().bytes);
    EXPECT_FALSE(m_view->ReadWayFile(path.c_str()));
    EXPECT_EQ(State(m_view->m_shortestPath), before);
    EXPECT_EQ(m_view->m_nRouteMethod, 4);
    EXPECT_EQ(m_view->m_nRouteFlags, flags);
    EXPECT_EQ(m_view->m_relationPositions.GetSize(), 0);
    EXPECT_TRUE(m_view->m_methodCommands.empty());
    ASSERT_EQ(Messages().size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix;
    // the reason is looked for separately.
    EXPECT_EQ(Messages()[0].rfind("Error in opening file " + path, 0), 0u) << Messages()[0];
    EXPECT_NE(Messages()[0].find(GetParam().why), std::string::npos) << Messages()[0];
}

// A shortest path file up to and including its position count n: 12 + 8 + 4 + 4 = 28 bytes.
// Positions and the route's own count are left to the caller, so n need not match what follows.
Bytes PathHeader(int32_t n)
{
    Bytes b;
    b.I32(4).I32(1).I32(0).F64(300.0).I32(3).I32(n);
    return b;
}

// A complete file of 28 + 25 + 4 = 57 bytes with one position and no route points. The counts
// agree with the size, so a refusal can come only from the position's own values.
std::string OnePosition(uint8_t kind, int32_t node, int32_t line, double x = 50, double y = 50)
{
    return PathHeader(1).Position(kind, node, line, x, y).I32(0).str();
}

INSTANTIATE_TEST_SUITE_P(
    RouteView, BadWayFile,
    testing::Values(
        BadFileRow{"ShorterThanAHeader", Bytes().I32(4).U8(0).str(), "header"},
        BadFileRow{"CountBeyondTheFile", PathHeader(1000).Position(1, 0, -1, 50, 50).str(), "counts"},
        BadFileRow{"NegativeCount", PathHeader(-1).I32(0).str(), "counts"},
        BadFileRow{"RoutePointsCutShort", PathHeader(0).I32(3).F64(1).F64(2).F64(3).F64(4).str(), "counts"},
        BadFileRow{"RelationWithoutItsBody", Bytes().I32(3).I32(7).I32(0).str(), "counts"},
        BadFileRow{"RelationVerticesCutShort",
                   Bytes().I32(3).I32(7).I32(0).I32(0).I32(2).U16(1).F64(1).F64(2).str(), "counts"},
        BadFileRow{"UnknownKind", OnePosition(5, 0, -1), "kind"},
        BadFileRow{"KindZero", OnePosition(0, 0, -1), "kind"},
        BadFileRow{"NodeBeyondTheGraph", OnePosition(1, 5, -1), "node 5"},
        BadFileRow{"LineBeyondTheLayer", OnePosition(1, -1, 5), "line 5"},
        // A file of another map: its indexes may fall inside this graph, but
        // its points do not lie there.
        BadFileRow{"NodeOfAnotherMap", OnePosition(1, 0, -1, 50, 60), "(50.000, 60.000) on node 0"},
        BadFileRow{"LineOfAnotherMap", OnePosition(1, -1, 1, 275, 60), "(275.000, 60.000) off its line 1"},
        BadFileRow{"PointOnAnotherLine", OnePosition(1, -1, 0, 275, 50), "off its line 0"},
        BadFileRow{"NeitherNodeNorLine", OnePosition(1, -1, -1), "node -1 and line -1"},
        BadFileRow{"BothNodeAndLine", OnePosition(1, 0, 0), "node 0 and line 0"},
        BadFileRow{"PointNotFinite", OnePosition(1, 0, -1, std::numeric_limits<double>::quiet_NaN()), "finite"},
        BadFileRow{"RoutePointNotFinite",
                   PathHeader(0).I32(1).F64(std::numeric_limits<double>::infinity()).F64(0).str(), "finite"}),
    [](const testing::TestParamInfo<BadFileRow>& info) { return std::string(info.param.name); });

// A route saved while its line was on the map does not come back once the
// line is gone, and one at the line's end point does.
TEST_F(WayFileTest, APositionOnALineIsTakenOnlyWhileTheLineIsThere)
{
    SearchARoute();
    const std::string path = m_dir.File("route.way");
    ASSERT_TRUE(m_view->WriteWayFile(path.c_str()));
    // Read while s1 is still there, to show that the end point counts as being on the line.
    const std::string atEnd = m_dir.Write("end.way", OnePosition(1, -1, s1, 350, 50));
    EXPECT_TRUE(m_view->ReadWayFile(atEnd.c_str()));
    {
        // The inner scope releases the lock before the view reads the lines again. The record is
        // only marked deleted and the count stays 5, so index 1 is still in range and the flag
        // alone must cause the refusal.
        BlockLock lines(&m_topo->m_blocks[BLOCK_LINES]);
        lines.As<OBJECT_RECORD>()[s1].wType |= OBJ_DELETED;
    }
    EXPECT_FALSE(m_view->ReadWayFile(path.c_str()));
    // One message in all, so the successful read of end.way added none.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("line 1, which the layer of 5 lines does not hold"), std::string::npos)
        << Messages()[0];
}

// The format on its own: a graph is optional, and what is written parses
// back to the same bytes.
TEST(WayFileFormat, ParsesWhatItFormatsAndChecksPositionsOnlyAgainstAGivenGraph)
{
    WayFileContent content;
    content.header = {6, 2, 8};
    content.distance = 12.5;
    content.crossings = 2;
    content.positions = {ROUTE_POSITION{3, 40, -1, 1, 2}, ROUTE_POSITION{1, -1, 7, 3, 4}};
    content.points = {CDoublePoint(1, 2), CDoublePoint(3, 4)};
    const std::vector<BYTE> bytes = FormatWayFile(content);
    // Header, distance, crossings, position count, two positions of 25 bytes, point count, two
    // points of 16 bytes: 114 bytes.
    ASSERT_EQ(bytes.size(), 12u + 8 + 4 + 4 + 50 + 4 + 32);

    WayFileContent read;
    CString why;
    // The empty check means no graph, so the positions are accepted as they are.
    ASSERT_TRUE(ParseWayFile(bytes.data(), bytes.size(), {}, &read, &why)) << static_cast<const char*>(why);
    EXPECT_EQ(FormatWayFile(read), bytes);
    std::vector<LONG> asked;
    // Notes each node it is asked about and refuses node 40, the first position.
    const WayPositionCheck onGraph = [&](const ROUTE_POSITION& p, CString* reason) {
        asked.push_back(LONG{p.nNode}); // a copy: the packed field has no alignment to refer to
        *reason = "not here";
        return p.nNode != 40;
    };
    EXPECT_FALSE(ParseWayFile(bytes.data(), bytes.size(), onGraph, &read, &why));
    EXPECT_EQ(why, "not here");
    // The first refusal ends the parsing: the second position, whose node is -1, was never asked
    // about.
    EXPECT_EQ(asked, std::vector<LONG>{40});

    // Bytes that another writer leaves after the counted data are ignored.
    std::vector<BYTE> longer = bytes;
    // Formatting the result gives the shorter bytes again, so the four extra ones left no trace in
    // the content.
    longer.insert(longer.end(), {'x', 'y', 0, 7});
    WayFileContent padded;
    ASSERT_TRUE(ParseWayFile(longer.data(), longer.size(), {}, &padded, &why)) << static_cast<const char*>(why);
    EXPECT_EQ(FormatWayFile(padded), bytes);
}

} // namespace
