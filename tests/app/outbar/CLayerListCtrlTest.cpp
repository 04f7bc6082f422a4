#include "app/outbar/CLayerListCtrl.h"

#include "tests/app/MapWindowFixture.h"

#include "app/search/CFormSearch.h"
#include "app/map/CTovrinDoc.h"

#include "engine/views/CEditLayerView.h"

#include "routing/CTopoLayerProcessView.h"

#include "platform/ui/winapi/commctrl.h"

namespace {

// The names of the search form's results.
std::vector<std::string> Results(CChildFrame* window)
{
    std::vector<std::string> names;
    CListCtrl& list = window->GetSearchBar().GetFormSearch()->m_lstResults;
    for (int i = 0; i < list.GetItemCount(); ++i)
        names.push_back(list.GetItemText(i, 0).GetString());
    return names;
}

TEST_F(MapWindowTest, UntickingARowHidesItsLayerAtOnceAndTickingShowsItAgain)
{
    OpenCity();
    const std::size_t shown = ViewPixels();
    Tick(0, false); // Areas, layer 2
    EXPECT_FALSE(m_doc->IsLayerVisible(2));
    EXPECT_TRUE(m_doc->IsLayerVisible(0));
    const std::size_t hidden = ViewPixels();
    EXPECT_NE(hidden, shown) << "the map is drawn again without the layer";
    Tick(0, true);
    EXPECT_TRUE(m_doc->IsLayerVisible(2));
    EXPECT_EQ(ViewPixels(), shown);
}

TEST_F(MapWindowTest, ChoosingARowSearchesItsTableAndMakesATickedRowsLayerCurrent)
{
    OpenCity();
    SelectRow(1); // places, layer 0
    EXPECT_EQ(Results(Window()), std::vector<std::string>{"First"});
    EXPECT_EQ(m_doc->GetCurrentLayer(), 0);
    EXPECT_EQ(MapView()->m_nRememberedLayer, 0);

    Tick(2, false); // streets, layer 1
    SelectRow(2);
    EXPECT_EQ(Results(Window()), std::vector<std::string>{"Main"}) << "the search runs all the same";
    EXPECT_EQ(m_doc->GetCurrentLayer(), 0) << "an unticked row leaves the current layer";
    EXPECT_EQ(Window()->GetFirstSelectedLayer(), 1) << "the streets layer of the chosen row";
}

// The route tools make the road graph current while they are on; the list
// shows it, and shows the layer they give back when they go off, whether
// switched off or replaced by a zoom. A row chosen by the user stays.
TEST_F(MapWindowTest, TheListShowsTheCurrentLayerWhileARouteToolHoldsTheRoadGraph)
{
    // The ".ini" names the road graph by the family word its graph header holds.
    m_path = WriteCityMap();
    m_dir.Write("maps/city/city.ini", "[TopoView]\r\nTopo=VEMORA TOPO\r\n");
    ASSERT_TRUE(Start());
    Reopen();
    auto chosenRow = [this] {
        Idle();
        return LayerList().GetNextItem(-1, LVNI_SELECTED);
    };
    const std::vector<std::string> results = Results(Window());
    ASSERT_EQ(m_doc->GetCurrentLayer(), 2);
    ASSERT_EQ(chosenRow(), 0); // Areas
    Command(ID_OBJECT_INFORMATION);
    EXPECT_EQ(m_doc->GetCurrentLayer(), 1);
    EXPECT_EQ(chosenRow(), 2) << "streets";
    EXPECT_EQ(Results(Window()), results) << "nothing was searched";
    Command(ID_OBJECT_INFORMATION);
    EXPECT_EQ(m_doc->GetCurrentLayer(), 2);
    EXPECT_EQ(chosenRow(), 0);

    Command(ID_AGENT_POSITION);
    EXPECT_EQ(chosenRow(), 2);
    Command(ID_ZOOM_IN_RECT);
    EXPECT_EQ(m_doc->GetCurrentLayer(), 2) << "the zoom takes the agent's place";
    EXPECT_EQ(chosenRow(), 0);
    Command(ID_ZOOM_IN_RECT);
    EXPECT_EQ(m_doc->GetCurrentLayer(), 2);

    Tick(2, false);
    SelectRow(2);
    EXPECT_EQ(chosenRow(), 2) << "an unticked row the user chose";
    EXPECT_EQ(m_doc->GetCurrentLayer(), 2);
    EXPECT_EQ(Window()->GetFirstSelectedLayer(), 1);
}

TEST_F(MapWindowTest, TheListDoesNothingBeforeItIsFilledOrOutsideTheSearchBar)
{
    OpenCity();
    CLayerListCtrl& list = LayerList();
    list.m_bEnabled = 0;
    Tick(1, false);
    SelectRow(1);
    EXPECT_TRUE(m_doc->IsLayerVisible(0));
    EXPECT_EQ(m_doc->GetCurrentLayer(), 2);
    list.m_bEnabled = 1;
}

} // namespace
