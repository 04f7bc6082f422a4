#pragma once

// A fixture for the route searches: a topology layer built in the test,
// opened, and searched in the form the test is instantiated with, so that
// every case runs on the literal and on the fast form.

#include "routing/CTopoLayerProcessDoc.h"

#include "tests/support/TempDir.h"
#include "tests/support/TopologyFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class RouteSearchTest : public ::testing::TestWithParam<RouteSearchForm> {
protected:
    // Saves the streets added so far and opens them.
    CTopoLayerProcessDoc& Open()
    {
        doc = roads.SaveAndOpen(dir.File("roads.glt"));
        EXPECT_TRUE(doc);
        doc->SetSearchForm(GetParam());
        return *doc;
    }
    static std::vector<DWORD> Nodes(const CDWordArray& path) { return std::vector<DWORD>(path.begin(), path.end()); }
    static ROUTE_POSITION At(int node, BYTE kind = ROUTE_AGENT) { return ROUTE_POSITION{kind, node, -1, 0.0, 0.0}; }
    // Positions on the given nodes, the first a start, the last an end.
    static void SetPositions(RoutePositionArray& out, const std::vector<int>& nodes)
    {
        out.RemoveAll();
        for (std::size_t i = 0; i < nodes.size(); ++i)
            out.Add(At(nodes[i], i == 0 ? ROUTE_START : i + 1 == nodes.size() ? ROUTE_END : ROUTE_AGENT));
    }

    TempDir dir;
    TopologyFixture roads;
    std::unique_ptr<CTopoLayerProcessDoc> doc;
};

inline std::string FormName(const ::testing::TestParamInfo<RouteSearchForm>& info)
{
    return info.param == RouteSearchForm::Literal ? "Literal" : "Fast";
}
