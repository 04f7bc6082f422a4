/*
 * Checks how a road graph travels between memory and its pair of files, the topology file (.glt)
 * and the layer beside it (.glb). The fixture builds a small graph, writes it to a temporary
 * directory, and a document opens it from there. Tests then query the document, save it again and
 * compare bytes or lengths on disk. Files are altered, or write and memory failures switched on,
 * to see which graph the document ends up with. Recorded message boxes and the failure counters
 * outlive a single test, so they are reset around each one.
 */
#include "routing/CTopoLayerDoc.h"

#include "routing/CTopoLayerProcessDoc.h"

#include "platform/base/CFile.h"
#include "platform/base/ModalHook.h"
#include "platform/base/globalmem.h"

#include "tests/support/TempDir.h"
#include "tests/support/TopologyFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// Graph used by the tests: a (0,0), b (100,0) and c (100,50), with a two-way street from a to b
// and a one-way street from b to c.
class CTopoLayerDocFile : public ::testing::Test {
protected:
    void SetUp() override
    {
        ModalHook::Reset();
        a = roads.AddNode(0, 0);
        b = roads.AddNode(100, 0);
        c = roads.AddNode(100, 50);
        roads.AddStreet(a, b);
        // The cost of 7.5 is given, not measured: through the bend at (120,25) the street is about
        // 64 units long, so a test can tell the two apart.
        roads.AddStreet(b, c, DIR_FORWARD, 7.5, {{120, 25}});
    }
    void TearDown() override
    {
        // Done here so that a test that stops early at an ASSERT does not hand its failures on to
        // the next one.
        SetFileWriteFailures(0);
        SetGlobalMemoryFailures(0);
    }

    TempDir dir;
    TopologyFixture roads;
    int a = 0, b = 0, c = 0;
    // Uses dir in its initialiser, so it has to be declared after it.
    std::string path = dir.File("roads.glt");
};

} // namespace

TEST_F(CTopoLayerDocFile, ReadsTheGraphAndWritesItBackByteForByte)
{
    // Writes both files. WriteTopology below then replaces only the topology file with the altered
    // records.
    ASSERT_TRUE(roads.Save(path));
    // Bytes the program does not interpret come back as they were.
    roads.header.reserved250[7] = 0x5a;
    roads.nodes[1].reserved24[3] = 0x11;
    roads.links[2].reserved36[27] = 0x22;
    roads.links[0].reserved0 = 0x3344;
    ASSERT_TRUE(roads.WriteTopology(path));
    const std::string original = TempDir::Read(path);

    CTopoLayerProcessDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    EXPECT_EQ(doc.GetNodeCount(), 3u);
    // A street gives one link to each of its end nodes, the one-way street included: 2 streets, 4
    // links.
    EXPECT_EQ(doc.GetLinkCount(), 4u);
    // Only the nodes are points; the bend at (120,25) is not counted.
    EXPECT_EQ(doc.GetPointCount(), 3);
    // The document is opened by its .glt name but carries the path of the layer.
    EXPECT_NE(doc.GetPathName().Find("roads.glb"), -1);
    CDoublePoint p;
    ASSERT_TRUE(doc.GetNodePoint(2, &p));
    EXPECT_EQ(p.x, 100.0);
    EXPECT_EQ(p.y, 50.0);
    double cost = 0;
    DWORD line = 0;
    ASSERT_TRUE(doc.FindCheapestLink(b, c, &cost, &line));
    EXPECT_EQ(cost, 7.5);
    EXPECT_FALSE(doc.FindCheapestLink(c, b, &cost, &line)); // one way

    const std::string copy = dir.File("copy.glt");
    ASSERT_TRUE(doc.OnSaveDocument(copy.c_str()));
    EXPECT_EQ(TempDir::Read(copy), original);
    // The layer is compared by length only, and saving names it with the extension in capitals.
    EXPECT_EQ(TempDir::Read(dir.File("copy.GLB")).size(), TempDir::Read(dir.File("roads.glb")).size());
    EXPECT_TRUE(ModalHook::Shown().empty());
}

TEST_F(CTopoLayerDocFile, WithoutATopologyFileTheLayerOpensWithAnEmptyGraph)
{
    // Saves the layer alone, so no roads.glt exists when the document opens.
    ASSERT_TRUE(roads.Layer().Save(dir.File("roads.glb")));
    CTopoLayerProcessDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    EXPECT_EQ(doc.GetNodeCount(), 0u);
    EXPECT_EQ(doc.GetLinkCount(), 0u);
    // The lines come from the layer, so both streets are there although the graph has no links.
    EXPECT_EQ(doc.GetLineCount(), 2);
    EXPECT_TRUE(ModalHook::Shown().empty());
    // Saving then writes the empty graph.
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    // A graph without nodes and links is its 1024-byte header.
    EXPECT_EQ(TempDir::Read(path).size(), 1024u);
    // Without the layer nothing opens.
    CTopoLayerProcessDoc none;
    EXPECT_FALSE(none.OnOpenDocument(dir.File("missing.glt").c_str()));
}

TEST_F(CTopoLayerDocFile, AFileShorterThanItsHeaderClaimsLeavesZeros)
{
    ASSERT_TRUE(roads.Save(path));
    roads.nodes.clear();
    roads.links.clear();
    // Link bytes the file does not hold would be refused, as the test below shows, so only the
    // node records are left short.
    roads.header.dwLinkBytes = 0;
    ASSERT_TRUE(roads.WriteTopology(path)); // header only, claiming 3 nodes
    CTopoLayerProcessDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    ASSERT_EQ(doc.GetNodeCount(), 3u);
    EXPECT_EQ(doc.GetLinkCount(), 0u);
    // All three nodes now lie at (0,0) and the first is returned. The layer still has a point at
    // (100,0), so the next check shows that the search reads the node records.
    EXPECT_EQ(doc.FindNodeAt(0, 0), 0); // node records of zero bytes
    EXPECT_EQ(doc.FindNodeAt(100, 0), -1);
    EXPECT_TRUE(ModalHook::Shown().empty());
}

TEST_F(CTopoLayerDocFile, AGraphThatDoesNotHoldTogetherIsRefusedAndKeptOnDisk)
{
    const std::string counts = "its counts of nodes and links do not fit the file or the layer beside it";
    const std::string links = "its nodes and links do not hold together, so the file is damaged";
    const struct {
        const char* what;
        std::function<void(TopologyFixture&)> spoil;
        const std::string& why;
    } rows[] = {
        {"more nodes than points", [](TopologyFixture& f) { f.header.dwNodeCount = 4; }, counts},
        {"links beyond the block", [](TopologyFixture& f) { f.nodes[2].dwLinkCount = 3; }, links},
        {"first link far out", [](TopologyFixture& f) { f.nodes[0].dwFirstLink = 0xfffffff0; }, links},
        {"target beyond the nodes", [](TopologyFixture& f) { f.links[1].dwTarget = 3; }, links},
        {"line beyond the line table", [](TopologyFixture& f) { f.links[3].dwLineIndex = 2; }, links},
        {"part of a link record", [](TopologyFixture& f) { f.header.dwLinkBytes -= 8; }, counts},
        // Refused from the file's length, before a gigabyte is asked for.
        {"links far beyond the file", [](TopologyFixture& f) { f.header.dwLinkBytes = 0xffffffc0; }, counts},
        {"last link cut off", [](TopologyFixture& f) { f.links.pop_back(); }, counts},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ModalHook::Reset();
        // Also puts the fixture's header and tables right again; otherwise the damage of the row
        // before would add to this one.
        ASSERT_TRUE(roads.Save(path));
        row.spoil(roads);
        ASSERT_TRUE(roads.WriteTopology(path));
        const std::string spoilt = TempDir::Read(path);

        CTopoLayerProcessDoc doc;
        // Opening succeeds because the layer is sound; only the graph is refused and left empty.
        ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
        EXPECT_EQ(doc.GetNodeCount(), 0u);
        EXPECT_EQ(doc.GetLinkCount(), 0u);
        ASSERT_EQ(ModalHook::Shown().size(), 1u);
        EXPECT_EQ(ModalHook::Shown()[0].text, path + "\nThis file cannot be opened as a road graph: " + row.why + ".");
        CDWordArray route;
        double cost = 0;
        // Nodes 0 and 2 are outside the empty graph, so the search has to fail without reading a
        // record.
        EXPECT_FALSE(doc.FindShortestPathEx(0, 2, &route, &cost));
        // The graph that could not be read is not written over its file.
        EXPECT_TRUE(doc.OnSaveDocument(path.c_str()));
        // Differs from a topology file that was not there at all, where saving does write the
        // empty graph.
        EXPECT_EQ(TempDir::Read(path), spoilt);
    }
}

TEST_F(CTopoLayerDocFile, RunningOutOfMemoryWhileReadingGivesAnEmptyGraphWithoutAMessage)
{
    CTopoLayerProcessDoc doc;
    ASSERT_TRUE(roads.Save(path));
    // Loads a good graph first, so the zero counts below show that a failed read drops the earlier
    // graph as well.
    ASSERT_TRUE(doc.OnOpenDocument(path.c_str()));
    SetGlobalMemoryFailures(1);
    // Running out of memory returns -2 and success returns 0. The same document can read the file
    // again afterwards.
    EXPECT_EQ(doc.ReadTopology(path.c_str()), -2);
    SetGlobalMemoryFailures(0);
    EXPECT_EQ(doc.GetNodeCount(), 0u);
    EXPECT_EQ(doc.GetLinkCount(), 0u);
    EXPECT_TRUE(ModalHook::Shown().empty());
    EXPECT_EQ(doc.ReadTopology(path.c_str()), 0);
    EXPECT_EQ(doc.GetNodeCount(), 3u);
}

TEST_F(CTopoLayerDocFile, SavingWritesBothFilesEvenForAReadOnlyLayer)
{
    auto doc = roads.SaveAndOpen(path);
    ASSERT_TRUE(doc);
    doc->m_header.wWritable = 0;
    const std::string copy = dir.File("copy.glt");
    ASSERT_TRUE(doc->OnSaveDocument(copy.c_str()));
    // The open document keeps 0 while the header on disk gets 1.
    EXPECT_EQ(doc->m_header.wWritable, 0);
    LAYER_HEADER written{};
    const std::string layer = TempDir::Read(dir.File("copy.GLB"));
    ASSERT_GE(layer.size(), sizeof written);
    // Copied out because the bytes of a string need not be aligned for the structure.
    std::memcpy(&written, layer.data(), sizeof written);
    EXPECT_EQ(written.wWritable, 1);
    // Header, 3 nodes and 4 links of 64 bytes each: 1024 + 192 + 256 = 1472.
    EXPECT_EQ(TempDir::Read(copy).size(), 1024u + 3 * 64 + 4 * 64);
}

TEST_F(CTopoLayerDocFile, AFailedWriteKeepsTheOldFileAndIsNotTakenForSuccess)
{
    auto doc = roads.SaveAndOpen(path);
    ASSERT_TRUE(doc);
    const std::string before = TempDir::Read(path);
    doc->SetLineDirection(a, b, 0, 0, 0); // no line with id 0: nothing changes
    SetFileWriteFailures(1);
    EXPECT_FALSE(doc->OnSaveDocument(path.c_str()));
    SetFileWriteFailures(0);
    EXPECT_EQ(TempDir::Read(path), before);
    // The failure is told to the user once, besides the FALSE that is returned.
    ASSERT_EQ(ModalHook::Shown().size(), 1u);
}

TEST_F(CTopoLayerDocFile, ANewDocumentHasTheTopologyHeaderOfItsLayer)
{
    CTopoLayerDoc doc;
    EXPECT_STREQ(doc.m_topoHeader.szSignature, "GLT");
    EXPECT_STREQ(doc.m_topoHeader.szVersion, "5.5");
    EXPECT_STREQ(doc.m_topoHeader.szFamily, "VEMORA TOPO");
    EXPECT_EQ(doc.m_topoHeader.bUnit, doc.m_header.bUnit);
    // The normal route style starts as a byte-for-byte copy of the layer's line style.
    EXPECT_EQ(0, std::memcmp(&doc.m_topoHeader.normalStyle, &doc.m_header.lineStyle, sizeof(LINE_STYLE)));
    EXPECT_EQ(doc.GetNodeCount(), 0u);
    EXPECT_EQ(doc.GetAttributeTableName(1), CString());
    double x = 0, y = 0;
    EXPECT_FALSE(doc.PickObjectsInLayers(&x, &y, 1.0, nullptr, nullptr));
    EXPECT_TRUE(doc.IsKindOf(RUNTIME_CLASS(CEditLayerDoc)));
}
