// The links each side of a shortest path travels: those of its direction
// bit, in link order with their positions, and after a link changes the
// same lists a new build would give.
#include "routing/TravelLinks.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct Listed {
    DWORD target;
    DWORD position;
    double cost;
    bool operator==(const Listed&) const = default;
};

std::vector<Listed> Of(const TravelLinks& travel, int side, DWORD u)
{
    std::vector<Listed> listed;
    const TravelLinks::Span span = travel.Of(side, u);
    for (const TravelLink* link = span.begin; link != span.end; ++link)
        listed.push_back({link->target, link->position, link->cost});
    return listed;
}

RouteLink Link(DWORD target, DWORD bits, double cost, DWORD line = 0)
{
    RouteLink link{};
    link.target = target;
    link.line = line;
    link.bits = bits;
    link.cost = cost;
    return link;
}

TEST(TravelLinks, EachSideListsTheLinksOfItsBitInLinkOrder)
{
    // Node 0: two-way to 1, one-way in from 2, a line no search can flag;
    // node 1: its links back; node 2: none.
    const std::vector<RouteLink> links = {Link(1, 3, 5.0), Link(2, DIR_BACKWARD, 7.0),
                                          Link(1, 3, 2.0, ROUTE_LINE_LIMIT), Link(0, 3, 5.0)};
    const std::vector<RouteSpan> spans = {{0, 3}, {3, 1}, {4, 0}};
    TravelLinks travel;
    travel.Build(links, spans, 100);
    EXPECT_EQ(Of(travel, 0, 0), (std::vector<Listed>{{1, 100, 5.0}}));
    EXPECT_EQ(Of(travel, 1, 0), (std::vector<Listed>{{1, 100, 5.0}, {2, 101, 7.0}}));
    EXPECT_EQ(Of(travel, 0, 1), (std::vector<Listed>{{0, 103, 5.0}}));
    EXPECT_TRUE(Of(travel, 0, 2).empty());
}

// A link redirected (new target and cost, the same bits), turned (new
// bits) or listed for two nodes at once (spans that overlap): the lists
// are those of a new build.
TEST(TravelLinks, AChangedLinkGivesTheListsOfANewBuild)
{
    const struct {
        const char* name;
        std::vector<RouteSpan> spans;
        DWORD changed;
        RouteLink now;
    } cases[] = {
        {"redirected", {{0, 2}, {2, 2}}, 1, Link(7, 3, 1.5)},
        {"turned one-way", {{0, 2}, {2, 2}}, 0, Link(1, DIR_FORWARD, 4.0)},
        {"closed", {{0, 2}, {2, 2}}, 2, Link(0, 0, 4.0)},
        {"in two spans", {{0, 3}, {2, 2}}, 2, Link(5, 3, 9.0)},
    };
    for (const auto& c : cases) {
        std::vector<RouteLink> links = {Link(1, 3, 4.0), Link(1, DIR_BACKWARD, 6.0), Link(0, 3, 4.0),
                                        Link(0, DIR_FORWARD, 6.0)};
        TravelLinks travel;
        travel.Build(links, c.spans, 0);
        const RouteLink before = links[c.changed];
        links[c.changed] = c.now;
        travel.Refresh({{c.changed, before}}, links, c.spans);
        TravelLinks fresh;
        fresh.Build(links, c.spans, 0);
        for (DWORD u = 0; u < 2; ++u)
            for (int side = 0; side < 2; ++side)
                EXPECT_EQ(Of(travel, side, u), Of(fresh, side, u)) << c.name << ", node " << u << ", side " << side;
    }
}

} // namespace
