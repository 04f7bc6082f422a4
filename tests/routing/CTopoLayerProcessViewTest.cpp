// The route view's tools: recording positions by clicks snapped to the road
// graph, the rules of each method, removing with Shift, the cursors, Change
// Direction, Object Information, the blinking markers and the overlay.

#include "routing/CTopoLayerProcessView.h"

#include "routing/routecursors.h"

#include "tests/routing/RouteViewFixture.h"
#include "tests/support/AttributeDatabase.h"

#include "platform/dao/CDaoDatabase.h"
#include "platform/ui/winapi/cursors.h"
#include "platform/ui/winapi/windowapi.h"
#include "platform/ui/qt/windowsystem.h"
#include "tests/support/ByValue.h"

#include <QPoint>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The pixel tests compare WindowPixel with these for equality, so a blended or smoothed edge would
// not match.
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF Green = RGB(0, 255, 0);

// Turns a position in the list of live line ids into the id itself. at() throws on an index
// outside the list, so a test that names a line the layer lacks stops there.
DWORD LineId(CEditLayerDoc& doc, int index) { return LiveIds(doc, TABLE_LINES).at(static_cast<std::size_t>(index)); }

// Adds the state of the Shift key to the view fixture. Record leaves its tool switched on, so a
// Command with the same tool afterwards switches it off; several tests below rely on that.
class RouteToolsTest : public RouteViewTest {
protected:
    // The input state is kept outside the fixture, so a Shift left held would reach the next test.
    // It is released before the base class takes the view down, because HoldShift asks the view's
    // window for the screen point.
    void TearDown() override
    {
        HoldShift(false, {0, 0});
        RouteViewTest::TearDown();
    }
    // Shift held or released with the pointer over a client point; the
    // screen point of it.
    CPoint HoldShift(bool held, CPoint client)
    {
        // Without a view the client point stands as the screen point, so TearDown also works for a
        // test that opened none.
        POINT screen = client;
        if (m_view)
            ::ClientToScreen(m_view->m_hWnd, &screen);
        windowsystem::RecordInputState(Qt::NoButton, held ? Qt::ShiftModifier : Qt::NoModifier,
                                       QPoint(screen.x, screen.y));
        return CPoint(screen.x, screen.y);
    }
    // Describes the positions of the current method only, so the result changes with
    // m_nRouteMethod. The current method must be one that has positions.
    std::string Positions() { return Describe(*m_view->GetMethodPositions()); }
};

// ---- recording -----------------------------------------------------------------------

TEST_F(RouteToolsTest, ClicksSnapToNodesAndLinesAndASecondStartReplacesTheFirst)
{
    Open();
    Command(ID_START_POSITION);
    EXPECT_EQ(m_view->m_nRouteTool, ROUTE_TOOL_START);
    EXPECT_EQ(m_map->GetCurrentLayer(), 1) << "the topology layer is current while a tool is on";
    EXPECT_EQ(Update(ID_START_POSITION).checked, 1);
    Click({52, 51}); // 3 pixels from n0
    Record(ID_END_POSITION, {{275, 57}});
    Click({100, 150}); // nowhere near the network
    // Each entry gives the kind, node, line and point. A snap to a node has line -1, a snap to a
    // street has node -1: (52,51) went to n0, while (275,57) dropped onto the street at y = 50.
    // The click at (100,150) added nothing.
    EXPECT_EQ(Positions(), "1 n0 l-1 (50,50) 3 n-1 l1 (275,50)");

    Record(ID_START_POSITION, {{198, 203}});
    // The new start takes the first place in the list, where the old one stood, and the end keeps
    // its own.
    EXPECT_EQ(Positions(), "1 n3 l-1 (200,200) 3 n-1 l1 (275,50)");

    // Within five pixels of a recorded position of any kind: nothing.
    Record(ID_AGENT_POSITION, {{279, 52}, {202, 200}});
    // (279,52) is 4 pixels along from the end at 275 and (202,200) is 2 from the start at n3, so
    // neither click adds an agent.
    EXPECT_EQ(m_view->m_shortestPath.positions.GetSize(), 2);
    // Six pixels along from the end at 275, just outside the reach of that rule.
    Record(ID_AGENT_POSITION, {{281, 52}});
    EXPECT_EQ(Positions(), "1 n3 l-1 (200,200) 3 n-1 l1 (275,50) 2 n-1 l1 (281,50)");

    // The agent tool is still on from Record, so the same command switches it off.
    Command(ID_AGENT_POSITION);
    EXPECT_EQ(m_view->m_nRouteTool, ROUTE_TOOL_NONE);
    EXPECT_EQ(m_map->GetCurrentLayer(), 0) << "switching the tool off restores the layer";
    Click({120, 50});
    EXPECT_EQ(m_view->m_shortestPath.positions.GetSize(), 3) << "no tool records nothing";
}

TEST_F(RouteToolsTest, TheShortestPathTakesAnAgentOnlyBelowEightPositionsButStillAStartOrAnEnd)
{
    Open();
    // The agents stand 20 apart, well clear of the five-pixel rule, so that only the count can
    // refuse one.
    Record(ID_AGENT_POSITION, {{60, 50}, {80, 50}, {100, 50}, {120, 50}, {140, 50}, {160, 50}, {180, 50}});
    ASSERT_EQ(m_view->m_shortestPath.positions.GetSize(), 7);
    // With seven positions held the eighth agent is still taken; the next one finds eight and is
    // refused.
    Record(ID_AGENT_POSITION, {{220, 50}});
    EXPECT_EQ(m_view->m_shortestPath.positions.GetSize(), 8);
    EXPECT_EQ(m_view->m_panes[0], "");
    Record(ID_AGENT_POSITION, {{240, 50}});
    EXPECT_EQ(m_view->m_shortestPath.positions.GetSize(), 8);
    EXPECT_EQ(m_view->m_panes[0], ROUTE_FULL_TEXT) << "the refusal is told";
    // The limit holds for agents only: the start makes nine and the first end ten. The second end
    // takes the place of the first, so the count stays at ten.
    Record(ID_START_POSITION, {{50, 50}});
    Record(ID_END_POSITION, {{350, 200}});
    Record(ID_END_POSITION, {{350, 50}});
    EXPECT_EQ(m_view->m_shortestPath.positions.GetSize(), 10);
    EXPECT_EQ(ByValue(m_view->m_shortestPath.positions[9].nNode), n2) << "the second end replaces the first";
    Record(ID_TOPO_RELATION, {{200, 125}});
    EXPECT_EQ(m_view->m_shortestPath.positions.GetSize(), 10) << "no relation pick in the shortest path";
}

// One case: the clicks made under a method and the kinds expected to remain, written as one digit
// for each position in stored order.
struct MethodRulesRow {
    const char* name;
    DWORD method;
    std::vector<UINT> tools; // one click each, at x = 60, 80, ... on s0
    const char* kinds;       // kinds of the positions afterwards
};

class MethodRules : public RouteToolsTest, public testing::WithParamInterface<MethodRulesRow> {};

TEST_P(MethodRules, KeepOneOfTheKindTheMethodSearchesFrom)
{
    const MethodRulesRow& row = GetParam();
    Open();
    // The method is set directly, so no toggle command takes part in the case.
    m_view->m_nRouteMethod = static_cast<int>(row.method);
    // Steps of 20 keep the clicks out of each other's five-pixel reach, so a kind that does not
    // appear was refused or replaced by the method's own rule.
    double x = 60;
    for (UINT tool : row.tools) {
        Record(tool, {{x, 50}});
        x += 20;
    }
    // The kinds of all four arrays are joined, so the empty string expected without a method shows
    // that none of them took a click. The string does not tell which array held a position;
    // EachMethodKeepsItsOwnPositions checks that.
    std::string kinds;
    for (const RoutePositionArray* positions :
         {&m_view->m_relationPositions, &m_view->m_shortestPath.positions, &m_view->m_nearestOneToN.positions,
          &m_view->m_nearestNToOne.positions})
        for (const ROUTE_POSITION& p : *positions)
            kinds += std::to_string(p.bKind);
    EXPECT_EQ(kinds, row.kinds);
}

// In the first row the start at x = 120 replaces the one at 60 and keeps its place, giving 1333
// and not 3313. The second row mirrors it: the end at 120 replaces the one at 60, both starts
// stay, and the agent comes last, giving 3112.
INSTANTIATE_TEST_SUITE_P(
    RouteView, MethodRules,
    testing::Values(
        MethodRulesRow{"OneToNManyEndsOneStart", ROUTE_METHOD_NEAREST_ONE_TO_N,
                       {ID_START_POSITION, ID_END_POSITION, ID_END_POSITION, ID_START_POSITION, ID_END_POSITION},
                       "1333"},
        MethodRulesRow{"NToOneManyStartsOneEnd", ROUTE_METHOD_NEAREST_N_TO_ONE,
                       {ID_END_POSITION, ID_START_POSITION, ID_START_POSITION, ID_END_POSITION, ID_AGENT_POSITION},
                       "3112"},
        // Start Position switches no tool in the relation: the agent tool stays.
        MethodRulesRow{"RelationKeepsEveryKindButTakesNoStartTool", ROUTE_METHOD_RELATION,
                       {ID_TOPO_RELATION, ID_END_POSITION, ID_AGENT_POSITION, ID_START_POSITION}, "4322"},
        MethodRulesRow{"NoMethodRecordsNothing", ROUTE_METHOD_NONE, {ID_END_POSITION, ID_TOPO_RELATION}, ""}),
    [](const testing::TestParamInfo<MethodRulesRow>& info) { return std::string(info.param.name); });

TEST_F(RouteToolsTest, EachMethodKeepsItsOwnPositions)
{
    Open();
    Record(ID_START_POSITION, {{50, 50}});
    m_view->m_nRouteMethod = static_cast<int>(ROUTE_METHOD_NEAREST_ONE_TO_N);
    // Were the positions shared, this second start would replace the one recorded at n0.
    Record(ID_START_POSITION, {{350, 200}});
    // Positions() reads the current method, so the shortest path must be current again before it
    // is asked.
    m_view->m_nRouteMethod = static_cast<int>(ROUTE_METHOD_SHORTEST_PATH);
    EXPECT_EQ(Positions(), "1 n0 l-1 (50,50)");
    EXPECT_EQ(Describe(m_view->m_nearestOneToN.positions), "1 n4 l-1 (350,200)");
}

TEST_F(RouteToolsTest, ANavigationOrAddingToolTakesTheClickAway)
{
    Open();
    Command(ID_START_POSITION);
    Command(ID_ZOOM_IN_RECT);
    // The route tool is not merely cleared: zooming has a value of its own here, and the second
    // command returns it to none and the edit view to selecting.
    EXPECT_EQ(m_view->m_nRouteTool, ROUTE_TOOL_ZOOM_RECT);
    // Only the navigation bits are compared, since the mode word can hold others beside them.
    EXPECT_EQ(m_view->m_dwToolMode & TOOL_NAVIGATION_MASK, TOOL_ZOOM_RECT);
    EXPECT_EQ(Update(ID_ZOOM_IN_RECT).checked, 1) << "the edit view's update handler stays";
    Command(ID_ZOOM_IN_RECT);
    EXPECT_EQ(m_view->m_dwToolMode, TOOL_SELECT);
    EXPECT_EQ(m_view->m_nRouteTool, ROUTE_TOOL_NONE);

    Command(ID_END_POSITION);
    // Set directly on the view, not by a command, so the route tool has to follow the mode change
    // itself.
    m_view->SetToolMode(TOOL_ADD_POINT);
    EXPECT_EQ(m_view->m_nRouteTool, ROUTE_TOOL_NONE) << "an adding tool switches the route tool off";
}

// ---- removing ------------------------------------------------------------------------

struct RemovalRow {
    const char* name;
    double clickX; // on s0, y = 50
    bool removed;
};

class ShiftRemoval : public RouteToolsTest, public testing::WithParamInterface<RemovalRow> {};

// The position stands at x = 100 and each row clicks at another distance from it along the same
// street.
TEST_P(ShiftRemoval, TakesThePositionWhoseBoxHoldsTheClick)
{
    Open();
    Record(ID_AGENT_POSITION, {{100, 50}});
    Command(ID_AGENT_POSITION); // no tool: Shift still removes
    Click(DeviceOf(GetParam().clickX, 50), MK_SHIFT);
    EXPECT_EQ(m_view->m_shortestPath.positions.GetSize(), GetParam().removed ? 0 : 1);
}

// The box reaches from 65 up to but not including 135, as a Windows rectangle leaves out its right
// edge. So 35 to the left still removes the position and 35 to the right does not.
INSTANTIATE_TEST_SUITE_P(RouteView, ShiftRemoval,
                         testing::Values(RemovalRow{"ThirtyFourRight", 134, true},
                                         RemovalRow{"ThirtyFiveRight", 135, false},
                                         RemovalRow{"ThirtyFiveLeft", 65, true}),
                         [](const testing::TestParamInfo<RemovalRow>& info) { return std::string(info.param.name); });

// The click at 120 is 20 from both 100 and 140, and the one recorded second goes. The position at
// 250 is there to show that the choice falls on the later of the nearest, not on the last in the
// list.
TEST_F(RouteToolsTest, OfTwoEquallyNearPositionsShiftRemovesTheLaterOne)
{
    Open();
    Record(ID_AGENT_POSITION, {{100, 50}, {140, 50}, {250, 50}});
    Click(DeviceOf(120, 50), MK_SHIFT);
    EXPECT_EQ(Positions(), "2 n-1 l0 (100,50) 2 n-1 l1 (250,50)");
}

TEST_F(RouteToolsTest, ShiftOverAPositionShowsTheRemovalCursorAndTheInformationToolItsOwn)
{
    Open();
    Record(ID_AGENT_POSITION, {{100, 50}});
    Command(ID_AGENT_POSITION);
    // Cursors are compared by handle, so the test needs LoadRouteCursor to give the same handle
    // for the same cursor at each call.
    const HCURSOR removal = LoadRouteCursor(CURSOR_ROUTE_REMOVE);
    ASSERT_NE(removal, nullptr);
    // WM_SETCURSOR carries no pointer position, so the hit test that does carry one goes first, in
    // the order Windows itself sends them. Shift is recorded before both, as the view has to know
    // it when it chooses the cursor.
    auto cursorAt = [&](CPoint client, bool shift) {
        const CPoint screen = HoldShift(shift, client);
        m_view->OnNcHitTest(screen);
        m_view->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(m_view->m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
        return ::GetCursor();
    };
    // The cursor's reach is narrower than the removal box: it shows at 17 pixels and not at 18,
    // while ShiftRemoval takes a click 34 away.
    EXPECT_EQ(cursorAt({100, 67}, true), removal) << "17 pixels away";
    EXPECT_NE(cursorAt({100, 68}, true), removal) << "18 pixels away";
    EXPECT_NE(cursorAt({100, 60}, false), removal) << "without Shift";

    Command(ID_OBJECT_INFORMATION);
    // The position is under the pointer and Shift is held, yet the information tool's cursor wins
    // over the removal cursor.
    EXPECT_EQ(cursorAt({100, 60}, true), LoadRouteCursor(CURSOR_ROUTE_INFO));
}

// ---- Change Direction ------------------------------------------------------------------

TEST_F(RouteToolsTest, ChangeDirectionCyclesARoadThroughForwardBackwardClosedAndBothWays)
{
    Open();
    const DWORD road = LineId(*m_topo, s1);
    Command(ID_CHANGE_DIRECTION);
    EXPECT_TRUE(Update(ID_CHANGE_DIRECTION).enabled);
    EXPECT_EQ(Update(ID_CHANGE_DIRECTION).checked, 1);
    struct Step {
        SHORT pen; // 1 for no override
        WORD direction;
    };
    const Step steps[] = {{-76, DIR_FORWARD}, {-77, DIR_BACKWARD}, {-11, 0}, {1, DIR_FORWARD | DIR_BACKWARD}};
    for (const Step& step : steps) {
        Click({275, 52});
        OBJECT_STYLE style;
        std::memset(&style, 0, sizeof style);
        // A negative result means that the road has no style of its own, and style is then not
        // read.
        const bool overridden = m_topo->GetObjectStyle(&style, road) >= 0;
        if (step.pen == 1)
            EXPECT_FALSE(overridden) << "both ways again: no override";
        else
            EXPECT_EQ(overridden ? style.line.nPenStyle : 1, step.pen);
        // Masked to the two travel bits, so other bits in wDirection do not affect the comparison.
        EXPECT_EQ(RecordOf(*m_topo, road).wDirection & (DIR_FORWARD | DIR_BACKWARD), step.direction);
        // The tool uses the click for itself and leaves the road unselected.
        EXPECT_EQ(m_topo->GetSelectedCount(), 0);
    }
}

// The road graph is changed behind the map's back, so the view tells both:
// the layer must be written and the map offered for saving.
TEST_F(RouteToolsTest, ChangeDirectionLeavesTheLayerAndTheMapToBeSaved)
{
    Open();
    // Both flags are cleared after opening, so whatever is set later comes from the clicks.
    m_topo->SetModifiedFlag(FALSE);
    m_map->SetModifiedFlag(FALSE);
    Command(ID_CHANGE_DIRECTION);
    Click({100, 250}); // no road there
    EXPECT_FALSE(m_topo->IsModified());
    EXPECT_FALSE(m_map->IsModified());
    Click({275, 52});
    EXPECT_TRUE(m_topo->IsModified());
    EXPECT_TRUE(m_map->IsModified());
}

TEST_F(RouteToolsTest, ARoadDrawnClosedBecomesTwoWayAtTheFirstClick)
{
    Open();
    const DWORD road = LineId(*m_topo, s2);
    OBJECT_STYLE style;
    std::memset(&style, 0, sizeof style);
    // The pen that the cycle above gives a closed road. Style and graph are set separately here,
    // as a layer drawn that way would hold them.
    style.line.nPenStyle = -11;
    style.line.nWidth = 1;
    style.line.fScale = 1.0f;
    ASSERT_GE(m_topo->SetObjectStyle(&style, road), 0);
    // s2 joins n1 and n3, and the two zeros close it in both directions.
    m_topo->SetLineDirection(n1, n3, road, 0, 0);
    Command(ID_CHANGE_DIRECTION);
    Click({202, 125});
    // The override is gone, as after the fourth click of the cycle, so closed is followed by both
    // ways here too.
    EXPECT_LT(m_topo->GetObjectStyle(&style, road), 0);
    EXPECT_EQ(RecordOf(*m_topo, road).wDirection & (DIR_FORWARD | DIR_BACKWARD), DIR_FORWARD | DIR_BACKWARD);
}

// ---- Object Information ------------------------------------------------------------------

TEST_F(RouteToolsTest, ObjectInformationShowsTheStreetAndTheNearPlacesAndMarksThePlaces)
{
    const DWORD kiosk = m_places.AddPoint(125, 75);
    // Far from the click below, so it must appear neither in the information nor among the
    // markers.
    m_places.AddPoint(380, 280);
    Open();
    const DWORD street = LineId(*m_topo, s0);
    const std::string db = m_dir.File("map.db");
    // The rows carry the ids of the objects in the layers, which is what ties the clicked street
    // and the kiosk to their names.
    CreateAttributeDatabase(db, {AttributeTable("Streets").Row({static_cast<long long>(street), "avenyn", "Avenyn",
                                                                "Centrum"}),
                                 AttributeTable("Places", {{"Picture", "TEXT(255)"}, {"Media", "TEXT(255)"}})
                                     .Row({static_cast<long long>(kiosk), "kiosk", "Kiosk", "Centrum", nullptr,
                                           nullptr})});
    CDaoDatabase database;
    database.Open(db.c_str());
    m_view->m_database = &database;
    m_map->m_tables = {"Places", "Streets"};
    m_view->m_linked = {0, 1};

    Command(ID_OBJECT_INFORMATION);
    EXPECT_EQ(Update(ID_OBJECT_INFORMATION).checked, 1);
    Click({120, 53}); // on s0, 23 pixels from the kiosk
    // The street comes first although Places stands before Streets in the table list.
    EXPECT_EQ(m_view->m_infoShown, (std::vector<std::string>{"street Avenyn", "society Kiosk"}));
    // Only the place gets a marker; the street is shown but not marked.
    ASSERT_EQ(m_view->m_markers.GetSize(), 1);
    EXPECT_EQ(m_view->m_markers[0].x, 125);
    EXPECT_EQ(m_view->m_markers[0].y, 75);

    // Nothing within reach, and a crossing of the road graph (n4) near but
    // no street: no information, so nothing to mark either.
    for (CPoint at : {CPoint(300, 250), CPoint(362, 212)}) {
        // Cleared so that only this click's information counts. The markers are left alone on
        // purpose: the first miss has to take away the kiosk's marker itself.
        m_view->m_infoShown.clear();
        Click(at);
        EXPECT_TRUE(m_view->m_infoShown.empty()) << at.x;
        EXPECT_EQ(m_view->m_markers.GetSize(), 0) << at.x;
    }
    database.Close();
}

// ---- markers and the overlay -----------------------------------------------------------------

TEST_F(RouteToolsTest, MarkersBlinkRedAndGreenOnTheWindowAndARepaintRestoresIt)
{
    Open();
    // The test ticks the timer itself.
    m_view->KillTimer(ROUTE_BLINK_TIMER);
    m_view->m_markers.Add(CDoublePoint(120, 120));
    const CPoint at = DeviceOf(120, 120);
    // Adding a marker paints nothing by itself; it appears at the first tick.
    ASSERT_EQ(WindowPixel(at), White);
    // Each tick changes the colour, green first and then red.
    m_view->OnTimer(ROUTE_BLINK_TIMER);
    EXPECT_EQ(WindowPixel(at), Green);
    m_view->OnTimer(ROUTE_BLINK_TIMER);
    EXPECT_EQ(WindowPixel(at), Red);
    EXPECT_EQ(WindowPixel({at.x - 3, at.y - 3}), RGB(0, 0, 0)) << "outlined in the current pen";
    // FALSE asks for no erasing of the background, so the paint itself has to cover the marker. It
    // draws no markers, which is why the point stays white until another tick.
    m_view->Invalidate(FALSE);
    Paint();
    EXPECT_EQ(WindowPixel(at), White);
    EXPECT_EQ(WindowPixel({at.x - 3, at.y - 3}), White);
}

// A marker stands on the point it marks: moving the point moves it, moving
// a copy of the point leaves it, and markers on other points stay.
TEST_F(RouteToolsTest, AMarkerGoesWithThePointItStandsOn)
{
    const DWORD kiosk = m_places.AddPoint(125, 75);
    Open();
    m_view->KillTimer(ROUTE_BLINK_TIMER);
    const struct {
        const char* name;
        BOOL copy;
        CDoublePoint marker;
    } rows[] = {
        {"a copy moves", TRUE, {125, 75}},
        {"the point moves", FALSE, {145, 85}},
    };
    // The copy goes first because it leaves the kiosk at (125,75) for the second row. The real
    // move then adds (20,10) and both point and marker reach (145,85).
    for (const auto& row : rows) {
        OBJECT_RECORD record{};
        // Read again in each pass, so the marker is set on the point's stored coordinates.
        ASSERT_GE(m_places.Doc().FindIndexRecordById(&record, kiosk), 0);
        m_view->m_markers.RemoveAll();
        m_view->m_markers.Add(CDoublePoint(record.x1, record.y1));
        m_view->m_markers.Add(CDoublePoint(300, 250));
        m_places.Doc().SelectObject(kiosk, 0);
        GRAPHIC_OBJECT listed{};
        listed.record = record;
        // The selection list is built by hand with the kiosk alone, in place of picking it with
        // the mouse.
        m_view->m_selectionList.RemoveAll();
        m_view->m_selectionList.Add(listed);
        m_view->CommitMove(20, 10, row.copy);
        ASSERT_EQ(m_view->m_markers.GetSize(), 2) << row.name;
        EXPECT_EQ(m_view->m_markers[0].x, row.marker.x) << row.name;
        EXPECT_EQ(m_view->m_markers[0].y, row.marker.y) << row.name;
        EXPECT_EQ(m_view->m_markers[1].x, 300) << "on no point: " << row.name;
    }
}

TEST_F(RouteToolsTest, TheOverlayShowsTheCurrentMethodsStateAndNothingForMethodsWithoutPositions)
{
    Open();
    m_view->m_shortestPath.route.Add(CDoublePoint(60, 120));
    m_view->m_shortestPath.route.Add(CDoublePoint(160, 120));
    m_view->Invalidate(FALSE);
    Paint();
    // The route runs along y = 120, so a pen three pixels wide covers 119 to 121: 121 is red and
    // 123 is outside it.
    EXPECT_EQ(WindowPixel(DeviceOf(100, 121)), Red) << "three pixels wide";
    EXPECT_EQ(WindowPixel(DeviceOf(100, 123)), White);

    Command(ID_TOGGLE_SHORTEST_PATH_METHOD);
    EXPECT_EQ(m_view->m_nRouteMethod, 0);
    m_view->Invalidate(FALSE);
    Paint();
    // The route is still stored but not drawn while no method is current, and the panes fall back
    // to their bare labels.
    EXPECT_EQ(WindowPixel(DeviceOf(100, 121)), White);
    EXPECT_EQ(m_view->m_panes[1], "Distance");
    EXPECT_EQ(m_view->m_panes[3], "Crosses ");

    Command(ID_TOGGLE_SHORTEST_PATH_METHOD);
    EXPECT_EQ(Update(ID_TOGGLE_SHORTEST_PATH_METHOD).checked, 1);
    Paint();
    // Nothing was added to the route in between, so it must have outlived the method being
    // switched off.
    EXPECT_EQ(WindowPixel(DeviceOf(100, 121)), Red) << "the last route again";
}

TEST_F(RouteToolsTest, TheRubberLineOfGetDirectionIsDrawnAndErasedAsThePointerMoves)
{
    Open();
    Command(ID_GET_DIRECTION);
    const LPARAM press = MAKELPARAM(100, 150);
    // Press, moves and release are sent one by one, because the line exists only while the button
    // is down.
    m_view->SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, press);
    EXPECT_EQ(m_view->m_ptDirectionAnchor, CPoint(100, 150));
    m_view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(160, 150));
    // The line runs along y = 150; the pixel one below shows that it is more than one pixel wide.
    EXPECT_EQ(WindowPixel({130, 151}), Red);
    m_view->SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 100));
    EXPECT_EQ(WindowPixel({130, 151}), White) << "the previous line is erased";
    // The new line goes straight up from the same anchor, so x = 101 is the pixel beside it.
    EXPECT_EQ(WindowPixel({101, 130}), Red);
    m_view->SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(100, 100));
    // An x of -1 means that no drag is under way.
    EXPECT_EQ(ByValue(m_view->m_ptDirectionAnchor.x), -1);
}

} // namespace
