// Looking routes up in route data files and in the older three-file layout,
// and refusing files that do not hold together.

#include "routing/routefile.h"

#include "tests/routing/RouteFileTest.h"

#include "engine/blocks/BlockLock.h"

#include "platform/base/appinfo.h"

#include <functional>
#include <string>
#include <vector>

namespace {

// 0 - 1 - 2 along the bottom (cost 10 each), 0 - 3 - 2 over the top (15
// each), and node 4 with a one-way street to 2 only.
class RouteLookup : public RouteFileTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up first. Streets get indexes 0 to 4 in the order added here,
        // and the tests rely on it: LineId(2) is 0 - 3, LineId(3) is 3 - 2 and LineId(4) is 4 - 2.
        RouteFileTest::SetUp();
        for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {10, 0}, {20, 0}, {10, 10}, {30, 0}})
            roads.AddNode(x, y);
        bottom[0] = roads.AddStreet(0, 1, DIR_FORWARD | DIR_BACKWARD, 10.0);
        bottom[1] = roads.AddStreet(1, 2, DIR_FORWARD | DIR_BACKWARD, 10.0);
        roads.AddStreet(0, 3, DIR_FORWARD | DIR_BACKWARD, 15.0);
        roads.AddStreet(3, 2, DIR_FORWARD | DIR_BACKWARD, 15.0);
        roads.AddStreet(4, 2, DIR_FORWARD, 10.0);
        Open();
        ASSERT_EQ(Build(false, path), 0);
        // Drops whatever the build has shown, so that the tests see messages of their own lookups
        // only.
        ModalHook::Reset();
    }
    // Takes the node's index as the index of its record in the point block, with no range check,
    // so only nodes added in SetUp may be asked for.
    DWORD PointId(int node)
    {
        BlockLock lock(&doc->m_blocks[BLOCK_POINTS]);
        return lock.As<OBJECT_RECORD>()[node].dwId;
    }
    DWORD LineId(int street)
    {
        BlockLock lock(&doc->m_blocks[BLOCK_LINES]);
        return lock.As<OBJECT_RECORD>()[street].dwId;
    }
    // Keeps the order of the selection, so comparisons with it also check the order in which the
    // lines were selected.
    std::vector<DWORD> Selected() const
    {
        return std::vector<DWORD>(doc->m_selectedIds.begin(), doc->m_selectedIds.end());
    }
    std::vector<std::string> Messages() const
    {
        std::vector<std::string> texts;
        for (const ModalRecord& r : ModalHook::Shown())
            texts.push_back(r.text);
        return texts;
    }
    std::vector<DWORD> BottomLines() { return {LineId(bottom[0]), LineId(bottom[1])}; }

    std::string path = dir.File("roads.GLF");
    int bottom[2] = {};
};

} // namespace

TEST_F(RouteLookup, TheRouteBetweenTwoPointsSelectsItsLines)
{
    // Street 0 - 3 is not on the route from 0 to 2 (20 along the bottom against 30 over the top),
    // so its absence afterwards shows that a lookup replaces the selection instead of adding to
    // it.
    doc->SelectObject(LineId(2), 0);
    ASSERT_TRUE(LookUpRouteFile(*doc, path, PointId(0), PointId(2)));
    EXPECT_EQ(Selected(), BottomLines());
    EXPECT_TRUE(ModalHook::Shown().empty());

    // 4 -> 2 costs 10 and 2 -> 3 costs 15. The lines are expected in travel order, the later
    // street 4 before street 3.
    ASSERT_TRUE(LookUpRouteFile(*doc, path, PointId(4), PointId(3)));
    EXPECT_EQ(Selected(), (std::vector<DWORD>{LineId(4), LineId(3)}));
}

TEST_F(RouteLookup, AnUnknownPointOrAPairWithoutARouteIsSaidAndSelectsNothing)
{
    doc->SelectObject(LineId(2), 0);
    struct Case {
        DWORD from, to;
        const char* message;
    };
    // The second case passes the ID of a line where a point is wanted. From 2 to 4 the only street
    // runs the other way, and a point to itself counts as having no route.
    for (const Case& c : {Case{PointId(0), 12345, "sai ID"}, Case{LineId(0), PointId(2), "sai ID"},
                          Case{PointId(2), PointId(4), "Khong co duong di"},
                          Case{PointId(1), PointId(1), "Khong co duong di"}}) {
        ModalHook::Reset();
        EXPECT_FALSE(LookUpRouteFile(*doc, path, c.from, c.to));
        ASSERT_EQ(ModalHook::Shown().size(), 1u);
        EXPECT_EQ(ModalHook::Shown()[0].text, c.message);
        EXPECT_EQ(ModalHook::Shown()[0].caption, GetAppTitle());
        EXPECT_FALSE(ModalHook::Shown()[0].hasOwner);
        // A failed lookup leaves the earlier selection as it was.
        EXPECT_EQ(Selected(), (std::vector<DWORD>{LineId(2)}));
    }
}

// A missing file gives FALSE without a message, unlike a file that opens but is damaged, which is
// reported.
TEST_F(RouteLookup, AFileThatCannotBeOpenedEndsTheLookupSilently)
{
    EXPECT_FALSE(LookUpRouteFile(*doc, dir.File("missing.GLF"), PointId(0), PointId(2)));
    EXPECT_FALSE(LookUpRouteMatrixFiles(*doc, dir.File("missing.dat"), PointId(0), PointId(2)));
    EXPECT_TRUE(ModalHook::Shown().empty());
}

namespace {

struct FileSpoil {
    const char* name;
    std::function<void(RouteFileImage&)> spoil;
};

// Overwrites sizeof(T) bytes in place, so callers name T (DWORD for 4 bytes). The copy goes
// through memcpy because header offsets such as 9 and 17 are not aligned. Nothing checks the
// offset; it must leave room for the whole value.
template <class T>
void Put(RouteFileImage& f, unsigned long long offset, T value)
{
    std::memcpy(f.bytes.data() + offset, &value, sizeof value);
}

// Each row damages one thing in an intact file. Next nodes form a 5 by 5 matrix of DWORDs, with
// the entry from i to j at 4 * (i * 5 + j). Setting entry 1 * 5 + 2 to 0 sends 1 back to 0 on the
// way to 2, while 0 still names 1, so the walk would go 0, 1, 0, 1 without arriving.
const FileSpoil FileSpoils[] = {
    {"ShortOfItsLineTable", [](RouteFileImage& f) { f.bytes.pop_back(); }},
    {"ShorterThanAHeader", [](RouteFileImage& f) { f.bytes.resize(100); }},
    {"OfAnotherKind", [](RouteFileImage& f) { f.bytes[0] = 2; }},
    {"OfAnotherVersion", [](RouteFileImage& f) { f.bytes[3] = '1'; }},
    {"WithANodeCountItsOffsetsDoNotFit", [](RouteFileImage& f) { Put<DWORD>(f, 9, f.N() + 1); }},
    {"WithAMovedDistanceMatrix", [](RouteFileImage& f) { Put<DWORD>(f, 17, f.header.dwDistanceOffset + 4); }},
    {"WithALineTableBeyondItsEnd", [](RouteFileImage& f) { Put<DWORD>(f, 33, DWORD(f.bytes.size())); }},
    {"WithALineCountBeyondItsEnd", [](RouteFileImage& f) { Put<DWORD>(f, 13, 0x40000000); }},
    {"WithAListBeforeTheLists",
     [](RouteFileImage& f) { Put<DWORD>(f, f.header.dwLinkIndexOffset + 4, f.header.dwLinkIndexOffset); }},
    {"WithAListPastTheLists", [](RouteFileImage& f) { Put<DWORD>(f, f.header.dwLinkIndexOffset, 0x20000000); }},
    {"WithAListBetweenEntries",
     [](RouteFileImage& f) { Put<DWORD>(f, f.header.dwLinkIndexOffset + 4, f.List(0).dwOffset + 2); }},
    {"WithANextNodeBeyondTheNodes",
     [](RouteFileImage& f) { Put<DWORD>(f, f.header.dwNextNodeOffset + 4ull * (0 * 5 + 2), 9); }},
    {"WithNextNodesInACycle",
     [](RouteFileImage& f) { Put<DWORD>(f, f.header.dwNextNodeOffset + 4ull * (1 * 5 + 2), 0); }},
    {"WithARouteOverALinkItsListLacks",
     [](RouteFileImage& f) { Put<DWORD>(f, f.List(0).dwOffset, 4); }}, // node 0's entry to 1 now names 4
};

// WithParamInterface adds only the parameter, since RouteLookup already brings the test base
// class.
class BadRouteFile : public RouteLookup, public ::testing::WithParamInterface<FileSpoil> {};

} // namespace

TEST_P(BadRouteFile, IsRefusedWithTheOpeningErrorAndSelectsNothing)
{
    RouteFileImage file(TempDir::Read(path));
    GetParam().spoil(file);
    const std::string bad = dir.Write("bad.GLF", file.bytes);
    doc->SelectObject(LineId(2), 0);
    EXPECT_FALSE(LookUpRouteFile(*doc, bad, PointId(0), PointId(2)));
    ASSERT_EQ(Messages(), (std::vector<std::string>{"Error in opening file " + bad}));
    EXPECT_EQ(Selected(), (std::vector<DWORD>{LineId(2)}));
}

// The row names become part of the test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Spoiled, BadRouteFile, ::testing::ValuesIn(FileSpoils),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the older layout ------------------------------------------------------------------

namespace {

// Cuts the older layout out of the route file built in SetUp: distances as 8-byte values, next
// nodes as 4-byte values and the node count, 200, 100 and 4 bytes for five nodes. The good copies
// let one test spoil the parts repeatedly.
class MatrixFiles : public RouteLookup {
protected:
    void SetUp() override
    {
        RouteLookup::SetUp();
        const RouteFileImage file(TempDir::Read(path));
        const DWORD n = file.N();
        goodDistances = distances = file.bytes.substr(file.header.dwDistanceOffset, 8 * n * n);
        goodNext = next = file.bytes.substr(file.header.dwNextNodeOffset, 4 * n * n);
        // The length is given because the count contains zero bytes, at which a plain C string
        // would end.
        goodCount = count = std::string(reinterpret_cast<const char*>(&n), 4);
    }
    void Write()
    {
        dir.Write("old.dat", distances);
        dir.Write("old.Num", count);
        dir.Write("old.Path", next);
    }
    static void Put4(std::string& bytes, std::size_t offset, DWORD value)
    {
        std::memcpy(bytes.data() + offset, &value, sizeof value);
    }
    std::string distances, next, count;
    std::string goodDistances, goodNext, goodCount;
    std::string old = dir.File("old.dat");
};

} // namespace

TEST_F(MatrixFiles, ARouteIsAnnouncedAndItsLinesSelected)
{
    Write();
    ASSERT_TRUE(LookUpRouteMatrixFiles(*doc, old, PointId(0), PointId(2)));
    // This lookup announces success too, where the one for route files stays silent.
    EXPECT_EQ(Messages(), (std::vector<std::string>{"duong di !!!"}));
    EXPECT_EQ(Selected(), BottomLines());

    ModalHook::Reset();
    EXPECT_FALSE(LookUpRouteMatrixFiles(*doc, old, PointId(2), PointId(4)));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"Khong co duong di"}));
    ModalHook::Reset();
    EXPECT_FALSE(LookUpRouteMatrixFiles(*doc, old, PointId(2), 12345));
    EXPECT_EQ(Messages(), (std::vector<std::string>{"sai ID"}));
    EXPECT_EQ(Selected(), BottomLines());
}

TEST_F(MatrixFiles, FilesThatDoNotHoldTogetherAreRefused)
{
    struct Case {
        const char* name;
        std::function<void()> spoil;
        const char* refused; // the file the message names
    };
    // 0x10001 is 65537, whose square 4295098369 does not fit 32 bits and would wrap to 131073; a
    // file size worked out from it needs a wider type.
    const DWORD huge = 0x10001, two = 2;
    // The lambdas change the fixture's strings, not the files, so they take effect only at the
    // next Write().
    const std::vector<Case> cases = {
        {"a short distance matrix", [&] { distances.pop_back(); }, "old.dat"},
        {"a short next-node matrix", [&] { next.pop_back(); }, "old.Path"},
        {"a count without its bytes", [&] { count.resize(2); }, "old.Num"},
        {"a count beyond any file", [&] { count.assign(reinterpret_cast<const char*>(&huge), 4); }, "old.dat"},
        {"matrices smaller than the layer",
         [&] { count.assign(reinterpret_cast<const char*>(&two), 4); }, "old.dat"},
        {"next nodes in a cycle", [&] { Put4(next, 4 * (1 * 5 + 2), 0); }, "old.Path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three parts are restored before each case, or the damage of earlier cases would add
        // up and hide which one was refused.
        distances = goodDistances;
        next = goodNext;
        count = goodCount;
        ModalHook::Reset();
        c.spoil();
        Write();
        EXPECT_FALSE(LookUpRouteMatrixFiles(*doc, old, PointId(0), PointId(2)));
        // Must hold before LastShown() is dereferenced.
        ASSERT_FALSE(ModalHook::Shown().empty());
        EXPECT_EQ(ModalHook::LastShown()->text, "Error in opening file " + dir.File(c.refused));
        EXPECT_TRUE(Selected().empty());
    }
}

// ---- the commands' builds ----------------------------------------------------------------

TEST_F(RouteLookup, TheBuildCommandsWriteTheFileBehindTheProgressDialog)
{
    const std::string reference = TempDir::Read(path);
    // Both commands must give, byte for byte, the file that Build wrote in SetUp.
    for (auto build : {&CreateRouteFile, &CreateRouteFileResumable}) {
        const std::string out = dir.File("command.GLF");
        ASSERT_TRUE(build(*doc, out.c_str()));
        EXPECT_EQ(TempDir::Read(out), reference);
        EXPECT_TRUE(ModalHook::Shown().empty());
        // Removed so that the second command cannot pass on the file left by the first.
        ASSERT_EQ(::unlink(out.c_str()), 0);
    }
    // The directory does not exist, so the output file cannot be created.
    EXPECT_FALSE(CreateRouteFile(*doc, dir.File("missing/command.GLF").c_str()));
}
