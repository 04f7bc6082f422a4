// The route view's searches: a right click runs the current method over the
// recorded positions, the result is drawn and its distance and crossings go
// to the status panes; the route flags, the relation bounds, Remove all
// nodes and Fit way to screen.

#include "routing/CTopoLayerProcessView.h"

#include "tests/routing/RouteViewFixture.h"

#include "engine/blocks/BlockLock.h"
#include "engine/geometry/units.h"

#include "platform/base/CException.h"
#include "platform/base/ModalHook.h"
#include "platform/ui/framework/CFileDialog.h"
#include "platform/ui/winapi/commdlg.h"
#include "tests/support/ByValue.h"

#include <algorithm>

#include <string>
#include <vector>

namespace {

constexpr COLORREF Red = RGB(255, 0, 0);

// Drives the view as a user would: positions are recorded with the tools, a right click searches,
// and the result is read from the method's state, the panes and the window's pixels. The helpers
// turn these into strings so that a failed check shows the whole state at once.
class RouteSearchTest : public RouteViewTest {
protected:
    std::string Route() { return DescribeRoute(m_view->GetMethodState()->route); }
    // One digit for each position in stored order: 1 is a start and 3 an end.
    std::string Kinds()
    {
        std::string kinds;
        for (const ROUTE_POSITION& p : *m_view->GetMethodPositions())
            kinds += std::to_string(p.bKind);
        return kinds;
    }
    // Distance, unit and crossings, in that order.
    std::string Panes() { return m_view->m_panes[1] + " | " + m_view->m_panes[2] + " | " + m_view->m_panes[3]; }
    // Paints after the click, so that the window's pixels and the panes are up to date before a
    // test reads them.
    void Search()
    {
        RightClick({10, 290});
        Paint();
    }
    // The base graph's node and link blocks as bytes.
    std::string Graph()
    {
        // Both blocks stay locked until their bytes have been copied into the returned string.
        BlockLock nodes(&m_topo->m_nodeBlock);
        BlockLock links(&m_topo->m_linkBlock);
        return std::string(reinterpret_cast<const char*>(nodes.Data()), nodes.Size())
            + std::string(reinterpret_cast<const char*>(links.Data()), links.Size());
    }
};

TEST_F(RouteSearchTest, AShortestPathIsDrawnAndItsLengthAndCrossingsShown)
{
    Open();
    // Taken before the search, because a search adds temporary elements to the graph and has to
    // remove them again.
    const std::string graph = Graph();
    Record(ID_START_POSITION, {{50, 50}});
    Record(ID_END_POSITION, {{200, 200}});
    Search();
    // Every street brings both of its ends, so the node where two streets meet appears twice.
    EXPECT_EQ(Route(), "(50,50) (200,50) (200,50) (200,200)");
    // Two streets of 150 each. The crossings are the nodes passed, with start and end counted: n0,
    // n1 and n3.
    EXPECT_EQ(Panes(), "Distance 300.000 | Metres | Crosses 3");
    // Samples beside the middle stretch of each street: the first from n0 to n1, the second from
    // n1 to n3.
    EXPECT_EQ(WindowPixel(DeviceOf(120, 51)), Red);
    EXPECT_EQ(WindowPixel(DeviceOf(201, 120)), Red);
    EXPECT_EQ(Graph(), graph) << "the temporary route elements are gone";
    EXPECT_TRUE(Messages().empty());
}

TEST_F(RouteSearchTest, APositionOnALineIsNoCrossingAndAdjacentNodesAreTwo)
{
    Open();
    // Two units off the street, so the position snaps to (120,50) and the way to n1 is 200 - 120 =
    // 80.
    Record(ID_START_POSITION, {{120, 52}});
    Record(ID_END_POSITION, {{200, 50}});
    Search();
    // The start lies on a line, not on a node, so only n1 counts.
    EXPECT_EQ(Panes(), "Distance 80.000 | Metres | Crosses 1");
    EXPECT_EQ(Describe(m_view->m_shortestPath.positions), "1 n-1 l0 (120,50) 3 n1 l-1 (200,50)")
        << "positions on lines keep node -1 between searches";

    // A new start takes the place of the old one, and this one is a node: 150 units, with n0 and
    // n1 as crossings.
    Record(ID_START_POSITION, {{50, 50}});
    Search();
    EXPECT_EQ(Panes(), "Distance 150.000 | Metres | Crosses 2");
}

TEST_F(RouteSearchTest, TheDistanceIsShownInTheDisplayUnit)
{
    Open();
    // Set before the search, so the 300 metres are first shown as 0.300.
    m_view->m_unitIndex = 3; // Kilometres
    Record(ID_START_POSITION, {{50, 50}});
    Record(ID_END_POSITION, {{350, 50}});
    Search();
    EXPECT_EQ(Panes(), "Distance 0.300 | Kilometres | Crosses 3");
}

// A new display unit shows the last distance converted, not relabelled.
TEST_F(RouteSearchTest, TheDistanceFollowsAChangeOfTheDisplayUnit)
{
    Open();
    Record(ID_START_POSITION, {{50, 50}});
    Record(ID_END_POSITION, {{350, 50}});
    Search();
    EXPECT_EQ(Panes(), "Distance 300.000 | Metres | Crosses 3");
    m_view->m_unitIndex = 3; // Kilometres
    // No search runs here; painting alone has to convert the distance already found.
    m_view->Invalidate(FALSE);
    Paint();
    EXPECT_EQ(Panes(), "Distance 0.300 | Kilometres | Crosses 3");
    m_view->m_unitIndex = 0; // Millimetres
    m_view->Invalidate(FALSE);
    Paint();
    // Converted from the distance itself and not from the rounded text before it: 300 metres are
    // 300000 millimetres.
    EXPECT_EQ(Panes(), "Distance 300000.000 | Millimetres | Crosses 3");
}

TEST_F(RouteSearchTest, AnUnreachableEndIsReportedAndZeroesTheStatus)
{
    // A node without a street. It has to be added before Open, which makes the files from m_roads.
    m_roads.AddNode(380, 280);
    Open();
    Record(ID_START_POSITION, {{50, 50}});
    Record(ID_END_POSITION, {{350, 50}});
    Search();
    // A route must be there first; otherwise the zeros below would prove nothing.
    ASSERT_EQ(m_view->m_shortestPath.crossings, 3);
    Record(ID_END_POSITION, {{380, 280}});
    Search();
    EXPECT_EQ(Messages(),
              std::vector<std::string>{std::string(ROUTE_NOT_FOUND_TEXT) +
                                       "\nNo way along the streets joins these positions."});
    // Stops the test here if no message was recorded, since the next line reads through the
    // pointer.
    ASSERT_NE(ModalHook::LastShown(), nullptr);
    EXPECT_EQ(ModalHook::LastShown()->caption, "Tovrin");
    EXPECT_EQ(Panes(), "Distance 0.000 | Metres | Crosses 0");
    // The earlier route is dropped too, not left on the map beside a distance of 0.
    EXPECT_EQ(Route(), "");
}

// Nothing is searched; the message says which position is missing.
TEST_F(RouteSearchTest, WithoutAStartOrAnEndTheMessageSaysWhich)
{
    Open();
    const std::string hint = " position: choose it on the route toolbar and click the map.";
    Search();
    Record(ID_END_POSITION, {{350, 50}});
    Search();
    // Empties the list so that the start recorded next stands alone and only the end is missing.
    m_view->m_shortestPath.positions.RemoveAll();
    Record(ID_START_POSITION, {{50, 50}});
    Search();
    const std::string noRoute = std::string(ROUTE_NOT_FOUND_TEXT) + "\nThere is no ";
    // One message for each search, in order: both missing, only an end recorded, only a start
    // recorded.
    EXPECT_EQ(Messages(), (std::vector<std::string>{noRoute + "start and no end" + hint, noRoute + "start" + hint,
                                                    noRoute + "end" + hint}));
}

// One case: the clicks in the order they are made, the flags to switch on, and the route and
// distance expected.
struct FlagsRow {
    const char* name;
    std::vector<std::pair<UINT, CDoublePoint>> clicks;
    int flags;
    const char* route; // the nodes the route passes, in order
    const char* distance;
};

// The fixture is already a test class, so only the parameter interface is added to it.
class RouteFlags : public RouteSearchTest, public testing::WithParamInterface<FlagsRow> {};

// The route's points as the node names they lie on.
std::string NodesOf(const DoublePointArray& route)
{
    const char* names[] = {"n0", "n1", "n2", "n3", "n4"};
    // Same order as the names above; the coordinates are compared exactly.
    const double xy[5][2] = {{50, 50}, {200, 50}, {350, 50}, {200, 200}, {350, 200}};
    std::string out;
    // Points that lie on no node, such as bends, are passed over. Names are two characters long,
    // so comparing the last two drops a node repeated where streets meet: n0, n1, n1, n3 gives "n0
    // n1 n3".
    for (const CDoublePoint& p : route)
        for (int i = 0; i < 5; ++i)
            if (p.x == xy[i][0] && p.y == xy[i][1] && (out.size() < 2 || out.substr(out.size() - 2) != names[i]))
                out += (out.empty() ? "" : " ") + std::string(names[i]);
    return out;
}

// The flags change the order of the stops for the search only. Afterwards the recorded positions
// must be as many as were clicked, with the start first and the end last.
TEST_P(RouteFlags, OrderTheStopsAndLeaveThePositionsAsTheyWere)
{
    const FlagsRow& row = GetParam();
    Open();
    // Clicks keep the order of the row, which in some rows records the end before the start.
    for (const auto& [tool, at] : row.clicks)
        Record(tool, {at});
    if (row.flags & ROUTE_FLAG_BEST_WAY)
        Command(ID_BEST_WAY);
    if (row.flags & ROUTE_FLAG_ROUND_WAY)
        Command(ID_ROUND_WAY);
    if (row.flags & ROUTE_FLAG_RETURN)
        Command(ID_RETURN);
    // The flags start at zero and each command sets its own bit, so the sum has to match the row.
    EXPECT_EQ(m_view->m_nRouteFlags, row.flags);
    EXPECT_EQ(Update(ID_ROUND_WAY).checked, (row.flags & ROUTE_FLAG_ROUND_WAY) ? 1 : 0);
    Search();
    EXPECT_EQ(NodesOf(m_view->m_shortestPath.route), row.route);
    EXPECT_EQ(m_view->m_panes[1], row.distance);
    const std::string kinds = Kinds();
    // Holds even where an agent was recorded first: the start is put at the front and the end at
    // the back.
    EXPECT_EQ(kinds.front(), '1') << "the start first";
    EXPECT_EQ(kinds.back(), '3') << "the end last";
    // Round Way visits the start a second time; that extra stop must be gone again after the
    // search.
    EXPECT_EQ(kinds.size(), row.clicks.size()) << "no position added or lost";
}

const CDoublePoint N0{50, 50}, N2{350, 50}, N3{200, 200}, N4{350, 200};

// The street from n3 to n4 is 200 long and the others used here are 150. In recorded order the
// agents cost 150 + 150 to n2, 150 on to n4, 200 to n3 and 150 + 150 back to n2, together 950. The
// best order visits n3 before n4: 150 + 150 + 200 + 150 = 650. With no agent there is nothing to
// reorder, so Best Way gives the plain path.
INSTANTIATE_TEST_SUITE_P(
    RouteView, RouteFlags,
    testing::Values(
        FlagsRow{"ReturnRunsFromTheEndBack",
                 {{ID_START_POSITION, N0}, {ID_AGENT_POSITION, N3}, {ID_END_POSITION, N2}},
                 ROUTE_FLAG_RETURN, "n2 n1 n3 n1 n0", "Distance 600.000"},
        FlagsRow{"RoundWayComesBackToTheStart", {{ID_START_POSITION, N0}, {ID_END_POSITION, N2}},
                 ROUTE_FLAG_ROUND_WAY, "n0 n1 n2 n1 n0", "Distance 600.000"},
        FlagsRow{"BestWayOfTwoIsAPlainPath", {{ID_START_POSITION, N0}, {ID_END_POSITION, N2}}, ROUTE_FLAG_BEST_WAY,
                 "n0 n1 n2", "Distance 300.000"},
        FlagsRow{"AgentsInTheOrderRecorded",
                 {{ID_AGENT_POSITION, N4}, {ID_AGENT_POSITION, N3}, {ID_END_POSITION, N2}, {ID_START_POSITION, N0}},
                 0, "n0 n1 n2 n4 n3 n1 n2", "Distance 950.000"},
        FlagsRow{"BestWayReordersTheAgents",
                 {{ID_AGENT_POSITION, N4}, {ID_AGENT_POSITION, N3}, {ID_END_POSITION, N2}, {ID_START_POSITION, N0}},
                 ROUTE_FLAG_BEST_WAY, "n0 n1 n3 n4 n2", "Distance 650.000"}),
    [](const testing::TestParamInfo<FlagsRow>& info) { return std::string(info.param.name); });

// A topology layer whose best-order search runs out of memory.
class OutOfMemoryStops : public CTopoLayerProcessDoc {
public:
    // Only this search throws. Opening, snapping and the other queries work as in the base class,
    // so the failure comes after the stops have been rearranged.
    BOOL FindMultiStopRoute(const RoutePositionArray&, CDWordArray*, double*) override
    {
        AfxThrowMemoryException();
    }
};

TEST_F(RouteSearchTest, ASearchOutOfMemoryLeavesThePositionsAsRecorded)
{
    Open();
    OutOfMemoryStops failing;
    // Opens the file the fixture has already written, so both documents hold the same streets.
    ASSERT_TRUE(failing.OnOpenDocument(m_dir.File("streets.glt").c_str()));
    // The map now points to a local object. The fixture's layer is put back at the end, before
    // this one is destroyed.
    m_map->m_layers[1] = &failing;
    m_view->Refresh();
    Record(ID_START_POSITION, {N0});
    Record(ID_AGENT_POSITION, {N3});
    Record(ID_END_POSITION, {N2});
    // Kinds, nodes, lines and coordinates as text, so that a changed order or an added stop shows
    // up.
    const std::string before = Describe(m_view->m_shortestPath.positions);
    // Return turns the stops round and Round Way adds a stop before the
    // best order is searched.
    Command(ID_BEST_WAY);
    Command(ID_ROUND_WAY);
    Command(ID_RETURN);
    Search();
    // The exception is caught within the view and told to the user once.
    EXPECT_EQ(Messages().size(), 1u) << (Messages().empty() ? "" : Messages()[0]);
    EXPECT_EQ(Describe(m_view->m_shortestPath.positions), before);
    EXPECT_EQ(Route(), "");
    m_map->m_layers[1] = m_topo.get();
}

TEST_F(RouteSearchTest, TheNearestNodeMethodsRouteToTheNearestOfTheirPositions)
{
    Open();
    m_view->m_nRouteMethod = static_cast<int>(ROUTE_METHOD_NEAREST_ONE_TO_N);
    // From n0 the way to n2 is 300 and the way to n4 is 450, so n2 is chosen although n4 was
    // recorded first.
    Record(ID_END_POSITION, {N4, N2});
    Record(ID_START_POSITION, {N0});
    Search();
    EXPECT_EQ(NodesOf(m_view->m_nearestOneToN.route), "n0 n1 n2");
    EXPECT_EQ(m_view->m_panes[1], "Distance 300.000");
    // The ends were recorded before the start, so the list has been reordered.
    EXPECT_EQ(Kinds(), "133") << "the start first";

    m_view->m_nRouteMethod = static_cast<int>(ROUTE_METHOD_NEAREST_N_TO_ONE);
    // The same with the roles exchanged: n4 is 200 from n3 and n0 is 300, so the route begins at
    // n4.
    Record(ID_START_POSITION, {N4, N0});
    Record(ID_END_POSITION, {N3});
    Search();
    EXPECT_EQ(NodesOf(m_view->m_nearestNToOne.route), "n4 n3");
    EXPECT_EQ(Panes(), "Distance 200.000 | Metres | Crosses 2");
    EXPECT_EQ(Kinds(), "311") << "the end first";
    // Route and positions are kept for each method, so a search with one leaves the other's result
    // alone.
    EXPECT_EQ(NodesOf(m_view->m_nearestOneToN.route), "n0 n1 n2") << "the other method keeps its route";
}

TEST_F(RouteSearchTest, ARightClickWithTheZoomOrAnAddingToolIsTheEditViews)
{
    Open();
    Record(ID_START_POSITION, {N0});
    Record(ID_END_POSITION, {N2});
    // With this tool active the right click in Search belongs to the tool, so no route is
    // searched.
    Command(ID_ZOOM_IN_RECT);
    const double scale = m_view->GetScale();
    Search();
    EXPECT_EQ(m_view->m_shortestPath.route.GetSize(), 0);
    EXPECT_EQ(m_view->GetScale(), scale / 2) << "the zoom tool zooms out about the click";
}

// ---- the relation ----------------------------------------------------------------------

struct RelationRow {
    const char* name;
    int maxLevel;
    double maxLength;
    bool bySteps; // else by distance
};

class RelationBounds : public RouteSearchTest, public testing::WithParamInterface<RelationRow> {};

// Asks the document directly for what each position reaches and expects the view to hold the same
// vertices in the same order.
TEST_P(RelationBounds, ReachByStepsOrByDistanceFromEveryPosition)
{
    const RelationRow& row = GetParam();
    Open();
    m_view->m_nRouteMethod = static_cast<int>(ROUTE_METHOD_RELATION);
    // The positions lie on n1 and n4, the two nodes the expected result is built from.
    Record(ID_TOPO_RELATION, {{200, 50}, {350, 200}});
    m_view->m_nMaxLevel = row.maxLevel;
    m_view->m_dMaxLength = row.maxLength;
    Search();

    VertexArray expected;
    // Both calls add to the same array, so the result of n4 follows that of n1.
    for (int node : {n1, n4}) {
        if (row.bySteps)
            m_topo->ReachBySteps(node, TRUE, TRUE, row.maxLevel, &expected);
        else
            m_topo->ReachByDistance(node, TRUE, TRUE, row.maxLevel, row.maxLength, &expected, UNIT_METRE);
    }
    // Two empty results would also be equal, so an empty expectation is ruled out first.
    ASSERT_GT(expected.GetSize(), 0);
    ASSERT_EQ(m_view->m_relationResult.GetSize(), expected.GetSize());
    for (int i = 0; i < expected.GetSize(); ++i) {
        EXPECT_EQ(m_view->m_relationResult[i].wFlags, expected[i].wFlags);
        EXPECT_EQ(ByValue(m_view->m_relationResult[i].x), ByValue(expected[i].x));
        EXPECT_EQ(ByValue(m_view->m_relationResult[i].y), ByValue(expected[i].y));
    }
    // A relation has no single length, so the panes show their labels without figures.
    EXPECT_EQ(Panes(), "Distance | Metres | Crosses ");
}

INSTANTIATE_TEST_SUITE_P(RouteView, RelationBounds,
                         testing::Values(RelationRow{"LevelTwoWithoutLengthUsesSteps", 2, 0.0, true},
                                         RelationRow{"LengthWithoutLevelUsesDistance", 0, 160.0, false}),
                         [](const testing::TestParamInfo<RelationRow>& info) { return std::string(info.param.name); });

TEST_F(RouteSearchTest, TheRelationResultIsDrawnInPartsAndBothBoundsZeroSearchNothing)
{
    Open();
    m_view->m_nRouteMethod = static_cast<int>(ROUTE_METHOD_RELATION);
    Record(ID_TOPO_RELATION, {{50, 50}});
    // The bound is left as the view starts with it, which reaches one street away from n0.
    Search(); // one step from n0: s0
    EXPECT_EQ(WindowPixel(DeviceOf(120, 51)), Red);
    // The street from n1 to n3 is two steps away, so it must not be drawn.
    EXPECT_NE(WindowPixel(DeviceOf(201, 120)), Red);
    EXPECT_NE(WindowPixel(DeviceOf(125, 125)), Red) << "no line joins the end of one part to the next";

    const int count = m_view->m_relationResult.GetSize();
    // With the length bound at zero as well there is no limit to search by, so the right click
    // does nothing.
    m_view->m_nMaxLevel = 0;
    // Another position than before, so a search that did run would give a different result.
    Record(ID_TOPO_RELATION, {{350, 200}});
    Search();
    EXPECT_EQ(m_view->m_relationResult.GetSize(), count) << "the result stays";
}

// ---- clearing and fitting ----------------------------------------------------------------

// With the positions gone there is no route to measure: removing them all,
// at once or one by one, clears the distance and the crossings.
TEST_F(RouteSearchTest, RemovingAllPositionsEmptiesTheMethodAndClearsItsFigures)
{
    Open();
    Record(ID_START_POSITION, {N0});
    Record(ID_END_POSITION, {N2});
    Search();
    Command(ID_REMOVE_ALL_NODES);
    // The command stays available even when there is nothing left to remove.
    EXPECT_TRUE(Update(ID_REMOVE_ALL_NODES).enabled);
    EXPECT_EQ(m_view->m_shortestPath.positions.GetSize(), 0);
    EXPECT_EQ(m_view->m_shortestPath.route.GetSize(), 0);
    Paint();
    EXPECT_EQ(Panes(), "Distance 0.000 | Metres | Crosses 0");
    // This spot on the street from n0 to n1 is red while the route is drawn.
    EXPECT_NE(WindowPixel(DeviceOf(120, 51)), Red);

    Record(ID_START_POSITION, {N0});
    Record(ID_END_POSITION, {N2});
    Search();
    // Shift and a click on a position removes that one alone, here the end.
    Click(DeviceOf(N2.x, N2.y), MK_SHIFT);
    Paint();
    // The figures stay while any position is left and are cleared only with the last one.
    EXPECT_EQ(Panes(), "Distance 300.000 | Metres | Crosses 3") << "a position is left";
    Click(DeviceOf(N0.x, N0.y), MK_SHIFT);
    ASSERT_EQ(m_view->m_shortestPath.positions.GetSize(), 0);
    Paint();
    EXPECT_EQ(Panes(), "Distance 0.000 | Metres | Crosses 0");
}

TEST_F(RouteSearchTest, FitWayToScreenZoomsOntoThePositionsWithAMarginAndNothingWithoutThem)
{
    Open();
    // Without positions there is no box to fit, so scale and origin must not move.
    Command(ID_FIT_WAY_TO_SCREEN);
    EXPECT_EQ(m_view->GetScale(), 1.0);
    EXPECT_EQ(m_view->m_rcWorld.left, 0.0);

    Record(ID_START_POSITION, {N0});
    Record(ID_AGENT_POSITION, {{275, 200}});
    Command(ID_FIT_WAY_TO_SCREEN);
    // The box 50..275 x 50..200 and 35 units on each side: 295 x 220 units
    // in 400 x 300 pixels.
    const double scale = std::min(400.0 / 295.0, 300.0 / 220.0);
    EXPECT_DOUBLE_EQ(m_view->GetScale(), scale);
    // The view is centred on the box but never starts beyond its edge at 15. Across, 295 units
    // fill the window and left is 15; down, 221.25 units are visible and top is (250 - 221.25) / 2
    // = 14.375.
    EXPECT_DOUBLE_EQ(m_view->m_rcWorld.left, std::min((15 + 310 - 400 / scale) / 2, 15.0));
    EXPECT_DOUBLE_EQ(m_view->m_rcWorld.top, std::min((15 + 235 - 300 / scale) / 2, 15.0));
    int low = 0;
    int high = 0;
    m_view->GetScrollRange(SB_HORZ, &low, &high);
    // 400 units at the new scale are about 542.4 pixels, rounded to 542.
    EXPECT_EQ(high, static_cast<int>(400 * scale + 0.5)) << "the scroll bars follow the new scale";
}

// ---- route data files ----------------------------------------------------------------------

TEST_F(RouteSearchTest, TheRouteDataCommandsBuildAFileAndLookTheRouteFromStartToEndUpInIt)
{
    Open();
    const std::string path = m_dir.File("streets.GLF");
    // Queues the answer to the next file dialog. The callback runs later, when the command opens
    // the dialog, so it holds its own copy of the path.
    auto choose = [&](int button) {
        ModalHook::QueueDialogAnswer(FILEOPENORD, button, [path](CObject& dialog) {
            dynamic_cast<CFileDialog&>(dialog).SetChosenPath(path.c_str());
        });
    };
    // A path is set even here, so the cancel button alone has to keep the file from being written.
    choose(IDCANCEL);
    Command(ID_CREATE_ROUTE_FILE);
    EXPECT_TRUE(TempDir::Read(path).empty());
    choose(IDOK);
    Command(ID_CREATE_ROUTE_FILE);
    ASSERT_FALSE(TempDir::Read(path).empty());

    Record(ID_START_POSITION, {N0});
    Record(ID_END_POSITION, {N3});
    // Each answer serves one dialog, so the look-up needs its own.
    choose(IDOK);
    Command(ID_LOOK_UP_ROUTE_FILE);
    const std::vector<DWORD> lines = LiveIds(*m_topo, TABLE_LINES);
    std::vector<DWORD> selected;
    // Read in the order of selection, which has to follow the route from its start.
    for (int i = 0; i < m_topo->GetSelectedCount(); ++i)
        selected.push_back(m_topo->GetSelectedId(i));
    // The way from n0 to n3 runs over s0 and then s2, and the look-up selects these streets in the
    // layer.
    EXPECT_EQ(selected, (std::vector<DWORD>{lines[s0], lines[s2]}));
    EXPECT_TRUE(Messages().empty());

    // This command does nothing but show its fixed text; no message had been recorded before it.
    Command(ID_ROUTE_FILE_PLACEHOLDER);
    EXPECT_EQ(Messages(), std::vector<std::string>{"Khong can nua em oi"});
}

} // namespace
