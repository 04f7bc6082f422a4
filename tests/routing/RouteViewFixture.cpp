/*
 * Feeds a route view from a small test map and turns what the view does into text that tests can
 * compare. The lookups read the map's layer indexes on every call, and the hooks store their
 * arguments in members of the view. In the fixture, SetUp only fills the street network; Open
 * saves it, builds the map and shows the view, so it must run before Record, which uses the view.
 */
#include "tests/routing/RouteViewFixture.h"

#include "platform/dao/CDaoRecordset.h"
#include "platform/dao/COleVariant.h"
#include "platform/ui/winapi/windowapi.h"

#include <cstdio>

// ---- the view ---------------------------------------------------------------------------

CTopoLayerProcessDoc* TestRouteView::GetTopoLayerDoc()
{
    MapDouble* map = Map();
    // Index 0 counts as no topology layer, just like a negative one, so the topology must sit at 1
    // or higher.
    if (!map || map->m_topology <= 0)
        return nullptr;
    return dynamic_cast<CTopoLayerProcessDoc*>(map->GetVectorLayer(map->m_topology));
}

CEditLayerDoc* TestRouteView::GetStreetLayerDoc()
{
    MapDouble* map = Map();
    return map ? map->GetVectorLayer(map->m_street) : nullptr;
}

CEditLayerDoc* TestRouteView::GetLayerDocAt(BYTE index)
{
    MapDouble* map = Map();
    return map ? map->GetVectorLayer(index) : nullptr;
}

void TestRouteView::GetLinkedLayers(CByteArray* layers)
{
    layers->RemoveAll();
    for (BYTE layer : m_linked)
        layers->Add(layer);
}

void TestRouteView::SetRouteStatusPane(int pane, const CString& text)
{
    // Only the latest text of each pane is kept; ShowRouteMessage writes to pane 0 as well.
    m_panes[pane] = static_cast<const char*>(text);
}

namespace {

// Field 2 of an attribute row is the name.
std::string NameOf(CDaoRecordset* recordset)
{
    COleVariant value = recordset->GetFieldValue(2);
    // A value that is not a string gives an empty name, so the entry is then just "street " or
    // "society ".
    return value.vt == VT_BSTR ? std::string(value.bstrVal) : std::string();
}

} // namespace

void TestRouteView::ShowStreetInfo(CDaoRecordset* pRecordset) { m_infoShown.push_back("street " + NameOf(pRecordset)); }

void TestRouteView::ShowSocietyInfo(CDaoRecordset* pRecordset)
{
    m_infoShown.push_back("society " + NameOf(pRecordset));
}

// ---- the fixture --------------------------------------------------------------------------

void RouteViewTest::SetUp()
{
    LayerViewTest::SetUp();
    n0 = m_roads.AddNode(50, 50);
    n1 = m_roads.AddNode(200, 50);
    n2 = m_roads.AddNode(350, 50);
    n3 = m_roads.AddNode(200, 200);
    n4 = m_roads.AddNode(350, 200);
    s0 = m_roads.AddStreet(n0, n1);
    s1 = m_roads.AddStreet(n1, n2);
    s2 = m_roads.AddStreet(n1, n3);
    // From n1 to n4 the way over n2 costs 150 + 150 = 300 and the way over n3 150 + 200 = 350;
    // with equal costs the expected route would be ambiguous.
    s3 = m_roads.AddStreet(n3, n4, DIR_FORWARD | DIR_BACKWARD, 200.0);
    s4 = m_roads.AddStreet(n2, n4);
}

void RouteViewTest::Open()
{
    m_topo = m_roads.SaveAndOpen(m_dir.File("streets.glt"));
    ASSERT_TRUE(m_topo);
    // The order here fixes the layer indexes set below: places 0, streets 1.
    m_map = std::make_unique<MapDouble>(std::vector<CEditLayerDoc*>{&m_places.Doc(), m_topo.get()});
    m_map->m_topology = 1;
    m_map->m_street = 1;
    m_map->m_current = 0;
    m_map->SetExtent(0, 0, 400, 300);
    m_view = new TestRouteView;
    Show(m_view, m_map.get(), 400, 300);
}

void RouteViewTest::Record(UINT toolCommand, std::initializer_list<CDoublePoint> at)
{
    // Any command other than the first three is taken as the relation tool.
    const int tool = toolCommand == ID_START_POSITION ? ROUTE_TOOL_START
        : toolCommand == ID_END_POSITION             ? ROUTE_TOOL_END
        : toolCommand == ID_AGENT_POSITION           ? ROUTE_TOOL_AGENT
                                                     : ROUTE_TOOL_RELATION;
    // Repeated calls with the same tool send no second command and just add clicks.
    if (m_view->m_nRouteTool != tool)
        Command(toolCommand);
    for (const CDoublePoint& p : at)
        Click(DeviceOf(p.x, p.y));
}

std::string RouteViewTest::Describe(const RoutePositionArray& positions)
{
    std::string out;
    char buffer[96];
    for (const ROUTE_POSITION& p : positions) {
        // Kind 1 on node 2 with line -1 at (350, 50) reads "1 n2 l-1 (350,50)"; %g keeps six
        // significant digits.
        std::snprintf(buffer, sizeof buffer, "%s%d n%ld l%ld (%g,%g)", out.empty() ? "" : " ", p.bKind,
                      static_cast<long>(p.nNode), static_cast<long>(p.nLine), p.x, p.y);
        out += buffer;
    }
    return out;
}

std::string RouteViewTest::DescribeRoute(const DoublePointArray& points)
{
    std::string out;
    char buffer[64];
    for (const CDoublePoint& p : points) {
        std::snprintf(buffer, sizeof buffer, "%s(%g,%g)", out.empty() ? "" : " ", p.x, p.y);
        out += buffer;
    }
    return out;
}
