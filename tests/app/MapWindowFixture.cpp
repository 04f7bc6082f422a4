/*
 * Writes a small city map with its database, starts the program on it and works its map window as
 * a user would. OpenCity writes the files, starts the program and calls Reopen, which opens m_path
 * and lets the window finish. The other helpers reach the window and its view through m_doc, so
 * they need a map opened this way first. Rows are addressed by their place in the layer list,
 * which differs from the layer numbers.
 */
#include "MapWindowFixture.h"

#include "MapListFixture.h"

#include "app/map/CTovrinDoc.h"

#include "engine/views/CEditLayerView.h"
#include "engine/stringutil.h"

#include "platform/gdi/framework/CClientDC.h"
#include "platform/ui/winapi/commctrl.h"
#include "platform/ui/winapi/messagepump.h"
#include "tests/support/AttributeDatabase.h"
#include "tests/support/LayerFixture.h"
#include "tests/support/TopologyFixture.h"

#include <filesystem>
#include <functional>

// The base class sets up first; the settings are then in place before a test calls Start.
void MapWindowTest::SetUp()
{
    TovrinAppTest::SetUp();
    WriteDefaultSettings();
}

std::string MapWindowTest::WriteCityMap(bool withTables)
{
    std::filesystem::create_directories(m_dir.File("maps/city"));
    LayerFixture places("places");
    places.AddPoint(10, 10);
    places.AddPoint(90, 40);
    // EXPECT_TRUE rather than ASSERT_TRUE, since a fatal assertion cannot be used in a function
    // that returns a value.
    EXPECT_TRUE(places.Save(m_dir.File("maps/city/places.GLB")));

    TopologyFixture roads("streets");
    const int a = roads.AddNode(0, 0), b = roads.AddNode(100, 0), c = roads.AddNode(100, 50);
    roads.AddStreet(a, b);
    roads.AddStreet(b, c);
    // Matches Topo=Graph in the ".ini" file written below, which names this graph.
    SetFieldText(roads.header.szFamily, "Graph");
    EXPECT_TRUE(roads.Save(m_dir.File("maps/city/streets.glt")));

    LayerFixture areas("areas");
    areas.AddRegion({{20, 20}, {60, 20}, {60, 45}, {20, 45}});
    EXPECT_TRUE(areas.Save(m_dir.File("maps/city/areas.GLB")));

    m_databasePath = m_dir.File("maps/city/city.db");
    // The row of "places" has six values because that table has two columns more than the others,
    // and both are left null.
    CreateAttributeDatabase(m_databasePath, {
                                                AttributeTable("places", {{"Picture", "TEXT(255)"}, {"Media", "TEXT(255)"}})
                                                    .Row({1, "first", "First", "Q1", nullptr, nullptr}),
                                                AttributeTable("streets").Row({2, "main", "Main", "Q2"}),
                                                AttributeTable("Areas").Row({3, "park", "Park", "Q3"}),
                                            });

    FixtureMap map = NewFixtureMap("city", m_databasePath.c_str());
    map.record.nCurrentLayer = 0;
    // Without tables the entries have empty table names, while the database still holds all three
    // tables.
    map.entries.push_back(NewLayerEntry(m_dir.File("maps/city/places.GLB"), withTables ? "places" : ""));
    map.entries.push_back(NewLayerEntry(m_dir.File("maps/city/streets.glt"), withTables ? "streets" : ""));
    map.entries.push_back(NewLayerEntry(m_dir.File("maps/city/areas.GLB"), withTables ? "Areas" : ""));
    m_dir.Write("maps/city/city.ini", "[TopoView]\r\nTopo=Graph\r\n");
    return m_dir.Write("maps/city/city.QLM", MapListBytes({map}));
}

void MapWindowTest::OpenCity(bool withTables)
{
    // Kept in m_path so that Reopen can open the same file again.
    m_path = WriteCityMap(withTables);
    ASSERT_TRUE(Start());
    Reopen();
}

void MapWindowTest::Reopen()
{
    m_doc = Open(m_path);
    ASSERT_NE(m_doc, nullptr);
    // Runs the work the new window has posted to itself, so that it is finished before the test
    // goes on.
    Idle();
    ASSERT_NE(Window(), nullptr);
}

CChildFrame* MapWindowTest::Window() const
{
    CView* view = ViewOf(m_doc);
    // Null when the document has no view or the view's frame is of another class.
    return view ? dynamic_cast<CChildFrame*>(view->GetParentFrame()) : nullptr;
}

CEditLayerView* MapWindowTest::MapView() const
{
    return dynamic_cast<CEditLayerView*>(ViewOf(m_doc));
}

std::vector<std::string> MapWindowTest::Tables()
{
    std::vector<std::string> rows;
    for (int i = 0; i < LayerList().GetItemCount(); ++i)
        rows.push_back(std::string(LayerList().GetItemText(i, 0).GetString()) + (LayerList().GetCheck(i) ? " +" : ""));
    return rows;
}

void MapWindowTest::SelectRow(int row)
{
    // The same bits serve as state and mask, so the row gains both selection and focus, and its
    // other states stay as they are.
    LayerList().SetItemState(row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
}

void MapWindowTest::Tick(int row, bool ticked)
{
    LayerList().SetCheck(row, ticked);
}

void MapWindowTest::Command(UINT id)
{
    // Menus, toolbar buttons and keys send their commands to the main
    // window, which passes them to the active map window.
    if (Frame()->MDIGetActive() != Window())
        Frame()->MDIActivate(Window());
    Frame()->SendMessage(WM_COMMAND, id, 0);
}

// Equal sums mean that the sampled pixels very probably agree. Compare sums within one run and at
// one window size, since std::hash may give other values in another run.
std::size_t MapWindowTest::ViewPixels()
{
    CView* view = MapView();
    view->UpdateWindow();
    CRect client;
    view->GetClientRect(&client);
    CClientDC dc(view);
    std::size_t sum = 0;
    // Takes every second pixel of every second line: a 200 x 100 client area gives 100 * 50 = 5000
    // samples. Multiplying by 31 makes the order count, so colours that swap places change the
    // sum; overflow simply wraps.
    for (int y = 0; y < client.bottom; y += 2)
        for (int x = 0; x < client.right; x += 2)
            sum = sum * 31 + std::hash<COLORREF>()(dc.GetPixel(x, y));
    return sum;
}
