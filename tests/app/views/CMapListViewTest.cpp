// The map-list views in a map window: every visible layer drawn, clicks
// sent to the edit or the route tools by the kind of the current layer, the
// route tools given the map's layers, the route commands that need the road
// graph, and centring on a located object.
#include "tests/app/MapViewFixture.h"

#include "routing/CPathInfoDlg.h"
#include "routing/CTopoLayerProcessDoc.h"

#include "platform/base/ModalHook.h"
#include "platform/ui/framework/CCmdUI.h"

namespace {

class EnableRecorder : public CCmdUI {
public:
    void Enable(BOOL bOn) override
    {
        m_enabled = bOn != FALSE;
        m_bEnableChanged = TRUE;
    }
    bool m_enabled = false;
};

} // namespace

class MapListViewTest : public MapViewTest {
protected:
    bool Enabled(UINT id)
    {
        EnableRecorder ui;
        ui.m_nID = id;
        // As a toolbar asks: a command without an update handler is
        // enabled when the view handles it.
        ui.DoUpdate(m_view, TRUE);
        return ui.m_enabled;
    }
    CEditLayerDoc* Layer(int i) { return m_doc->GetVectorLayer(i); }
};

TEST_F(MapListViewTest, DrawsEveryVisibleLayerInEntryOrder)
{
    Open();
    ShowAtScaleOne();
    EXPECT_EQ(BufferPixel({70, 70}), PLACES_FILL) << "a region of layer 0";
    EXPECT_EQ(BufferPixel({200, 250}), ROADS_COLOUR) << "the road graph is drawn like a vector layer";
    EXPECT_EQ(BufferPixel({230, 180}), WHITE) << "the hidden layer";
    EXPECT_EQ(WindowPixel({70, 70}), PLACES_FILL) << "the paint shows the back buffer";

    m_doc->SetLayerVisible(PARKS, TRUE);
    m_doc->SetLayerVisible(ROADS, FALSE);
    m_view->Refresh();
    Paint();
    EXPECT_EQ(BufferPixel({230, 180}), PARKS_FILL);
    EXPECT_EQ(BufferPixel({200, 250}), WHITE);
    EXPECT_EQ(WindowPixel({230, 180}), PARKS_FILL);
}

TEST_F(MapListViewTest, MarksTheObjectsInViewOfEveryLayer)
{
    Open();
    m_view->SetScale(1.0);
    m_view->m_rcWorld.SetRect(0, 0, 100, 100);
    m_view->MarkVisibleObjects(nullptr);
    // Place points (0, 0) and (400, 300), road nodes (50, 250) and up: only the first is in view.
    auto inView = [](CEditLayerDoc* layer, int index) {
        OBJECT_RECORD record{};
        EXPECT_EQ(layer->GetRecordAt(&record, index), 1); // points come first
        return (record.wType & OBJ_IN_VIEW) != 0;
    };
    EXPECT_TRUE(inView(Layer(PLACES), 0));
    EXPECT_FALSE(inView(Layer(PLACES), 1));
    EXPECT_FALSE(inView(Layer(ROADS), 0));
    m_view->m_rcWorld.SetRect(0, 200, 100, 300);
    m_view->MarkVisibleObjects(nullptr);
    EXPECT_TRUE(inView(Layer(ROADS), 0));
    EXPECT_FALSE(inView(Layer(PLACES), 0));
}

TEST_F(MapListViewTest, TheSelectionIsTheCurrentLayers)
{
    Open();
    ShowAtScaleOne();
    m_doc->SetCurrentLayer(PARKS);
    EXPECT_FALSE(m_view->HasSelection());
    Layer(PARKS)->SelectAll();
    EXPECT_TRUE(m_view->HasSelection());
    m_doc->SetCurrentLayer(PLACES);
    EXPECT_FALSE(m_view->HasSelection());
}

TEST_F(MapListViewTest, LeftClicksGoToTheEditToolsUnlessTheRoadGraphIsCurrent)
{
    Open();
    ShowAtScaleOne();
    // A route tool switched on makes the road graph current: the click is a route position.
    Command(ID_START_POSITION);
    ASSERT_EQ(m_doc->GetCurrentLayer(), ROADS);
    Click({200, 250});
    EXPECT_EQ(m_view->m_shortestPath.positions.GetSize(), 1);

    // With a vector layer current the click goes to the edit tools, route tool or not.
    m_doc->SetCurrentLayer(PLACES);
    m_view->SetToolMode(TOOL_SELECT);
    m_view->m_nRouteTool = ROUTE_TOOL_START;
    Click({60, 200});
    EXPECT_EQ(m_view->m_shortestPath.positions.GetSize(), 1);
    EXPECT_EQ(Layer(PLACES)->GetSelectedPointCount(), 1);
}

TEST_F(MapListViewTest, AClickWithNoCurrentLayerIsIgnoredAndBlocksNothing)
{
    Open();
    ShowAtScaleOne();
    m_view->SetToolMode(TOOL_SELECT);
    m_doc->SetCurrentLayer(-1);
    Click({60, 200});
    EXPECT_EQ(Layer(PLACES)->GetSelectedPointCount(), 0);
    m_doc->SetCurrentLayer(PLACES);
    Click({60, 200});
    EXPECT_EQ(Layer(PLACES)->GetSelectedPointCount(), 1);
}

TEST_F(MapListViewTest, TheRouteToolsGetTheLayersTheApplicationDocumentNames)
{
    Open();
    EXPECT_EQ(m_view->GetTopoLayerDoc(), m_doc->GetTopologyLayer(ROADS));
    EXPECT_EQ(m_view->GetStreetLayerDoc(), Layer(ROADS));
    EXPECT_EQ(m_view->GetSocietyLayerDoc(), nullptr);
    EXPECT_EQ(m_view->GetLayerDocAt(PARKS), Layer(PARKS));
    EXPECT_EQ(m_view->GetLayerDocAt(3), nullptr);
    EXPECT_EQ(m_view->GetLayerDocAt(255), nullptr);
}

TEST_F(MapListViewTest, ARoadGraphInLayerZeroIsNoRoadGraph)
{
    std::swap(m_entries[0], m_entries[1]);
    Open();
    ASSERT_NE(m_doc->GetTopologyLayer(0), nullptr);
    EXPECT_EQ(m_doc->GetTopoLayer(), 0);
    EXPECT_EQ(m_view->GetTopoLayerDoc(), nullptr);
}

TEST_F(MapListViewTest, RouteCommandsThatNeedTheRoadGraphFollowTheCurrentLayer)
{
    Open();
    for (UINT id : {ID_PATH_INFORMATION, ID_CHANGE_DIRECTION, ID_TOGGLE_SHORTEST_PATH_METHOD}) {
        m_doc->SetCurrentLayer(PLACES);
        EXPECT_FALSE(Enabled(id)) << id;
        m_doc->SetCurrentLayer(ROADS);
        EXPECT_TRUE(Enabled(id)) << id;
    }

}

// The route is drawn over the map whenever the map is copied to the window,
// also by a select click on an empty spot once the route tool is off; and
// the route can still be removed and fitted then.
TEST_F(MapListViewTest, TheRouteStaysOnTheMapWithItsToolOffAndCanStillBeRemoved)
{
    Open();
    ShowAtScaleOne();
    m_doc->SetCurrentLayer(PLACES);
    Command(ID_END_POSITION);
    Click({350, 100});
    Command(ID_END_POSITION);
    ASSERT_EQ(m_doc->GetCurrentLayer(), PLACES);
    ASSERT_EQ(m_view->m_shortestPath.positions.GetSize(), 1);
    m_view->m_shortestPath.route.Add(CDoublePoint(150, 180));
    m_view->m_shortestPath.route.Add(CDoublePoint(250, 180));
    m_view->Invalidate(FALSE);
    Paint();
    const CPoint onRoute(200, 181);
    ASSERT_EQ(WindowPixel(onRoute), RGB(255, 0, 0));

    Click({200, 100});
    EXPECT_EQ(WindowPixel(onRoute), RGB(255, 0, 0)) << "before any paint";
    for (UINT id : {ID_REMOVE_ALL_NODES, ID_FIT_WAY_TO_SCREEN})
        EXPECT_TRUE(Enabled(id)) << id;

    Command(ID_REMOVE_ALL_NODES);
    EXPECT_EQ(m_view->m_shortestPath.positions.GetSize(), 0);
    EXPECT_EQ(m_doc->GetCurrentLayer(), PLACES) << "the layer of the edit tools stays";
    Paint();
    EXPECT_EQ(WindowPixel(onRoute), WHITE);
}

// Exactly one map tool shows pressed: the one a click uses. A navigation
// tool stands over the tool under it, a route tool takes the clicks while
// the road graph is current, and choosing an edit tool ends the route tool.
TEST_F(MapListViewTest, ExactlyOneMapToolShowsPressedTheOneAClickUses)
{
    const std::vector<std::pair<UINT, const char*>> tools{
        {ID_SELECT_POINT_OR_TEXT, "select"}, {ID_ADD_POINT, "add point"},     {ID_ADD_TEXT, "add text"},
        {ID_MOVE_POINT_OR_TEXT, "move"},     {ID_ROTATE_TEXT, "rotate"},      {ID_ZOOM_IN_RECT, "zoom"},
        {ID_MOVE_MAP, "pan"},                {ID_OBJECT_INFORMATION, "information"},
        {ID_CHANGE_DIRECTION, "direction"},  {ID_START_POSITION, "start"},    {ID_END_POSITION, "end"},
        {ID_AGENT_POSITION, "agent"},        {ID_TOPO_RELATION, "relation"},  {ID_GET_DIRECTION, "get direction"},
    };
    struct Case {
        const char* name;
        std::vector<UINT> commands;
        const char* pressed;
    };
    const Case cases[] = {
        {"at the start", {}, "select"},
        {"a route tool", {ID_AGENT_POSITION}, "agent"},
        {"the information tool", {ID_OBJECT_INFORMATION}, "information"},
        {"the zoom over the select tool", {ID_ZOOM_IN_RECT}, "zoom"},
        {"the zoom in the information tool's place", {ID_OBJECT_INFORMATION, ID_ZOOM_IN_RECT}, "zoom"},
        {"the zoom off again", {ID_OBJECT_INFORMATION, ID_ZOOM_IN_RECT, ID_ZOOM_IN_RECT}, "select"},
        {"the select tool after a route tool", {ID_AGENT_POSITION, ID_SELECT_POINT_OR_TEXT}, "select"},
        {"adding a point", {ID_ADD_POINT}, "add point"},
        {"the pan over adding a point", {ID_ADD_POINT, ID_MOVE_MAP}, "pan"},
        {"adding a text after a route tool", {ID_END_POSITION, ID_ADD_TEXT}, "add text"},
    };
    for (const Case& c : cases) {
        Open();
        m_doc->SetCurrentLayer(PLACES);
        m_view->m_nRememberedLayer = PLACES;
        for (UINT id : c.commands)
            Command(id);
        std::vector<std::string> pressed;
        for (const auto& [id, name] : tools) {
            struct : CCmdUI {
                void SetCheck(int nCheck) override { checked = nCheck; }
                int checked = 0;
            } state;
            state.m_nID = id;
            state.DoUpdate(m_view, FALSE);
            if (state.checked)
                pressed.push_back(name);
        }
        EXPECT_EQ(pressed, std::vector<std::string>{c.pressed}) << c.name;
        // The route tools' layer is current exactly while one of them shows pressed.
        const bool routeTool = c.pressed == std::string("agent") || c.pressed == std::string("information");
        EXPECT_EQ(m_doc->GetCurrentLayer(), routeTool ? ROADS : PLACES) << c.name;
        m_doc.release()->OnCloseDocument(); // and its window
        m_frame = nullptr;
    }
}

TEST_F(MapListViewTest, RemoveAllNodesNeedsARoadGraph)
{
    std::swap(m_entries[0], m_entries[1]);
    Open();
    EXPECT_FALSE(Enabled(ID_REMOVE_ALL_NODES));
}

TEST_F(MapListViewTest, PathInformationShowsTheViewsDistanceAndCrossings)
{
    Open();
    m_doc->SetCurrentLayer(ROADS); // a disabled command does not run
    CString distance;
    CString crosses;
    ModalHook::QueueDialogAnswer(IDD_PATH_INFO, IDOK, [&](CObject& d) {
        auto& dialog = static_cast<CPathInfoDlg&>(d);
        distance = dialog.m_strDistance;
        crosses = dialog.m_strCrosses;
    });
    Command(ID_PATH_INFORMATION);
    EXPECT_EQ(distance, "0.000000");
    EXPECT_EQ(crosses, "0");
}

TEST_F(MapListViewTest, ThePaintWritesTheRouteStatusPanesOfTheMapWindow)
{
    Open();
    m_view->Invalidate(FALSE);
    Paint();
    for (int pane = 1; pane <= 3; ++pane)
        EXPECT_EQ(m_frame->m_statusBar.GetPaneText(pane), m_view->GetRouteStatusText(pane)) << pane;
}

TEST_F(MapListViewTest, CentringMovesTheWindowOnlyForACentreOutsideIt)
{
    Open();
    ShowAtScaleOne();
    m_view->m_rcWorld.SetRect(0, 0, 200, 150);
    m_view->SetScale(2.0);
    // Centres inside and on the edges keep the window.
    for (const CDoubleRect& r : {CDoubleRect(10, 10, 30, 30), CDoubleRect(190, 140, 210, 160),
                                 CDoubleRect(-10, -10, 10, 10)}) {
        m_view->CenterOnRect(r.left, r.top, r.right, r.bottom);
        const CDoubleRect& w = m_view->m_rcWorld;
        EXPECT_TRUE(w.left == 0 && w.top == 0 && w.right == 200 && w.bottom == 150) << r.left;
    }
    // The search form reaches it as the view's centring.
    MapCentering* centering = m_view;
    centering->CenterOnRect(290, 240, 310, 260);
    const CDoubleRect& w = m_view->m_rcWorld;
    const auto& client = m_view->m_rcClient;
    EXPECT_DOUBLE_EQ(w.left, 300 - client.Width() / 2.0 / 2.0);
    EXPECT_DOUBLE_EQ(w.top, 250 - client.Height() / 2.0 / 2.0);
    EXPECT_DOUBLE_EQ(w.Width(), 200);
    EXPECT_DOUBLE_EQ(w.Height(), 150);
}
