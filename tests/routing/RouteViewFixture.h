#pragma once

// The route view in a real window over a small map, driven with the mouse
// and command messages a user makes. The map (MapDouble) holds a layer of
// places (layer 0, current at the start) and a topology layer (layer 1, also
// the street layer) of five crossings and five streets, 400 x 300 metres
// shown at scale 1, so map units are client pixels:
//
//     n0 (50,50) --s0-- n1 (200,50) --s1-- n2 (350,50)
//                        |                  |
//                        s2                 s4
//                        |                  |
//                       n3 (200,200) --s3-- n4 (350,200)
//
// Every street costs its length (150) except s3, which costs 200, so that
// no two routes between the same nodes cost the same.
//
// The view's hooks of the map window record what they are given.

#include "routing/CTopoLayerProcessDoc.h"
#include "routing/CTopoLayerProcessView.h"

#include "tests/engine/EditViewFixture.h"
#include "tests/engine/ViewFixture.h"
#include "tests/support/LayerFixture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TopologyFixture.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class TestRouteView : public EveryLayerView<CTopoLayerProcessView> {
public:
    TestRouteView() = default;

    // The map's layers, as the map view gives them.
    CTopoLayerProcessDoc* GetTopoLayerDoc() override;
    CEditLayerDoc* GetStreetLayerDoc() override;
    CEditLayerDoc* GetLayerDocAt(BYTE index) override;

    // The hooks.
    int GetDisplayUnitIndex() override { return m_unitIndex; }
    void GetLinkedLayers(CByteArray* layers) override;
    void SetRouteStatusPane(int pane, const CString& text) override;
    void ShowRouteMessage(const char* text) override { m_panes[0] = text; }
    void SendMethodCommand(UINT id) override { m_methodCommands.push_back(id); }
    CDaoDatabase* GetAttributeDatabase() override { return m_database; }
    void ShowStreetInfo(CDaoRecordset* pRecordset) override;
    void ShowSocietyInfo(CDaoRecordset* pRecordset) override;

    // Message handlers, for the tests that call them as the window does.
    using CTopoLayerProcessView::OnNcHitTest;
    using CTopoLayerProcessView::OnTimer;

    MapDouble* Map() const { return dynamic_cast<MapDouble*>(GetDocument()); }

    int m_unitIndex = 2; // Metres
    std::vector<BYTE> m_linked;
    std::map<int, std::string> m_panes;
    std::vector<UINT> m_methodCommands;
    CDaoDatabase* m_database = nullptr;
    // "street <name>" or "society <name>" for each information dialog shown.
    std::vector<std::string> m_infoShown;
};

class RouteViewTest : public LayerViewTest {
protected:
    void SetUp() override;
    // Opens the view; the tests may change the map and its layers first.
    void Open();

    // Switches the tool on (when it is not) and clicks at each map point.
    void Record(UINT toolCommand, std::initializer_list<CDoublePoint> at);

    // The positions of a method: kind, node, line, x, y of each.
    static std::string Describe(const RoutePositionArray& positions);
    static std::string DescribeRoute(const DoublePointArray& points);

    TempDir m_dir;
    TopologyFixture m_roads{"streets"};
    std::unique_ptr<CTopoLayerProcessDoc> m_topo;
    LayerFixture m_places{"places"};
    std::unique_ptr<MapDouble> m_map;
    TestRouteView* m_view = nullptr;
    int n0 = 0, n1 = 0, n2 = 0, n3 = 0, n4 = 0;
    int s0 = 0, s1 = 0, s2 = 0, s3 = 0, s4 = 0;
};
