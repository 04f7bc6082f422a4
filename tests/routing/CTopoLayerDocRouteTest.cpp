// The temporary graph of route positions: splitting lines at positions,
// numbering their temporary nodes, restoring the base graph, and reading
// routes back as line indexes and points.

#include "routing/CTopoLayerDoc.h"

#include "routing/CTopoLayerProcessDoc.h"

#include "engine/blocks/BlockLock.h"

#include "platform/base/CException.h"
#include "platform/base/globalmem.h"

#include "tests/support/TempDir.h"
#include "tests/support/TopologyFixture.h"
#include "tests/support/ByValue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// A position on a line starts with node -1; inserting the positions into the graph fills in its
// temporary node number.
ROUTE_POSITION OnLine(int line, double x, double y, BYTE kind = ROUTE_AGENT)
{
    return ROUTE_POSITION{kind, -1, line, x, y};
}

// A position on an existing node has line -1 and already carries its node number, so no line needs
// splitting for it.
ROUTE_POSITION OnNode(int node, double x, double y, BYTE kind = ROUTE_AGENT)
{
    return ROUTE_POSITION{kind, node, -1, x, y};
}

// Copies the block's used contents while it is locked, so that a snapshot can be compared after
// the block has changed.
std::string Bytes(CMemBlock* block)
{
    BlockLock lock(block);
    return std::string(reinterpret_cast<const char*>(lock.Data()), lock.Size());
}

using XY = std::pair<double, double>;

// Turns the points into pairs, which compare with == as whole vectors.
std::vector<XY> Points(const DoublePointArray& points)
{
    std::vector<XY> out;
    for (const CDoublePoint& p : points)
        out.emplace_back(p.x, p.y);
    return out;
}

// A one-way street A to B along the x axis with two inner vertices, and
// two-way streets B to C and C to A.
class TemporaryGraph : public ::testing::Test {
protected:
    void SetUp() override
    {
        roads.AddNode(0, 0);     // A
        roads.AddNode(100, 0);   // B
        roads.AddNode(100, 100); // C
        roads.AddStreet(A, B, DIR_FORWARD, {}, {{30, 0}, {60, 0}});
        roads.AddStreet(B, C);
        roads.AddStreet(C, A);
        doc = roads.SaveAndOpen(dir.File("roads.glt"));
        ASSERT_TRUE(doc);
    }
    void Insert() { doc->InsertRoutePositions(&positions); }
    void Remove() { doc->RemoveRoutePositions(&positions); }
    // This and the next two accessors return references into block memory, so the tests use them
    // only between Lock and Unlock.
    const TOPO_LINK& TempLink(int k) { return CMemBlock::GetPointerAs<TOPO_LINK>(&doc->m_tempLinkBlock)[k]; }
    const TOPO_LINK& BaseLink(int k) { return CMemBlock::GetPointerAs<TOPO_LINK>(&doc->m_linkBlock)[k]; }
    const OBJECT_RECORD& Piece(int k) { return CMemBlock::GetPointerAs<OBJECT_RECORD>(&doc->m_tempLineBlock)[k]; }
    void Lock()
    {
        for (CMemBlock* b : {&doc->m_tempLinkBlock, &doc->m_linkBlock, &doc->m_tempLineBlock, &doc->m_tempVertexBlock})
            CMemBlock::Lock(b);
    }
    // Pairs with Lock over the same four blocks. The tests that lock call it before Remove, which
    // empties the temporary blocks.
    void Unlock()
    {
        for (CMemBlock* b : {&doc->m_tempLinkBlock, &doc->m_linkBlock, &doc->m_tempLineBlock, &doc->m_tempVertexBlock})
            CMemBlock::Unlock(b);
    }

    static constexpr int A = 0, B = 1, C = 2;
    // Counts of nodes and lines in the base graph. Base indexes run from 0 to 2, so temporary
    // nodes are numbered from n and the pieces of split lines from L.
    static constexpr DWORD n = 3, L = 3;
    TempDir dir;
    TopologyFixture roads;
    std::unique_ptr<CTopoLayerProcessDoc> doc;
    RoutePositionArray positions;
};

} // namespace

TEST_F(TemporaryGraph, TwoPositionsOnALineAreNumberedAlongItAndChainedWithItsDirections)
{
    positions.Add(OnLine(0, 80, 0)); // listed first, lies further along
    positions.Add(OnLine(0, 10, 0));
    Insert();
    // Numbers follow the place along the line, not the order in the array: x = 10 becomes node 3
    // and x = 80 becomes node 4.
    EXPECT_EQ(ByValue(positions[0].nNode), LONG(n + 1));
    EXPECT_EQ(ByValue(positions[1].nNode), LONG(n));
    EXPECT_EQ(doc->m_dwNodeCountWithTemp, n + 2);
    EXPECT_EQ(doc->m_dwLineCountWithTemp, L + 3);
    EXPECT_EQ(doc->m_dwTempLinkCount, 4u);
    Lock();
    // Pieces 0-10, 10-30-60-80 and 80-100, their vertices counted from the
    // start of the temporary vertex block.
    EXPECT_EQ(Piece(0).dwOffset, 0u);
    EXPECT_EQ(Piece(0).dwCount, 2u);
    EXPECT_EQ(Piece(1).dwOffset, 2u);
    EXPECT_EQ(Piece(1).dwCount, 4u);
    EXPECT_EQ(Piece(2).dwCount, 2u);
    // Node n: back to A against the one-way street, on to n + 1 with it.
    EXPECT_EQ(TempLink(0).dwTarget, DWORD(A));
    EXPECT_EQ(TempLink(0).wDirection, DIR_BACKWARD);
    // Costs are the lengths of the pieces: 10 from 0 to 10, 70 from 10 to 80 and 20 from 80 to
    // 100.
    EXPECT_EQ(ByValue(TempLink(0).dCost), 10.0);
    EXPECT_EQ(TempLink(1).dwTarget, n + 1);
    EXPECT_EQ(TempLink(1).wDirection, DIR_FORWARD);
    EXPECT_EQ(TempLink(1).dwLineIndex, L + 1);
    EXPECT_EQ(ByValue(TempLink(1).dCost), 70.0);
    // Node n + 1: back to n with the bits exchanged, on to B.
    EXPECT_EQ(TempLink(2).dwTarget, n);
    EXPECT_EQ(TempLink(2).wDirection, DIR_BACKWARD);
    EXPECT_EQ(TempLink(3).dwTarget, DWORD(B));
    EXPECT_EQ(TempLink(3).wDirection, DIR_FORWARD);
    EXPECT_EQ(ByValue(TempLink(3).dCost), 20.0);
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(TempLink(k).dwLineId, roads.links[0].dwLineId);
    // A's link over the street leads to n, B's to n + 1.
    EXPECT_EQ(BaseLink(0).dwTarget, n);
    EXPECT_EQ(BaseLink(0).dwLineIndex, L);
    EXPECT_EQ(ByValue(BaseLink(0).dCost), 10.0);
    // A node's links start at dwFirstLink. The test takes B's first link as the one over the split
    // street.
    const int bOverStreet = static_cast<int>(roads.nodes[B].dwFirstLink);
    EXPECT_EQ(BaseLink(bOverStreet).dwTarget, n + 1);
    EXPECT_EQ(BaseLink(bOverStreet).dwLineIndex, L + 2);
    Unlock();
    Remove();
}

TEST_F(TemporaryGraph, APositionOnAnInnerVertexSplitsThereWithoutANewVertex)
{
    positions.Add(OnLine(0, 30, 0));
    Insert();
    EXPECT_EQ(ByValue(positions[0].nNode), LONG(n));
    Lock();
    // The pieces are 0-30 and 30-60-100. The vertex at 30 is stored twice, as the end of one and
    // the start of the other, which makes 2 + 3 = 5. The flag is checked on index 1, the end of
    // the first piece.
    EXPECT_EQ(ByValue(doc->m_tempVertexBlock.m_dwUsedSize), 5u * sizeof(GRAPHIC_VERTEX));
    EXPECT_EQ(Piece(0).dwCount, 2u);
    EXPECT_EQ(Piece(1).dwCount, 3u);
    EXPECT_EQ(CMemBlock::GetPointerAs<GRAPHIC_VERTEX>(&doc->m_tempVertexBlock)[1].wFlags, VERTEX_SPLIT);
    Unlock();
    Remove();
}

TEST_F(TemporaryGraph, ThreeHundredPicksGetTheirOwnNumbers)
{
    // The picks run from x = 0.25 to 27.16, all on the first segment, which ends at 30. A count of
    // 300 does not fit in a byte, so a counter that narrow would repeat numbers.
    for (int i = 0; i < 300; ++i)
        positions.Add(OnLine(0, 0.25 + i * 0.09, 0, ROUTE_RELATION));
    Insert();
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ(ByValue(positions[i].nNode), LONG(n) + i) << i;
    EXPECT_EQ(doc->m_dwNodeCountWithTemp, n + 300);
    Remove();
}

TEST_F(TemporaryGraph, RemovingRestoresTheBaseGraphByteForByte)
{
    const std::string nodes = Bytes(&doc->m_nodeBlock);
    const std::string links = Bytes(&doc->m_linkBlock);
    positions.Add(OnLine(0, 10, 0));
    // Mixes a position on a node with positions on all three lines. Removing must reset only the
    // line positions to -1; the one on C keeps its node.
    positions.Add(OnNode(C, 100, 100));
    positions.Add(OnLine(1, 100, 40));
    positions.Add(OnLine(2, 50, 50));
    Insert();
    // Shows that inserting really changed the base links. Without this the comparison after Remove
    // could pass with nothing having been restored.
    EXPECT_NE(Bytes(&doc->m_linkBlock), links);
    Remove();
    EXPECT_EQ(Bytes(&doc->m_nodeBlock), nodes);
    EXPECT_EQ(Bytes(&doc->m_linkBlock), links);
    EXPECT_EQ(ByValue(positions[0].nNode), -1);
    EXPECT_EQ(ByValue(positions[1].nNode), C);
    EXPECT_EQ(ByValue(positions[2].nNode), -1);
    EXPECT_EQ(positions[3].nNode, -1);
    EXPECT_EQ(ByValue(doc->m_tempNodeBlock.m_dwUsedSize), 0u);
    EXPECT_EQ(doc->m_savedLinks.GetSize(), 0);
}

TEST_F(TemporaryGraph, RunningOutOfMemoryLeavesTheGraphAsItWas)
{
    const std::string nodes = Bytes(&doc->m_nodeBlock);
    const std::string links = Bytes(&doc->m_linkBlock);
    positions.Add(OnLine(0, 10, 0));
    positions.Add(OnLine(1, 100, 40));
    // Each of the four temporary blocks in turn cannot be had.
    for (int skip = 0; skip < 4; ++skip) {
        SCOPED_TRACE(skip);
        // Lets skip allocations succeed and fails the next one, so each pass stops the insertion
        // at a later block.
        SetGlobalMemoryFailures(1, skip);
        EXPECT_THROW(Insert(), CMemoryException);
        SetGlobalMemoryFailures(0);
        // By the time the exception arrives the base links are already back, the numbers are
        // withdrawn and no saved links remain. Calling Remove after such a failure must change
        // nothing further.
        EXPECT_EQ(Bytes(&doc->m_linkBlock), links);
        EXPECT_EQ(ByValue(positions[0].nNode), -1);
        EXPECT_EQ(doc->m_savedLinks.GetSize(), 0);
        Remove();
        EXPECT_EQ(Bytes(&doc->m_nodeBlock), nodes);
        EXPECT_EQ(Bytes(&doc->m_linkBlock), links);
    }
    // With memory available again the same array inserts normally, so the failed attempts left
    // nothing behind that disturbs the numbering.
    Insert();
    EXPECT_EQ(ByValue(positions[1].nNode), LONG(n + 1));
    Remove();
}

TEST_F(TemporaryGraph, PositionsTheSpliceCannotNumberKeepNoNodeAndTheSearchesRefuseThem)
{
    positions.Add(OnLine(0, 10, 0, ROUTE_START)); // fine
    positions.Add(OnLine(0, 50, 5));              // on no segment of its line
    positions.Add(OnLine(1, 100, 40));            // fine
    positions.Add(OnLine(1, 100, 40));            // the same point again
    positions.Add(OnLine(7, 1, 1));               // no such line
    positions.Add(OnLine(-5, 1, 1));
    Insert();
    // Refused positions use up no number: the entry between the two good ones is skipped and (100,
    // 40) still gets n + 1. Of two positions at the same point, the first is numbered and the
    // second stays at -1.
    EXPECT_EQ(ByValue(positions[0].nNode), LONG(n));
    EXPECT_EQ(ByValue(positions[1].nNode), -1);
    EXPECT_EQ(ByValue(positions[2].nNode), LONG(n + 1));
    EXPECT_EQ(positions[3].nNode, -1);
    EXPECT_EQ(ByValue(positions[4].nNode), -1);
    EXPECT_EQ(ByValue(positions[5].nNode), -1);
    // The graph still holds together: the numbered positions route.
    CDWordArray path;
    double cost = 0;
    ASSERT_TRUE(doc->FindShortestPathEx(n, n + 1, &path, &cost));
    // From x = 10 to B is 90, and from B up to (100, 40) is 40.
    EXPECT_EQ(cost, 90.0 + 40.0);
    path.RemoveAll();
    // 0xffffffff is -1 as a DWORD, the value an unnumbered position passes on. The search must
    // refuse it instead of using it as an index, and it sets the cost to 0.
    EXPECT_FALSE(doc->FindShortestPathEx(n, 0xffffffff, &path, &cost));
    EXPECT_EQ(cost, 0.0);
    RoutePositionArray stops;
    stops.Add(positions[0]);
    stops.Add(positions[3]);
    stops.Add(positions[2]);
    // One stop without a node fails the whole route, although the other two can reach each other.
    EXPECT_FALSE(doc->FindMultiStopRoute(stops, &path, &cost));
    // A target without a node is never reached; the others still are.
    DWORD chosen = 7;
    path.RemoveAll();
    ASSERT_TRUE(doc->FindNearestOneToN(stops, &chosen, &path, &cost));
    // Targets are counted without the start: the unnumbered one is 0 and the point at (100, 40) is
    // 1. The initial 7 shows that the search wrote the result.
    EXPECT_EQ(chosen, 1u);
    VertexArray reached;
    EXPECT_FALSE(doc->ReachBySteps(positions[1].nNode, TRUE, TRUE, 3, &reached));
    Remove();
}

TEST_F(TemporaryGraph, ARouteFromAPositionOnAOneWayStreetLeavesOnlyWithIt)
{
    positions.Add(OnLine(0, 10, 0, ROUTE_START));
    Insert();
    CDWordArray path;
    double cost = 0;
    // A lies only 10 behind the start but against the one-way street, so the route goes round
    // through B and C: 90, then 100, then the diagonal of 100 times the square root of 2.
    ASSERT_TRUE(doc->FindShortestPathEx(n, A, &path, &cost));
    ASSERT_EQ(path.GetSize(), 4);
    EXPECT_EQ(path[1], DWORD(B));
    EXPECT_EQ(path[2], DWORD(C));
    EXPECT_DOUBLE_EQ(cost, 90.0 + 100.0 + 100.0 * std::sqrt(2.0));

    // The route read back as lines and points, each line from the node it leaves.
    CDWordArray lines;
    doc->PathToLineIndexes(path, &lines);
    // Four nodes are joined by three lines. One cut makes pieces L and L + 1, and the route leaves
    // on the second, from x = 10 to B.
    ASSERT_EQ(lines.GetSize(), 3);
    EXPECT_EQ(lines[0], L + 1);
    EXPECT_EQ(lines[1], 1u);
    EXPECT_EQ(lines[2], 2u);
    DoublePointArray points;
    doc->BuildPathPolyline(path, lines, &points);
    // Every line adds all its vertices, both ends included, so the nodes where two lines meet,
    // (100, 0) and (100, 100), appear twice in a row.
    const std::vector<XY> expected{{10, 0}, {30, 0}, {60, 0}, {100, 0}, {100, 0}, {100, 100}, {100, 100}, {0, 0}};
    EXPECT_EQ(Points(points), expected);

    double linkCost = 0;
    DWORD line = 0;
    EXPECT_TRUE(doc->FindCheapestLinkEx(n, B, &linkCost, &line));
    EXPECT_EQ(linkCost, 90.0);
    EXPECT_EQ(line, L + 1);
    // The lookup follows direction as well: the piece back to A exists but cannot be driven that
    // way, so the call fails and overwrites the earlier cost of 90 with 0.
    EXPECT_FALSE(doc->FindCheapestLinkEx(n, A, &linkCost, &line)); // against the street
    EXPECT_EQ(linkCost, 0.0);
    Remove();
}

TEST_F(TemporaryGraph, PolylinesRunFromTheNodeEachLineLeaves)
{
    // Runs on the base graph, with nothing inserted. Both lines are stored the other way round, B
    // to C and A to B, so their vertices must be read in reverse. The one-way street is followed
    // backwards too, since the polyline takes the path as given and does not check directions.
    CDWordArray path;
    path.Add(C);
    path.Add(B);
    path.Add(A);
    CDWordArray lines;
    lines.Add(1);
    lines.Add(0);
    DoublePointArray points;
    CDoublePoint before(-1, -1);
    points.Add(before); // appended to, not emptied
    doc->BuildPathPolyline(path, lines, &points);
    const std::vector<XY> expected{{-1, -1}, {100, 100}, {100, 0}, {100, 0}, {60, 0}, {30, 0}, {0, 0}};
    EXPECT_EQ(Points(points), expected);
}
